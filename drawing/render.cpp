// One drawing routine for every format: boxes, their text and the connectors are set on a
// cairo context; only the surface under it differs.
#include "drawing/render.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "drawing/failure.h"
#include "drawing/cairo_output.h"
#include "drawing/font.h"
#include "drawing/typesetter.h"

namespace drawing {
namespace {

constexpr double kPageMargin = 36;
constexpr double kPageFooter = 18;
// The most pixels a PNG gets before it is drawn smaller.
constexpr double kMostPixels = 40e6;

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
// A surface already painted white (a PNG's) is not filled again.
void draw_picture(cairo_t* cr, const Picture& picture, const std::string& family, const Visible& visible = {},
                  bool white = false) {
  use_unhinted_metrics(cr);
  if (!white) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, picture.width, picture.height);
    cairo_fill(cr);
  }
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
  // The last column and row of pixels lie partly past the picture's edge.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  draw_picture(cr, picture, family, {}, true);
  std::string out;
  finish_picture(cr, surface, &out, "cannot write the PNG picture", "cannot write the PNG picture");
  return out;
}

// How a picture goes on the PDF's pages: the page as it lies, the scale, and the part of the
// picture each page shows. A page shows columns[c] across and rows[r] down; on a poster each
// part runs on past its cut into the next one's by the overlap.
struct PagePlan {
  double page_width = 0, page_height = 0;
  double scale = 1;
  bool poster = false;
  std::vector<double> column_cuts, row_cuts;  // in picture points, from 0 to the picture's size
  double overlap = 0;                         // in picture points
  std::vector<std::vector<bool>> written;     // rows x columns: whether the page holds a person
  int pages = 0;

  int columns() const { return static_cast<int>(column_cuts.size()) - 1; }
  int rows() const { return static_cast<int>(row_cuts.size()) - 1; }
  bool is_written(int row, int column) const {
    return row >= 0 && column >= 0 && row < rows() && column < columns() &&
           written[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }
  // Pages are numbered across, then down, skipping those not written.
  int number(int row, int column) const {
    int n = 0;
    for (int r = 0; r < rows(); ++r)
      for (int c = 0; c < columns(); ++c) {
        if (is_written(r, c)) ++n;
        if (r == row && c == column) return n;
      }
    return n;
  }
};

constexpr double kPosterOverlap = 18;  // a quarter inch each sheet shares with the next

double room_width(double page_width) { return page_width - 2 * kPageMargin; }
double room_height(double page_height) { return page_height - 2 * kPageMargin - kPageFooter; }

// Where a picture `length` long is cut into parts of at most `span`: between boxes where a gap
// lies in the second half of the part, else at the part's end.
std::vector<double> cuts_between(std::vector<std::pair<double, double>> boxes, double length, double span) {
  std::sort(boxes.begin(), boxes.end());
  std::vector<std::pair<double, double>> taken;
  for (const auto& [from, to] : boxes) {
    // A frame is not cut on its line either.
    if (!taken.empty() && from - 2 <= taken.back().second) {
      taken.back().second = std::max(taken.back().second, to + 2);
    } else {
      taken.emplace_back(from - 2, to + 2);
    }
  }
  std::vector<double> cuts = {0};
  double start = 0;
  while (length - start > span + 1e-6) {
    double cut = start + span;
    for (const auto& [from, to] : taken)
      if (from < cut && cut < to) {
        if (from > start + span / 2) cut = from;
        break;
      }
    cuts.push_back(cut);
    start = cut;
  }
  cuts.push_back(length);
  return cuts;
}

bool holds_person(const Picture& picture, double left, double top, double right, double bottom) {
  return std::any_of(picture.boxes.begin(), picture.boxes.end(), [&](const Box& box) {
    return box.person != 0 && box.x < right && box.right() > left && box.y < bottom && box.bottom() > top;
  });
}

PagePlan plan_pages(const Picture& picture, double page_width, double page_height, double scale, bool poster) {
  PagePlan plan;
  plan.page_width = page_width;
  plan.page_height = page_height;
  plan.scale = scale;
  plan.poster = poster;
  const double span_x = room_width(page_width) / scale;
  const double span_y = room_height(page_height) / scale;
  if (poster) {
    // One large sheet at the picture's size: equal parts, each running on into the next.
    plan.overlap = kPosterOverlap / scale;
    for (const auto& [cuts, length, span] : {std::tuple{&plan.column_cuts, picture.width, span_x},
                                             std::tuple{&plan.row_cuts, picture.height, span_y}}) {
      const double step = span - plan.overlap;
      cuts->push_back(0);
      while (length - cuts->back() > span + 1e-6) cuts->push_back(cuts->back() + step);
      cuts->push_back(length);
    }
  } else {
    std::vector<std::pair<double, double>> across, down;
    for (const Box& box : picture.boxes) {
      across.emplace_back(box.x, box.right());
      down.emplace_back(box.y, box.bottom());
    }
    plan.column_cuts = cuts_between(across, picture.width, span_x);
    plan.row_cuts = cuts_between(down, picture.height, span_y);
  }
  plan.written.assign(static_cast<std::size_t>(plan.rows()), std::vector<bool>(static_cast<std::size_t>(plan.columns())));
  for (int r = 0; r < plan.rows(); ++r)
    for (int c = 0; c < plan.columns(); ++c) {
      const auto ru = static_cast<std::size_t>(r), cu = static_cast<std::size_t>(c);
      const bool shown = holds_person(picture, plan.column_cuts[cu], plan.row_cuts[ru], plan.column_cuts[cu + 1] + plan.overlap,
                                      plan.row_cuts[ru + 1] + plan.overlap);
      // A tree with no person at all still gets its one page.
      plan.written[ru][cu] = shown || (plan.rows() == 1 && plan.columns() == 1);
      if (plan.written[ru][cu]) ++plan.pages;
    }
  return plan;
}

// The plans to choose from in one orientation: one page when the picture fits at a readable
// scale, else the readable scales from its own size down, each over as many pages as it needs.
std::vector<PagePlan> plans_for(const Picture& picture, double page_width, double page_height, Sheets sheets) {
  const double fit = std::min(room_width(page_width) / picture.width, room_height(page_height) / picture.height);
  if (sheets == Sheets::fit) return {plan_pages(picture, page_width, page_height, fit, false)};
  if (sheets == Sheets::poster) return {plan_pages(picture, page_width, page_height, 1, true)};
  if (fit >= kSmallestPageScale) return {plan_pages(picture, page_width, page_height, std::min(1.0, fit), false)};
  std::vector<PagePlan> plans;
  constexpr int kSteps = 8;
  for (int step = 0; step <= kSteps; ++step)
    plans.push_back(plan_pages(picture, page_width, page_height, 1 - step * (1 - kSmallestPageScale) / kSteps, false));
  return plans;
}

// The fewest pages; of those the largest text; then the way up the picture's own shape has.
PagePlan choose_plan(const Picture& picture, const Output& output) {
  const bool wide = picture.width > picture.height;
  std::vector<PagePlan> plans;
  for (const bool landscape : {wide, !wide}) {
    if (output.orientation == Orientation::portrait && landscape) continue;
    if (output.orientation == Orientation::landscape && !landscape) continue;
    const double w = landscape ? output.paper.height : output.paper.width;
    const double h = landscape ? output.paper.width : output.paper.height;
    for (PagePlan& plan : plans_for(picture, w, h, output.sheets)) plans.push_back(std::move(plan));
  }
  const auto better = [&](const PagePlan& a, const PagePlan& b) {
    if (output.sheets == Sheets::fit) return a.scale > b.scale;
    if (a.pages != b.pages) return a.pages < b.pages;
    return a.scale > b.scale + 1e-9;
  };
  PagePlan best = plans.front();
  for (const PagePlan& plan : plans)
    if (better(plan, best)) best = plan;
  if (output.sheets == Sheets::fit && best.scale < kSmallestPageScale) {
    Output pages = output;
    pages.sheets = Sheets::pages;
    const int needed = choose_plan(picture, pages).pages;
    fail("--fit: the chart does not fit one page of " + output.paper.name + " with names at " +
         std::to_string(static_cast<int>(kSmallestNameSize)) + " pt or larger; it needs " + std::to_string(needed) +
         " pages of it: leave out --fit, or choose a larger --paper");
  }
  return best;
}

// Text in the margins of a page, outside the picture's clip.
void margin_text(cairo_t* cr, const std::string& family, double size, double x, double y, const std::string& utf8,
                 double align = 0) {
  set_font(cr, family, size, false);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, utf8.c_str(), &extents);
  cairo_move_to(cr, x - align * extents.x_advance, y);
  cairo_show_text(cr, utf8.c_str());
}

void dashed_line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0.75, 0, 0);
  cairo_set_line_width(cr, 0.6);
  const double dashes[] = {6, 3};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Each cut edge of a page: a dashed line along it and, in the top margin, where the chart goes
// on; an edge whose neighbour holds no person is not marked.
void mark_cuts(cairo_t* cr, const PagePlan& plan, int row, int column, double right, double bottom, const std::string& family) {
  const double left = kPageMargin, top = kPageMargin;
  const std::string page = "page ";
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0.75, 0, 0);
  if (plan.is_written(row, column - 1)) {
    dashed_line(cr, left, top, left, bottom);
    margin_text(cr, family, 7, left, top - 14, "\u2190 continued from " + page + std::to_string(plan.number(row, column - 1)));
  }
  if (plan.is_written(row, column + 1)) {
    dashed_line(cr, right, top, right, bottom);
    margin_text(cr, family, 7, right, top - 14, "continues on " + page + std::to_string(plan.number(row, column + 1)) + " \u2192", 1);
  }
  if (plan.is_written(row - 1, column)) {
    dashed_line(cr, left, top, right, top);
    margin_text(cr, family, 7, (left + right) / 2, top - 4, "\u2191 continued from " + page + std::to_string(plan.number(row - 1, column)), 0.5);
  }
  if (plan.is_written(row + 1, column)) {
    dashed_line(cr, left, bottom, right, bottom);
    margin_text(cr, family, 7, (left + right) / 2, bottom + 9, "\u2193 continues on " + page + std::to_string(plan.number(row + 1, column)), 0.5);
  }
  cairo_restore(cr);
}

// A poster sheet's crop marks: short lines in the margin where its own part ends and the next
// sheet's begins, the overlap beyond them to paste under that sheet.
void mark_crops(cairo_t* cr, double left, double top, double cut_x, double cut_y, double right, double bottom) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 0.5);
  constexpr double kMark = 8;  // clear of the sheet's own line below
  for (const double x : {left, cut_x}) {
    cairo_move_to(cr, x, top - 3 - kMark), cairo_line_to(cr, x, top - 3);
    cairo_move_to(cr, x, bottom + 3), cairo_line_to(cr, x, bottom + 3 + kMark);
  }
  for (const double y : {top, cut_y}) {
    cairo_move_to(cr, left - 3 - kMark, y), cairo_line_to(cr, left - 3, y);
    cairo_move_to(cr, right + 3, y), cairo_line_to(cr, right + 3 + kMark, y);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

std::string render_pdf(const Picture& picture, const Output& output, const std::string& family) {
  const PagePlan plan = choose_plan(picture, output);
  std::string out;
  cairo_surface_t* surface = vector_surface(Format::pdf, plan.page_width, plan.page_height, out);
  cairo_t* cr = cairo_create(surface);
  const std::string title = console::cp437::to_utf8(picture.title);
  for (int row = 0; row < plan.rows(); ++row) {
    for (int column = 0; column < plan.columns(); ++column) {
      if (!plan.is_written(row, column)) continue;
      const auto ru = static_cast<std::size_t>(row), cu = static_cast<std::size_t>(column);
      const double x0 = plan.column_cuts[cu], y0 = plan.row_cuts[ru];
      const double x1 = std::min(picture.width, plan.column_cuts[cu + 1] + plan.overlap);
      const double y1 = std::min(picture.height, plan.row_cuts[ru + 1] + plan.overlap);
      const double right = kPageMargin + (x1 - x0) * plan.scale, bottom = kPageMargin + (y1 - y0) * plan.scale;
      cairo_save(cr);
      cairo_rectangle(cr, kPageMargin, kPageMargin, right - kPageMargin, bottom - kPageMargin);
      cairo_clip(cr);
      cairo_translate(cr, kPageMargin - x0 * plan.scale, kPageMargin - y0 * plan.scale);
      cairo_scale(cr, plan.scale, plan.scale);
      draw_picture(cr, picture, family, Visible{x0, y0, x1, y1});
      cairo_restore(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      std::string label;
      if (plan.poster) {
        const double cut_x = kPageMargin + (plan.column_cuts[cu + 1] - x0) * plan.scale;
        const double cut_y = kPageMargin + (plan.row_cuts[ru + 1] - y0) * plan.scale;
        mark_crops(cr, kPageMargin, kPageMargin, cut_x, cut_y, right, bottom);
        label = "Sheet " + std::to_string(plan.number(row, column)) + " of " + std::to_string(plan.pages) + ": row " +
                std::to_string(row + 1) + " of " + std::to_string(plan.rows()) + ", column " + std::to_string(column + 1) +
                " of " + std::to_string(plan.columns()) + "; trim at the marks and paste over the next sheet's edge";
      } else {
        mark_cuts(cr, plan, row, column, right, bottom, family);
        if (plan.pages > 1)
          label = "Page " + std::to_string(plan.number(row, column)) + " of " + std::to_string(plan.pages) + " (row " +
                  std::to_string(row + 1) + ", column " + std::to_string(column + 1) + ")";
      }
      if (!label.empty()) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        margin_text(cr, family, 8, kPageMargin, plan.page_height - kPageMargin, label);
        // The title on every page but the first, which shows it above the tree.
        if (row + column > 0) margin_text(cr, family, 8, plan.page_width - kPageMargin, plan.page_height - kPageMargin, title, 1);
      }
      cairo_show_page(cr);
    }
  }
  finish_picture(cr, surface, nullptr, "cannot draw the PDF", "cannot write the PDF");
  return out;
}

}  // namespace

std::string render_picture(const Picture& picture, const Output& output) {
  const Format format = output.format;
  const std::string family = picture.family.empty() ? font_family(FontStyle::proportional) : picture.family;
  if (format == Format::png) return render_png(picture, family);
  if (format == Format::pdf) return render_pdf(picture, output, family);
  std::string out;
  cairo_surface_t* surface = vector_surface(Format::svg, picture.width, picture.height, out);
  cairo_t* cr = cairo_create(surface);
  draw_picture(cr, picture, family);
  finish_picture(cr, surface, nullptr, "cannot draw the SVG picture", "cannot write the SVG picture");
  return out;
}

}  // namespace drawing
