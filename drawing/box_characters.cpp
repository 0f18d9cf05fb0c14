#include "drawing/box_characters.h"

#include <array>

namespace drawing {
namespace {

// The arms of a line character: 0 none, 1 single, 2 double; up, down, left, right.
struct Arms {
  unsigned char up, down, left, right;
};

// Bytes 179 to 218 in order.
constexpr std::array<Arms, 40> kArms = {{
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0}, {0, 1, 2, 0}, {2, 2, 2, 0}, {2, 2, 0, 0},
    {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0}, {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1},
    {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 2}, {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2},
    {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 1}, {0, 1, 2, 2}, {0, 2, 1, 1},
    {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 2, 0, 1}, {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},
}};

// One arm from the cell's middle to its edge; a double arm is two strokes either side, each
// running on past the middle so that corners close.
void arm(cairo_t* cr, unsigned char weight, double cx, double cy, double ex, double ey, double gap) {
  if (weight == 0) return;
  if (weight == 1) {
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, ex, ey);
    return;
  }
  const bool vertical = cx == ex;
  for (double side : {-gap, gap}) {
    if (vertical) {
      cairo_move_to(cr, cx + side, cy + (ey > cy ? -gap : gap));
      cairo_line_to(cr, ex + side, ey);
    } else {
      cairo_move_to(cr, cx + (ex > cx ? -gap : gap), cy + side);
      cairo_line_to(cr, ex, ey + side);
    }
  }
}

}  // namespace

bool draw_box_character(cairo_t* cr, unsigned char c, double x, double y, double width, double height) {
  cairo_save(cr);
  if (c >= 176 && c <= 178) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25 * (c - 175));
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
  } else if (c >= 219 && c <= 223) {
    double left = x, top = y, w = width, h = height;
    if (c == 220) top += h / 2, h /= 2;
    if (c == 221) w /= 2;
    if (c == 222) left += w / 2, w /= 2;
    if (c == 223) h /= 2;
    cairo_rectangle(cr, left, top, w, h);
    cairo_fill(cr);
  } else if (c >= 179 && c <= 218) {
    const Arms& a = kArms[static_cast<std::size_t>(c - 179)];
    const double cx = x + width / 2, cy = y + height / 2;
    const double gap = width / 6;
    cairo_set_line_width(cr, width / 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    arm(cr, a.up, cx, cy, cx, y, gap);
    arm(cr, a.down, cx, cy, cx, y + height, gap);
    arm(cr, a.left, cx, cy, x, cy, gap);
    arm(cr, a.right, cx, cy, x + width, cy, gap);
    cairo_stroke(cr);
  } else {
    cairo_restore(cr);
    return false;
  }
  cairo_restore(cr);
  return true;
}

}  // namespace drawing
