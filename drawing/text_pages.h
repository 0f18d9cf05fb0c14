// A chart's text lines, as the Diskette-File has them, set on pages to print: a monospace
// font, the line and block characters drawn, one page per printer page of the text, the
// chart's title and the page numbers on every page, landscape where the chart is wider than
// 80 columns.
#pragma once
#include <string>
#include <vector>

#include "drawing/drawing.h"

namespace drawing {

// Lines on a printer page: 11 inches at 6 lines an inch.
inline constexpr int kPrinterPageLines = 66;

// The column count the pages are set for: 80, 132 or 225, the narrowest the lines fit.
int text_columns(const std::vector<std::string>& lines);

// The chart's title: the title line of its title block, or `fallback` when it has none.
std::string text_title(const std::vector<std::string>& lines, const std::string& fallback);

// PDF pages of the output's paper, the lines no smaller than a name's smallest size; SVG and
// PNG give all the lines on one picture (through cairo: text_pages.cpp).
std::string render_text(const std::vector<std::string>& lines, const std::string& title, const Output& output);

// What every format of the text shares: the margins, the heading, and the monospace cells.
inline constexpr double kMargin = 36;
inline constexpr double kHeaderHeight = 20;
inline constexpr double kFooterHeight = 16;
// A character cell's height to its font size.
inline constexpr double kLineSpacing = 1.15;

struct Cells {
  std::string family;
  double size = 10;
  double advance = 6;
  double line_height = 11.5;
};

// The lines on one picture of their own size (SVG, PNG), at 10 points.
struct TextPicture {
  Cells cells;
  double width = 0, height = 0;
};
TextPicture text_picture(const std::vector<std::string>& lines);

// The lines as an SVG of real text, as the picture sets them (no cairo: text_svg.cpp).
std::string svg_of_text(const std::vector<std::string>& lines, const std::string& title);

}  // namespace drawing
