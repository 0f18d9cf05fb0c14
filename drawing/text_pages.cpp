/*
 * Sets text lines on PDF sheets or on one PNG picture through cairo, and passes other formats to
 * svg_of_text. For a PDF, a plan is worked out for each orientation allowed, and the one chosen
 * fixes the cell size and how many lines and columns a sheet takes. Both cairo paths then draw
 * line by line on a grid of equal cells. Headings and cells share one cairo context and its
 * current font, so the cell font has to be selected again after a heading and before any line is
 * set.
 */
#include "drawing/text_pages.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "console/cp437.h"
#include "drawing/box_characters.h"
#include "drawing/cairo_output.h"
#include "drawing/failure.h"
#include "drawing/font.h"
#include "drawing/render.h"
#include "drawing/svg_picture.h"
#include "drawing/typesetter.h"

namespace drawing {
namespace {

// Each byte of the line is one column. A run of text starts at its own column's x, so any drift in
// glyph widths ends with the run: for "ab", a line character and "cd", "ab" is shown from column 0
// and "cd" from column 3.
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
  // The cell reaches above the baseline by 0.8 of the font size and half the extra line spacing:
  // at size 10 and line height 11.5, by 8 + 0.75 = 8.75. Cells of neighbouring lines thus meet,
  // and vertical strokes join up.
  const double top = baseline - cells.size * 0.8 - (cells.line_height - cells.size) / 2;
  for (int column = 0; column < static_cast<int>(line.size()); ++column) {
    // Where char is signed, codes from 128 up would turn negative without this cast.
    const unsigned char c = static_cast<unsigned char>(line[static_cast<std::size_t>(column)]);
    if (draw_box_character(cr, c, x + column * cells.advance, top, cells.advance, cells.line_height)) {
      flush(column);
      continue;
    }
    if (run.empty()) run_start = column;
    run += static_cast<char>(c);
  }
  // The last run has no drawn character after it to set it off.
  flush(static_cast<int>(line.size()));
}

void set_heading(cairo_t* cr, const std::string& family, const std::string& text, double x, double y, double size) {
  set_font(cr, family, size, true);
  show_cp437(cr, x, y, text);
}

// A plan scales the cell advance up from the width at 1 point, so glyph widths must grow evenly
// with size; hinted metrics would round them.
void select_cells(cairo_t* cr, const Cells& cells) {
  use_unhinted_metrics(cr);
  set_font(cr, cells.family, cells.size, false);
  cairo_set_source_rgb(cr, 0, 0, 0);
}

// How the lines go on sheets: the page as it lies, the cell size, and how many lines and
// columns one sheet takes. A printer page of the chart is one sheet where it can be read
// there; otherwise the lines run on from sheet to sheet and a wide chart is cut into strips,
// as the Diskette-File is printed on a narrow printer.
struct TextPlan {
  double page_width = 0, page_height = 0;
  Cells cells;
  std::size_t lines_per_sheet = kPrinterPageLines;
  std::size_t columns_per_sheet = 0;
  std::size_t strips = 1;
  std::size_t sheets = 1;
  std::size_t longest = 1;  // the longest line's columns
};

TextPlan plan_text(const std::vector<std::string>& lines, int columns, double page_width, double page_height) {
  TextPlan plan;
  plan.page_width = page_width;
  plan.page_height = page_height;
  const Typesetter type(FontStyle::monospace);
  plan.cells.family = type.family();
  const double advance_per_point = type.width("M", 1);
  const double width = page_width - 2 * kMargin;
  const double height = page_height - 2 * kMargin - kHeaderHeight - kFooterHeight;
  // The largest size up to 10 at which all columns and a full printer page fit. If an advance is
  // 0.6 of the size, 132 columns in a width of 523 points allow 523 / 79.2 = 6.6, which is below
  // the smallest size and leads to strips.
  double size = std::min({10.0, width / (columns * advance_per_point), height / (kPrinterPageLines * kLineSpacing)});
  std::size_t& longest = plan.longest;
  // The count starts at 1, so that even without lines the division below gives one strip, not
  // zero.
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  plan.columns_per_sheet = static_cast<std::size_t>(columns);
  // Every line holds names, so none is set below a name's smallest size.
  if (size < kSmallestNameSize) {
    size = kSmallestNameSize;
    // Rounded down, so that no column is cut at the margin: at size 8 with an advance of 4.8, 523
    // points take 108 columns.
    plan.columns_per_sheet = static_cast<std::size_t>(width / (size * advance_per_point));
    plan.lines_per_sheet = std::min<std::size_t>(kPrinterPageLines, static_cast<std::size_t>(height / (size * kLineSpacing)));
    // Rounded up, and from the longest line, not the nominal column count, so no strip is blank
    // throughout: 132 columns at 108 a sheet make 2 strips, 100 make 1.
    plan.strips = (longest + plan.columns_per_sheet - 1) / plan.columns_per_sheet;
  }
  plan.cells.size = size;
  plan.cells.advance = size * advance_per_point;
  plan.cells.line_height = size * kLineSpacing;
  plan.sheets = std::max<std::size_t>(1, (lines.size() + plan.lines_per_sheet - 1) / plan.lines_per_sheet) * plan.strips;
  return plan;
}

// The fewer sheets; of as many, landscape for the charts wider than 80 columns.
TextPlan choose_text_plan(const std::vector<std::string>& lines, const Output& output) {
  const int columns = text_columns(lines);
  const bool wide = columns > 80;
  std::vector<TextPlan> plans;
  for (const bool landscape : {wide, !wide}) {
    if (output.orientation == Orientation::portrait && landscape) continue;
    if (output.orientation == Orientation::landscape && !landscape) continue;
    plans.push_back(landscape ? plan_text(lines, columns, output.paper.height, output.paper.width)
                              : plan_text(lines, columns, output.paper.width, output.paper.height));
  }
  // There is at least one plan, since a fixed orientation rules out only the other. The preferred
  // orientation was added first, and only a strictly smaller sheet count replaces it, so it wins a
  // tie.
  const TextPlan* best = &plans.front();
  for (const TextPlan& plan : plans)
    if (plan.sheets < best->sheets) best = &plan;
  return *best;
}

std::string render_pdf(const std::vector<std::string>& lines, const std::string& title, const Output& output) {
  const TextPlan plan = choose_text_plan(lines, output);
  const std::string heading_family = font_family(FontStyle::proportional);
  std::string out;
  cairo_surface_t* surface = vector_surface(Format::pdf, plan.page_width, plan.page_height, out);
  cairo_t* cr = cairo_create(surface);
  std::size_t sheet = 0;
  // The test on `sheet` lets the first round run without any lines, giving one page with its
  // heading. All strips of a block of lines come out before the next block, in the order the page
  // numbers count them.
  for (std::size_t first = 0; sheet == 0 || first < lines.size(); first += plan.lines_per_sheet) {
    for (std::size_t strip = 0; strip < plan.strips; ++strip) {
      ++sheet;
      const std::size_t from = strip * plan.columns_per_sheet;
      cairo_set_source_rgb(cr, 0, 0, 0);
      set_heading(cr, heading_family, title, kMargin, kMargin + 11, 11);
      std::string number = "Page " + std::to_string(sheet) + " of " + std::to_string(plan.sheets);
      if (plan.strips > 1)
        number += " (columns " + std::to_string(from + 1) + "-" + std::to_string(std::min(from + plan.columns_per_sheet, plan.longest)) + ")";
      set_heading(cr, heading_family, number, kMargin, plan.page_height - kMargin, 8);
      select_cells(cr, plan.cells);
      for (std::size_t i = 0; i < plan.lines_per_sheet && first + i < lines.size(); ++i) {
        const std::string& line = lines[first + i];
        // substr throws when it starts past the end, which a short line would cause on a later
        // strip; such a line is left empty there.
        const std::string part = from < line.size() ? line.substr(from, plan.columns_per_sheet) : std::string();
        set_line(cr, plan.cells, part, kMargin, kMargin + kHeaderHeight + (static_cast<double>(i) + 0.8) * plan.cells.line_height);
      }
      cairo_show_page(cr);
    }
    if (lines.empty()) break;
  }
  // The surface was given `out` when it was made, so no target is passed here, unlike for PNG. The
  // PDF is complete only once this has run.
  finish_picture(cr, surface, nullptr, "cannot draw the PDF", "cannot write the PDF");
  return out;
}

// The lines on one PNG picture of their own size, at 10 points.
std::string png_of_text(const std::vector<std::string>& lines, const std::string& title) {
  const TextPicture picture = text_picture(lines);
  const Cells& cells = picture.cells;
  const double scale = kPixelsPerPoint;
  if (picture.height * scale > kLongestPngSide) {
    // The height formula of text_picture solved for the lines, so the message can name the most
    // that fit. There is no footer to take off, as a PNG has no page number.
    const double room = kLongestPngSide / scale - 2 * kMargin - kHeaderHeight;
    const auto most = static_cast<long>(room / cells.line_height);
    fail("the chart's " + std::to_string(lines.size()) + " lines are too many for one PNG picture (at most " +
         std::to_string(most) + "); write them as PDF pages with --format pdf");
  }
  std::string out;
  // Rounded up, so that a fraction of a pixel does not trim the right or bottom edge.
  cairo_surface_t* surface =
      image_surface(static_cast<int>(std::ceil(picture.width * scale)), static_cast<int>(std::ceil(picture.height * scale)));
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  // A new cairo image starts with every pixel zero, so the white ground has to be painted before
  // the text.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  set_heading(cr, font_family(FontStyle::proportional), title, kMargin, kMargin + 11, 11);
  select_cells(cr, cells);
  for (std::size_t i = 0; i < lines.size(); ++i)
    set_line(cr, cells, lines[i], kMargin, kMargin + kHeaderHeight + (static_cast<double>(i) + 0.8) * cells.line_height);
  finish_picture(cr, surface, &out, "cannot draw the picture", "cannot write the PNG picture");
  return out;
}

}  // namespace

std::string render_text(const std::vector<std::string>& lines, const std::string& title, const Output& output) {
  if (output.format == Format::pdf) return render_pdf(lines, title, output);
  if (output.format == Format::png) return png_of_text(lines, title);
  return svg_of_text(lines, title);
}

}  // namespace drawing
