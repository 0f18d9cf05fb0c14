// A chart's text lines as SVG, and what the PDF pages and PNG pictures of them measure alike.
#include "drawing/text_pages.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "console/cp437.h"
#include "drawing/box_characters.h"
#include "drawing/font.h"
#include "drawing/svg_picture.h"
#include "drawing/typesetter.h"

namespace drawing {
namespace {

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

int text_columns(const std::vector<std::string>& lines) {
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  if (longest <= 80) return 80;
  if (longest <= 132) return 132;
  return 225;
}

std::string text_title(const std::vector<std::string>& lines, const std::string& fallback) {
  if (lines.size() >= 2 && lines[0].rfind("====", 0) == 0) {
    const std::string title = trimmed(lines[1]);
    if (!title.empty()) return title;
  }
  return fallback;
}

TextPicture text_picture(const std::vector<std::string>& lines) {
  const int columns = text_columns(lines);
  const int rows = std::max<int>(1, static_cast<int>(lines.size()));
  const Typesetter type(FontStyle::monospace);
  TextPicture picture;
  Cells& cells = picture.cells;
  cells.family = type.family();
  cells.size = 10;
  cells.advance = type.width("M", 10);
  cells.line_height = 10 * kLineSpacing;
  picture.width = columns * cells.advance + 2 * kMargin;
  picture.height = rows * cells.line_height + 2 * kMargin + kHeaderHeight;
  return picture;
}

// The lines as an SVG of real text, written straight out: a reader finds and copies the
// names, and the picture takes a hundred bytes or so a line (cairo's glyph-by-glyph SVG took
// 7 KB a line, and its memory three times that). Each run of ordinary characters is one
// <text> held to its columns' width; the line and block characters are drawn as cairo draws
// them on the other surfaces, one path a line.
std::string svg_of_text(const std::vector<std::string>& lines, const std::string& title) {
  const TextPicture picture = text_picture(lines);
  const Cells& cells = picture.cells;
  const double width = picture.width, height = picture.height;
  std::string out;
  out.reserve(512 + lines.size() * 96);
  const auto number = [&](double value) -> std::string& {
    append_number(out, value);
    return out;
  };
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  number(width) += "pt\" height=\"";
  number(height) += "pt\" viewBox=\"0 0 ";
  number(width) += " ";
  number(height) += "\" xml:space=\"preserve\">\n<rect width=\"";
  number(width) += "\" height=\"";
  number(height) += "\" fill=\"#fff\"/>\n<text x=\"";
  number(kMargin) += "\" y=\"";
  number(kMargin + 11) += "\" font-family=\"'" + font_family(FontStyle::proportional) + "', sans-serif\" font-weight=\"bold\" font-size=\"11\">";
  append_escaped(out, console::cp437::to_utf8(title));
  out += "</text>\n<g font-family=\"'" + cells.family + "', monospace\" font-size=\"";
  number(cells.size) += "\">\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const double baseline = kMargin + kHeaderHeight + (static_cast<double>(i) + 0.8) * cells.line_height;
    const double top = baseline - cells.size * 0.8 - (cells.line_height - cells.size) / 2;
    std::vector<BoxShape> shapes;
    std::size_t column = 0;
    while (column < line.size()) {
      const double x = kMargin + static_cast<double>(column) * cells.advance;
      if (auto shape = box_character_shape(static_cast<unsigned char>(line[column]), x, top, cells.advance, cells.line_height)) {
        shapes.push_back(std::move(*shape));
        ++column;
        continue;
      }
      std::size_t end = column;
      while (end < line.size() && !box_character_shape(static_cast<unsigned char>(line[end]), 0, 0, 1, 1)) ++end;
      const std::size_t first = line.find_first_not_of(' ', column);
      if (first < end) {
        const std::size_t last = line.find_last_not_of(' ', end - 1) + 1;
        out += "<text x=\"";
        number(kMargin + static_cast<double>(first) * cells.advance) += "\" y=\"";
        number(baseline) += "\" textLength=\"";
        number(static_cast<double>(last - first) * cells.advance) += "\" lengthAdjust=\"spacingAndGlyphs\">";
        append_escaped(out, console::cp437::to_utf8(line.substr(first, last - first)));
        out += "</text>\n";
      }
      column = end;
    }
    // The line's strokes as one path, its shaded and block areas each a rectangle.
    bool path = false;
    for (const BoxShape& shape : shapes) {
      for (const auto& [x0, y0, x1, y1] : shape.strokes) {
        out += path ? "M" : "<path d=\"M";
        path = true;
        number(x0) += " ";
        number(y0) += "L";
        number(x1) += " ";
        number(y1);
      }
    }
    if (path) {
      out += "\" stroke=\"#000\" stroke-width=\"";
      number(cells.advance / 10) += "\" stroke-linecap=\"square\" fill=\"none\"/>\n";
    }
    for (const BoxShape& shape : shapes) {
      for (const auto& [left, up, cell_width, cell_height] : shape.areas) {
        out += "<rect x=\"";
        number(left) += "\" y=\"";
        number(up) += "\" width=\"";
        number(cell_width) += "\" height=\"";
        number(cell_height) += "\" fill-opacity=\"";
        // The shades are quarters: a tenth of a point is too coarse for them.
        out += shape.opacity >= 1 ? "1" : "0." + std::to_string(std::lround(shape.opacity * 100));
        out += "\"/>\n";
      }
    }
  }
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace drawing
