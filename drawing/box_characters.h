// The code page 437 line and block characters, drawn as lines and areas filling their
// character cell, so that frames join up whatever the font's glyphs do.
#pragma once
#include <cairo.h>

namespace drawing {

// Draws byte `c` into the cell at (x, y) of the given size when it is a line, block or
// shade character, and says whether it was one.
bool draw_box_character(cairo_t* cr, unsigned char c, double x, double y, double width, double height);

}  // namespace drawing
