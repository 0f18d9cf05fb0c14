// A chart's tree as geometry, before any rendering: what the layout tests look at, and what
// the SVG writer and cairo's formats take alike.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "charts/charts/chart_run.h"
#include "drawing/drawing.h"
#include "drawing/picture.h"

namespace drawing {

// The pedigree, ancestors or descendants tree of `request` on the open data base (a kind
// other than those is drawn as the ancestors tree). A person outside the data base ends with
// console::ProgramEnd{1, ...}.
Picture chart_picture(const charts::ChartRequest& request, const TreeOptions& options = {});

// Whether the chart is drawn as its tree, or as its text lines.
bool drawn_as_tree(const charts::ChartRequest& request, const Output& output);

// A chart's text lines and the title its pages and pictures are headed with; none when the
// chart met a row-25 message, which is added to `messages` when it is given.
struct ChartText {
  std::vector<std::string> lines;
  std::string title;
};
std::optional<ChartText> chart_text(const charts::ChartRequest& request, std::vector<std::string>* messages);

}  // namespace drawing
