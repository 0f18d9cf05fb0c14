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
#include <optional>
#include <string>
#include <vector>

#include "charts/charts/chart_run.h"

namespace drawing {

enum class Format { svg, pdf, png };
enum class Paper { a4, letter };

struct Output {
  Format format = Format::svg;
  Paper paper = Paper::a4;    // the PDF's pages; pictures in SVG and PNG take the size of their content
  bool text = false;          // the chart's text lines instead of its tree (PDF only)
};

// The chart of `request` in `output`'s format: pedigree, ancestors and descendants as trees;
// family, relations and scan, and any chart with output.text, as the PDF of their text lines
// (an SVG or PNG of those gives the text drawn on one picture). The row-25 messages the chart
// met are added to `messages` when it is given.
std::string draw_chart(const charts::ChartRequest& request, const Output& output,
                       std::vector<std::string>* messages = nullptr);

// The drawn pedigree of `person` as SVG text (UTF-8), for pages that show it.
std::string pedigree_svg(int person, int generations = 4, bool dates = false, bool ids = false);

// "svg", "pdf", "png"; "A4", "Letter" (any case) and back. Inline, so that a program can read
// its options before it loads any drawing code.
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

inline std::optional<Paper> paper_named(const std::string& name) {
  const std::string n = lower_name(name);
  if (n == "a4") return Paper::a4;
  if (n == "letter") return Paper::letter;
  return std::nullopt;
}

}  // namespace drawing
