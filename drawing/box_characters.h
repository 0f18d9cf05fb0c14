// The code page 437 line and block characters, drawn as lines and areas filling their
// character cell, so that frames join up whatever the font's glyphs do.
#pragma once
#include <array>
#include <optional>
#include <vector>

namespace drawing {

// What a line, block or shade character is in its cell: straight strokes of one width, or
// areas filled black at some opacity.
struct BoxShape {
  double line_width = 0;                         // of the strokes, square-ended
  std::vector<std::array<double, 4>> strokes;    // x0, y0, x1, y1
  std::vector<std::array<double, 4>> areas;      // x, y, width, height
  double opacity = 1;                            // of the areas
};

// The shape of byte `c` in the cell at (x, y) of the given size; none for any other character.
std::optional<BoxShape> box_character_shape(unsigned char c, double x, double y, double width, double height);

}  // namespace drawing
