// Charts as pictures and as pages to print: the pedigree, ancestors and descendants trees
// drawn as boxes and lines, and any chart's text lines set as PDF pages. The persons, their
// order and the generation limits are the charts' own (charts/charts/chart_run.h opens the
// data base; these run on it).
//
//   charts::open_data_base_folder("family");
//   std::string svg = drawing::pedigree_svg(52, 4, true, false);
//
// A failure (no usable font, a picture cairo cannot make) ends with console::ProgramEnd{1,
// "reason"}, as the chart runner's do.
#pragma once
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "charts/charts/chart_run.h"
#include "drawing/svg_picture.h"

namespace drawing {

enum class Format { svg, pdf, png };

// A sheet of paper in points (1/72 inch), portrait: width no larger than height.
struct Paper {
  std::string name = "A4";
  double width = 595.28;
  double height = 841.89;
};

// The sheet's way up on the PDF's pages; `best` takes whichever needs fewer pages.
enum class Orientation { best, portrait, landscape };

// How a tree goes on paper: over as many pages as its readable size needs, shrunk or grown to
// fill one page (`fit`), or at its own size as one large sheet cut into the paper (`poster`).
enum class Sheets { pages, fit, poster };

// The descendants tree's generations as rows from the top down, or as columns to the right.
enum class Direction { down, right };

// How a tree is laid out, whatever it is drawn on.
struct TreeOptions {
  // The pedigree and ancestors trees leave out the unrecorded ancestors beyond the first
  // missing generation; without it every slot of the generations has its box.
  bool compress = true;
  Direction direction = Direction::down;
};

struct Output {
  Format format = Format::svg;
  Paper paper;  // the PDF's pages; pictures in SVG and PNG take the size of their content
  Orientation orientation = Orientation::best;
  Sheets sheets = Sheets::pages;
  TreeOptions tree;
  bool text = false;  // the chart's text lines instead of its tree
};

// The chart of `request` in `output`'s format: pedigree, ancestors and descendants as trees;
// family, relations and scan, and any chart with output.text, as the PDF of their text lines
// (an SVG or PNG of those gives the text drawn on one picture). The row-25 messages the chart
// met are added to `messages` when it is given, and then a chart that met one is not set.
// A tree that cannot go on paper as asked (--fit with text that would shrink past reading)
// ends with console::ProgramEnd{1, ...} saying how many pages it needs.
std::string draw_chart(const charts::ChartRequest& request, const Output& output,
                       std::vector<std::string>* messages = nullptr);
// The same for output.format svg alone, which needs no cairo: what the SVG module draws with.
std::string draw_svg_chart(const charts::ChartRequest& request, const Output& output,
                           std::vector<std::string>* messages = nullptr);

// The drawn pedigree of `person` as SVG text (UTF-8), for pages that show it.
std::string pedigree_svg(int person, int generations = 4, bool dates = false, bool ids = false);

// The pedigree, ancestors or descendants tree of `request` as an <svg> element for an HTML
// page whose stylesheet holds picture_style(), each box a link where `links` gives one.
std::string tree_svg_element(const charts::ChartRequest& request, const BoxLinks& links);
// The stylesheet of the tree elements, in the font their text is measured in.
std::string picture_style();

// "svg", "pdf", "png"; paper names (any case) and WIDTHxHEIGHT with mm, in or pt. Inline, so
// that a program can read its options before it loads any drawing code.
inline std::string lower_name(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

inline std::optional<Format> format_named(const std::string& name) {
  const std::string n = lower_name(name);
  if (n == "svg") return Format::svg;
  if (n == "pdf") return Format::pdf;
  if (n == "png") return Format::png;
  return std::nullopt;
}

// The smallest and largest side a paper may have: room for the margins and a box, and the
// largest page a PDF reader is bound to show (200 inches).
inline constexpr double kShortestPaperSide = 144;
inline constexpr double kLongestPaperSide = 14400;

inline std::optional<Paper> paper_named(const std::string& name) {
  struct Named {
    const char* name;
    double width, height;
  };
  static constexpr Named sizes[] = {{"A4", 595.28, 841.89},     {"A3", 841.89, 1190.55},  {"A2", 1190.55, 1683.78},
                                    {"A1", 1683.78, 2383.94},   {"A0", 2383.94, 3370.39}, {"Letter", 612, 792},
                                    {"Legal", 612, 1008},       {"Tabloid", 792, 1224}};
  const std::string n = lower_name(name);
  for (const Named& size : sizes)
    if (n == lower_name(size.name)) return Paper{size.name, size.width, size.height};
  // WIDTHxHEIGHT and a unit: 210x297mm, 8.5x11in, 600x900pt.
  static constexpr std::pair<const char*, double> units[] = {{"mm", 72 / 25.4}, {"in", 72}, {"pt", 1}};
  for (const auto& [unit, points] : units) {
    if (n.size() < 3 || n.compare(n.size() - 2, 2, unit) != 0) continue;
    const std::string sides = n.substr(0, n.size() - 2);
    const std::size_t by = sides.find('x');
    if (by == std::string::npos) return std::nullopt;
    const auto number = [](const std::string& text) -> std::optional<double> {
      if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
      char* end = nullptr;
      const double value = std::strtod(text.c_str(), &end);
      if (end != text.c_str() + text.size()) return std::nullopt;
      return value;
    };
    const auto width = number(sides.substr(0, by));
    const auto height = number(sides.substr(by + 1));
    if (!width || !height) return std::nullopt;
    const double w = std::min(*width, *height) * points;
    const double h = std::max(*width, *height) * points;
    if (w < kShortestPaperSide || h > kLongestPaperSide) return std::nullopt;
    return Paper{name, w, h};
  }
  return std::nullopt;
}

}  // namespace drawing
