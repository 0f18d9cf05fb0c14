// A chart's tree as geometry, before any rendering: what the layout tests look at.
#pragma once
#include "charts/charts/chart_run.h"
#include "drawing/drawing.h"
#include "drawing/picture.h"

namespace drawing {

// The pedigree, ancestors or descendants tree of `request` on the open data base (a kind
// other than those is drawn as the ancestors tree). A person outside the data base ends with
// console::ProgramEnd{1, ...}.
Picture chart_picture(const charts::ChartRequest& request, const TreeOptions& options = {});

}  // namespace drawing
