// Cairo surfaces that write into a string, one for each format, and the checks after drawing.
#pragma once
#include <cairo.h>

#include <string>

#include "drawing/drawing.h"

namespace drawing {

// Text is set with unhinted metrics everywhere, so a width measured by the Typesetter is the
// width drawn on any surface, at any scale.
void use_unhinted_metrics(cairo_t* cr);

// Selects the face of `family` (one of the pictures' fonts) at `size` points, bold or not, for
// what `cr` sets next: the very face the Typesetter measured.
void set_font(cairo_t* cr, const std::string& family, double size, bool bold);
// Sets code page 437 text with its baseline starting at (x, y).
void show_cp437(cairo_t* cr, double x, double y, const std::string& cp437);

// Draws byte `c` into the cell at (x, y) of the given size when it is a line, block or
// shade character (box_characters.h), and says whether it was one.
bool draw_box_character(cairo_t* cr, unsigned char c, double x, double y, double width, double height);

// Appends what a surface writes to `out`.
cairo_status_t append_to_string(void* out, const unsigned char* data, unsigned int length);

// A vector surface (SVG or PDF) of the given size in points writing into `out`.
cairo_surface_t* vector_surface(Format format, double width, double height, std::string& out);

// PNG pixels to a point, for every picture drawn as PNG: 108 to the inch, so that the
// smallest text, 7 points, is 10 pixels high.
inline constexpr double kPixelsPerPoint = 1.5;

// The image surface as PNG appended to `out`, through libpng.
void write_png(cairo_surface_t* surface, std::string& out);

// The longest side of a PNG in pixels; cairo makes no image surface beyond 32767.
inline constexpr int kLongestPngSide = 32000;

// An RGB image surface of the given size in pixels, for a PNG.
cairo_surface_t* image_surface(int width, int height);

// Ends with console::ProgramEnd{1, ...} naming what failed when cairo reports an error.
void check_cairo(cairo_status_t status, const char* what);

// Finishes and frees the surface, with the check.
void finish_surface(cairo_surface_t* surface, const char* what);

// Frees `cr` and then `surface` once the picture is written out: an image surface as PNG
// appended to `png`, a vector surface finished into the string it was made with (`png` is
// null). Checked, naming `drawing` when the drawing failed and `writing` when the writing did.
void finish_picture(cairo_t* cr, cairo_surface_t* surface, std::string* png, const char* drawing, const char* writing);

}  // namespace drawing
