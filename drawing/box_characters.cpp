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
void arm(BoxShape& shape, unsigned char weight, double cx, double cy, double ex, double ey, double gap) {
  if (weight == 0) return;
  if (weight == 1) {
    shape.strokes.push_back({cx, cy, ex, ey});
    return;
  }
  const bool vertical = cx == ex;
  for (double side : {-gap, gap}) {
    if (vertical) {
      shape.strokes.push_back({cx + side, cy + (ey > cy ? -gap : gap), ex + side, ey});
    } else {
      shape.strokes.push_back({cx + (ex > cx ? -gap : gap), cy + side, ex, ey + side});
    }
  }
}

}  // namespace

std::optional<BoxShape> box_character_shape(unsigned char c, double x, double y, double width, double height) {
  BoxShape shape;
  if (c >= 176 && c <= 178) {
    shape.opacity = 0.25 * (c - 175);
    shape.areas.push_back({x, y, width, height});
  } else if (c >= 219 && c <= 223) {
    double left = x, top = y, w = width, h = height;
    if (c == 220) top += h / 2, h /= 2;
    if (c == 221) w /= 2;
    if (c == 222) left += w / 2, w /= 2;
    if (c == 223) h /= 2;
    shape.areas.push_back({left, top, w, h});
  } else if (c >= 179 && c <= 218) {
    const Arms& a = kArms[static_cast<std::size_t>(c - 179)];
    const double cx = x + width / 2, cy = y + height / 2;
    const double gap = width / 6;
    shape.line_width = width / 10;
    arm(shape, a.up, cx, cy, cx, y, gap);
    arm(shape, a.down, cx, cy, cx, y + height, gap);
    arm(shape, a.left, cx, cy, x, cy, gap);
    arm(shape, a.right, cx, cy, x + width, cy, gap);
  } else {
    return std::nullopt;
  }
  return shape;
}

}  // namespace drawing
