// What the kinroll program takes from its drawing modules, so that only a run that draws pays
// for loading the libraries it draws with: kinroll-svg.so writes SVG with FreeType's metrics
// alone, kinroll-drawing.so draws every format, PDF and PNG through cairo. The module
// holds the drawing code alone: the chart code and its state (the person table, the settings)
// are the program's, which exports them.
#pragma once
#include <string>
#include <vector>

#include "drawing/drawing.h"

namespace drawing {

// Raised whenever the table changes, so that a program never calls a module of another build.
inline constexpr int kFunctionsVersion = 2;

struct Functions {
  int version = kFunctionsVersion;
  std::string (*draw_chart)(const charts::ChartRequest& request, const Output& output, std::vector<std::string>* messages);
  std::string (*pedigree_svg)(int person, int generations, bool dates, bool ids);
  std::string (*tree_svg_element)(const charts::ChartRequest& request, const BoxLinks& links);
  std::string (*picture_style)();
};

// The table of the drawing code linked into this program.
inline Functions linked_functions() { return Functions{kFunctionsVersion, &draw_chart, &pedigree_svg, &tree_svg_element, &picture_style}; }
// The table of its SVG part alone, which links no cairo: what kinroll-svg.so gives.
inline Functions svg_functions() { return Functions{kFunctionsVersion, &draw_svg_chart, &pedigree_svg, &tree_svg_element, &picture_style}; }

// The name of the module's one entry, an extern "C" function returning its table.
inline constexpr const char* kFunctionsEntry = "kinroll_drawing_functions";

}  // namespace drawing

extern "C" const drawing::Functions* kinroll_drawing_functions();
