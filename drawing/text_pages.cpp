#include "drawing/text_pages.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "drawing/box_characters.h"
#include "drawing/cairo_output.h"
#include "drawing/font.h"
#include "drawing/render.h"
#include "drawing/typesetter.h"

namespace drawing {
namespace {

constexpr double kMargin = 36;
constexpr double kHeaderHeight = 20;
constexpr double kFooterHeight = 16;
// A character cell's height to its font size.
constexpr double kLineSpacing = 1.15;

struct Cells {
  std::string family;
  double size = 10;
  double advance = 6;
  double line_height = 11.5;
};

void set_line(cairo_t* cr, const Cells& cells, const std::string& line, double x, double baseline) {
  // Runs of ordinary characters are set as text; line and block characters are drawn.
  std::string run;
  int run_start = 0;
  auto flush = [&](int column) {
    if (!run.empty()) {
      show_cp437(cr, x + run_start * cells.advance, baseline, run);
      run.clear();
    }
    run_start = column + 1;
  };
  const double top = baseline - cells.size * 0.8 - (cells.line_height - cells.size) / 2;
  for (int column = 0; column < static_cast<int>(line.size()); ++column) {
    const unsigned char c = static_cast<unsigned char>(line[static_cast<std::size_t>(column)]);
    if (draw_box_character(cr, c, x + column * cells.advance, top, cells.advance, cells.line_height)) {
      flush(column);
      continue;
    }
    if (run.empty()) run_start = column;
    run += static_cast<char>(c);
  }
  flush(static_cast<int>(line.size()));
}

void set_heading(cairo_t* cr, const std::string& family, const std::string& text, double x, double y, double size) {
  set_font(cr, family, size, true);
  show_cp437(cr, x, y, text);
}

void select_cells(cairo_t* cr, const Cells& cells) {
  use_unhinted_metrics(cr);
  set_font(cr, cells.family, cells.size, false);
  cairo_set_source_rgb(cr, 0, 0, 0);
}

// The monospace font's cell at `size`, scaled so `columns` fit `width` and `rows` fit `height`.
Cells fit_cells(int columns, int rows, double width, double height) {
  Cells cells;
  const Typesetter type(FontStyle::monospace);
  cells.family = type.family();
  const double advance_per_point = type.width("M", 1);
  cells.size = std::min({10.0, width / (columns * advance_per_point), height / (rows * kLineSpacing)});
  cells.advance = cells.size * advance_per_point;
  cells.line_height = cells.size * kLineSpacing;
  return cells;
}

std::string render_pdf(const std::vector<std::string>& lines, const std::string& title, Paper paper) {
  const int columns = text_columns(lines);
  PageSize page = page_size(paper);
  if (columns > 80) std::swap(page.width, page.height);
  const double room_width = page.width - 2 * kMargin;
  const double room_height = page.height - 2 * kMargin - kHeaderHeight - kFooterHeight;
  const Cells cells = fit_cells(columns, kPrinterPageLines, room_width, room_height);
  const std::string heading_family = font_family(FontStyle::proportional);
  const int pages = std::max<int>(1, static_cast<int>((lines.size() + kPrinterPageLines - 1) / kPrinterPageLines));
  std::string out;
  cairo_surface_t* surface = vector_surface(Format::pdf, page.width, page.height, out);
  cairo_t* cr = cairo_create(surface);
  for (int p = 0; p < pages; ++p) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    set_heading(cr, heading_family, title, kMargin, kMargin + 11, 11);
    const std::string number = "Page " + std::to_string(p + 1) + " of " + std::to_string(pages);
    set_heading(cr, heading_family, number, page.width - kMargin - 60, page.height - kMargin, 8);
    select_cells(cr, cells);
    for (int i = 0; i < kPrinterPageLines; ++i) {
      const std::size_t n = static_cast<std::size_t>(p * kPrinterPageLines + i);
      if (n >= lines.size()) break;
      set_line(cr, cells, lines[n], kMargin, kMargin + kHeaderHeight + (i + 0.8) * cells.line_height);
    }
    cairo_show_page(cr);
  }
  finish_picture(cr, surface, nullptr, "cannot draw the PDF", "cannot write the PDF");
  return out;
}

// The lines on one picture of their own size, at 10 points.
std::string render_picture_of_text(const std::vector<std::string>& lines, const std::string& title, Format format) {
  const int columns = text_columns(lines);
  const int rows = std::max<int>(1, static_cast<int>(lines.size()));
  const Typesetter type(FontStyle::monospace);
  Cells cells;
  cells.family = type.family();
  cells.size = 10;
  cells.advance = type.width("M", 10);
  cells.line_height = 10 * kLineSpacing;
  const double width = columns * cells.advance + 2 * kMargin;
  const double height = rows * cells.line_height + 2 * kMargin + kHeaderHeight;
  const double scale = format == Format::png ? kPixelsPerPoint : 1;
  std::string out;
  cairo_surface_t* surface = format == Format::png
                                 ? image_surface(static_cast<int>(std::ceil(width * scale)), static_cast<int>(std::ceil(height * scale)))
                                 : vector_surface(format, width, height, out);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  set_heading(cr, font_family(FontStyle::proportional), title, kMargin, kMargin + 11, 11);
  select_cells(cr, cells);
  for (std::size_t i = 0; i < lines.size(); ++i)
    set_line(cr, cells, lines[i], kMargin, kMargin + kHeaderHeight + (static_cast<double>(i) + 0.8) * cells.line_height);
  const bool png = format == Format::png;
  finish_picture(cr, surface, png ? &out : nullptr, "cannot draw the picture",
                 png ? "cannot write the PNG picture" : "cannot write the SVG picture");
  return out;
}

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

std::string render_text(const std::vector<std::string>& lines, const std::string& title, Format format, Paper paper) {
  if (format == Format::pdf) return render_pdf(lines, title, paper);
  return render_picture_of_text(lines, title, format);
}

}  // namespace drawing
