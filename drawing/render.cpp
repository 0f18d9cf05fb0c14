// One drawing routine for every format: boxes, their text and the connectors are set on a
// cairo context; only the surface under it differs.
#include "drawing/render.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "console/console.h"
#include "drawing/cairo_output.h"
#include "drawing/font.h"
#include "drawing/typesetter.h"

namespace drawing {
namespace {

constexpr double kPageMargin = 36;
constexpr double kPageFooter = 18;
// The most pixels a PNG gets before it is drawn smaller.
constexpr double kMostPixels = 40e6;
constexpr int kLongestPngSide = 32000;

void draw_box(cairo_t* cr, const Box& box, const std::string& family) {
  cairo_rectangle(cr, box.x, box.y, box.width, box.height);
  switch (box.kind) {
    case BoxKind::person: cairo_set_source_rgb(cr, 1, 1, 0.94); break;
    case BoxKind::unrecorded: cairo_set_source_rgb(cr, 1, 1, 1); break;
    case BoxKind::spouse: cairo_set_source_rgb(cr, 0.94, 0.96, 1); break;
    case BoxKind::reference: cairo_set_source_rgb(cr, 0.9, 0.9, 0.9); break;
  }
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
  cairo_set_line_width(cr, box.kind == BoxKind::person ? 0.9 : 0.6);
  // A marriage whose spouse the data base does not record is as empty as an unrecorded ancestor.
  if (box.kind == BoxKind::unrecorded || (box.kind == BoxKind::spouse && box.person == 0)) {
    const double dashes[] = {3, 2};
    cairo_set_dash(cr, dashes, 2, 0);
  }
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_source_rgb(cr, 0, 0, 0);
  double y = box.y + layout::kPadding + layout::kNameSize;
  for (std::size_t i = 0; i < box.lines.size(); ++i) {
    const LineStyle style = line_style(box.kind, i);
    set_font(cr, family, style.size, style.bold);
    show_cp437(cr, box.x + layout::kPadding, y, box.lines[i]);
    y += i == 0 ? layout::kNameLine : layout::kDetailLine;
  }
}

void draw_connector(cairo_t* cr, const Connector& connector) {
  if (connector.points.empty()) return;
  cairo_move_to(cr, connector.points.front().x, connector.points.front().y);
  for (std::size_t i = 1; i < connector.points.size(); ++i) cairo_line_to(cr, connector.points[i].x, connector.points[i].y);
  cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

// The part of the picture a page shows, in the picture's own points.
struct Visible {
  double left = 0, top = 0, right = 1e300, bottom = 1e300;
  bool meets(double x0, double y0, double x1, double y1) const {
    return x1 >= left && x0 <= right && y1 >= top && y0 <= bottom;
  }
};

bool meets(const Visible& visible, const Connector& c) {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const Point& p : c.points) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return visible.meets(x0, y0, x1, y1);
}

// Only what the page shows is drawn, so a tree split over many pages is not drawn whole on each.
void draw_picture(cairo_t* cr, const Picture& picture, const std::string& family, const Visible& visible = {}) {
  use_unhinted_metrics(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, 0, 0, picture.width, picture.height);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  set_font(cr, family, layout::kTitleSize, true);
  show_cp437(cr, layout::kMargin, layout::kMargin + layout::kTitleSize, picture.title);
  for (const Connector& connector : picture.connectors)
    if (meets(visible, connector)) draw_connector(cr, connector);
  for (const Box& box : picture.boxes)
    if (visible.meets(box.x, box.y, box.right(), box.bottom())) draw_box(cr, box, family);
  if (!picture.footnote.empty()) {
    cairo_set_source_rgb(cr, 0.6, 0, 0);
    set_font(cr, family, layout::kNameSize, true);
    show_cp437(cr, layout::kMargin, picture.height - layout::kMargin - 4, picture.footnote);
  }
}

std::string render_png(const Picture& picture, const std::string& family) {
  double scale = kPixelsPerPoint;
  const double area = picture.width * picture.height * scale * scale;
  if (area > kMostPixels) scale *= std::sqrt(kMostPixels / area);
  scale = std::min(scale, kLongestPngSide / std::max(picture.width, picture.height));
  const int width = std::max(1, static_cast<int>(std::ceil(picture.width * scale)));
  const int height = std::max(1, static_cast<int>(std::ceil(picture.height * scale)));
  cairo_surface_t* surface = image_surface(width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  draw_picture(cr, picture, family);
  std::string out;
  finish_picture(cr, surface, &out, "cannot write the PNG picture", "cannot write the PNG picture");
  return out;
}

// A cut edge: a dashed line along it and where the chart goes on.
void mark_cut(cairo_t* cr, double x0, double y0, double x1, double y1, const std::string& note, const std::string& family) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0.75, 0, 0);
  cairo_set_line_width(cr, 0.6);
  const double dashes[] = {6, 3};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
  set_font(cr, family, 7, false);
  const bool vertical = x0 == x1;
  cairo_translate(cr, vertical ? x0 + (x0 > 100 ? 3 : -3) : x0 + 4, vertical ? y0 + 4 : y0 + (y0 > 100 ? 9 : -3));
  if (vertical) cairo_rotate(cr, std::numbers::pi / 2);
  cairo_move_to(cr, 0, 0);
  cairo_show_text(cr, note.c_str());
  cairo_restore(cr);
}

std::string render_pdf(const Picture& picture, Paper paper, const std::string& family) {
  PageSize page = page_size(paper);
  // A picture wider than tall goes on landscape pages.
  if (picture.width > picture.height) std::swap(page.width, page.height);
  const double room_width = page.width - 2 * kPageMargin;
  const double room_height = page.height - 2 * kPageMargin - kPageFooter;
  double scale = std::min({1.0, room_width / picture.width, room_height / picture.height});
  if (scale < kSmallestPageScale) scale = kSmallestPageScale;
  const int columns = std::max(1, static_cast<int>(std::ceil(picture.width * scale / room_width - 1e-9)));
  const int rows = std::max(1, static_cast<int>(std::ceil(picture.height * scale / room_height - 1e-9)));
  const int pages = columns * rows;
  std::string out;
  cairo_surface_t* surface = vector_surface(Format::pdf, page.width, page.height, out);
  cairo_t* cr = cairo_create(surface);
  auto page_number = [&](int row, int column) { return row * columns + column + 1; };
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      cairo_save(cr);
      cairo_rectangle(cr, kPageMargin, kPageMargin, room_width, room_height);
      cairo_clip(cr);
      cairo_translate(cr, kPageMargin - column * room_width, kPageMargin - row * room_height);
      cairo_scale(cr, scale, scale);
      const Visible visible{column * room_width / scale, row * room_height / scale, (column + 1) * room_width / scale,
                            (row + 1) * room_height / scale};
      draw_picture(cr, picture, family, visible);
      cairo_restore(cr);
      const double left = kPageMargin, top = kPageMargin;
      const double right = kPageMargin + room_width, bottom = kPageMargin + room_height;
      if (column > 0) mark_cut(cr, left, top, left, bottom, "cut: continued from page " + std::to_string(page_number(row, column - 1)), family);
      if (column + 1 < columns) mark_cut(cr, right, top, right, bottom, "cut: continues on page " + std::to_string(page_number(row, column + 1)), family);
      if (row > 0) mark_cut(cr, left, top, right, top, "cut: continued from page " + std::to_string(page_number(row - 1, column)), family);
      if (row + 1 < rows) mark_cut(cr, left, bottom, right, bottom, "cut: continues on page " + std::to_string(page_number(row + 1, column)), family);
      if (pages > 1) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        set_font(cr, family, 8, false);
        const std::string label = "Page " + std::to_string(page_number(row, column)) + " of " + std::to_string(pages) +
                                  " (row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) + ")";
        cairo_move_to(cr, kPageMargin, page.height - kPageMargin);
        cairo_show_text(cr, label.c_str());
      }
      cairo_show_page(cr);
    }
  }
  finish_picture(cr, surface, nullptr, "cannot draw the PDF", "cannot write the PDF");
  return out;
}

}  // namespace

PageSize page_size(Paper paper) {
  return paper == Paper::letter ? PageSize{612, 792} : PageSize{595.28, 841.89};
}

std::string render_picture(const Picture& picture, Format format, Paper paper) {
  const std::string family = picture.family.empty() ? font_family(FontStyle::proportional) : picture.family;
  if (format == Format::png) return render_png(picture, family);
  if (format == Format::pdf) return render_pdf(picture, paper, family);
  std::string out;
  cairo_surface_t* surface = vector_surface(Format::svg, picture.width, picture.height, out);
  cairo_t* cr = cairo_create(surface);
  draw_picture(cr, picture, family);
  finish_picture(cr, surface, nullptr, "cannot draw the SVG picture", "cannot write the SVG picture");
  return out;
}

}  // namespace drawing
