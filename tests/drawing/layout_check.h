// Checks on a picture's geometry that hold for every chart: no two boxes overlap, every
// connector ends on the edges of two boxes, and the persons drawn are the text chart's.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "charts/charts/chart_run.h"
#include "drawing/picture.h"

namespace kinroll_test {

// The failures found, one line each; empty when the picture is sound.
std::vector<std::string> overlapping_boxes(const drawing::Picture& picture);
std::vector<std::string> loose_connector_ends(const drawing::Picture& picture);
// Boxes (and the title) outside the picture's size.
std::vector<std::string> boxes_outside(const drawing::Picture& picture);

// How often each person number stands in the text chart of `request` (made with IDs on, so
// each line names its number; the pedigree's unrecorded slots count as person 0).
std::map<int, int> text_chart_persons(charts::ChartRequest request);
// How often each person number has a box of `kind` (unrecorded boxes count as person 0).
std::map<int, int> drawn_persons(const drawing::Picture& picture, drawing::BoxKind kind);

}  // namespace kinroll_test
