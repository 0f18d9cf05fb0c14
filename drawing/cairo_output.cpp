#include "drawing/cairo_output.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <png.h>

#include <array>
#include <bit>
#include <csetjmp>
#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "drawing/box_characters.h"
#include "drawing/failure.h"
#include "drawing/font.h"

namespace drawing {
namespace {

// Cairo's faces of the fonts' FreeType faces, made once each. At exit they are released
// before FreeType closes the faces under them (this release is registered after the fonts'
// own, so it runs first), and cairo's caches with them, so that a leak checker sees the
// program end clean.
std::vector<std::pair<const FontFace*, cairo_font_face_t*>>& cairo_faces() {
  static std::vector<std::pair<const FontFace*, cairo_font_face_t*>> faces;
  return faces;
}

void release_cairo_faces() {
  for (const auto& [face, cairo_face] : cairo_faces()) cairo_font_face_destroy(cairo_face);
  cairo_faces().clear();
  cairo_debug_reset_static_data();
}

cairo_font_face_t* cairo_face(const FontFace& face) {
  for (const auto& [known, cairo_face] : cairo_faces())
    if (known == &face) return cairo_face;
  static const bool registered = std::atexit(release_cairo_faces) == 0;
  static_cast<void>(registered);
  cairo_font_face_t* made = cairo_ft_font_face_create_for_ft_face(face.face, 0);
  check_cairo(cairo_font_face_status(made), "cannot set text");
  cairo_faces().emplace_back(&face, made);
  return made;
}

}  // namespace

void use_unhinted_metrics(cairo_t* cr) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

void set_font(cairo_t* cr, const std::string& family, double size, bool bold) {
  cairo_set_font_face(cr, cairo_face(font_named(family).face(bold)));
  cairo_set_font_size(cr, size);
}

void show_cp437(cairo_t* cr, double x, double y, const std::string& cp437) {
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, console::cp437::to_utf8(cp437).c_str());
}

bool draw_box_character(cairo_t* cr, unsigned char c, double x, double y, double width, double height) {
  const std::optional<BoxShape> shape = box_character_shape(c, x, y, width, height);
  if (!shape) return false;
  cairo_save(cr);
  if (!shape->areas.empty()) {
    cairo_set_source_rgba(cr, 0, 0, 0, shape->opacity);
    for (const auto& [left, top, w, h] : shape->areas) cairo_rectangle(cr, left, top, w, h);
    cairo_fill(cr);
  }
  if (!shape->strokes.empty()) {
    cairo_set_line_width(cr, shape->line_width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    for (const auto& [x0, y0, x1, y1] : shape->strokes) {
      cairo_move_to(cr, x0, y0);
      cairo_line_to(cr, x1, y1);
    }
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  return true;
}

cairo_status_t append_to_string(void* out, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* vector_surface(Format format, double width, double height, std::string& out) {
  cairo_surface_t* surface = format == Format::pdf
                                 ? cairo_pdf_surface_create_for_stream(append_to_string, &out, width, height)
                                 : cairo_svg_surface_create_for_stream(append_to_string, &out, width, height);
  check_cairo(cairo_surface_status(surface), "cannot make the picture");
  if (format == Format::svg) cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PT);
  return surface;
}

cairo_surface_t* image_surface(int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  check_cairo(cairo_surface_status(surface), "cannot make the picture");
  return surface;
}

void check_cairo(cairo_status_t status, const char* what) {
  if (status != CAIRO_STATUS_SUCCESS) fail(std::string(what) + ": " + cairo_status_to_string(status));
}

void finish_surface(cairo_surface_t* surface, const char* what) {
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  check_cairo(status, what);
}

namespace {

// Boxes, lines and text on flat colours deflate best unfiltered (Sub, Up and libpng's adaptive
// choice come out a fifth larger at every level). Deflating is most of a picture's time, and
// zlib's fast levels (1 to 3) take half as long as its lazy ones (4 to 9): the sample family's
// pedigree of 4 generations (1041 x 627 pixels) is 92.7 KB at level 3 in 6 ms, 87.3 KB at
// level 6 in 13 ms, 83.1 KB at level 9 in 65 ms; of 8 generations (2076 x 1167) 152 KB in
// 18 ms, 124 KB in 40 ms and 121 KB in 87 ms. Level 3 is the smallest of the fast ones.
constexpr int kPngCompression = 3;
constexpr int kPngFilters = PNG_FILTER_NONE;

struct PngWriter {
  std::string* out;
  std::string error;
};

void png_error_function(png_structp png, png_const_charp message) {
  static_cast<PngWriter*>(png_get_error_ptr(png))->error = message;
  png_longjmp(png, 1);
}

void png_warning_function(png_structp, png_const_charp) {}

void png_append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<PngWriter*>(png_get_io_ptr(png))->out->append(reinterpret_cast<const char*>(data), length);
}

void png_flush_nothing(png_structp) {}

// libpng's own way of failing is a long jump back here; nothing of C++ lives between.
bool write_png_rows(png_structp png, png_infop info, cairo_surface_t* surface) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* pixels = cairo_image_surface_get_data(surface);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The pixel density, so that a reader prints the picture at its size in points.
  const auto per_metre = static_cast<png_uint_32>(kPixelsPerPoint * 72 / 0.0254 + 0.5);
  png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
  png_set_compression_level(png, kPngCompression);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, kPngFilters);
  png_write_info(png, info);
  // Cairo keeps a pixel as one 32-bit word, x R G B from its high byte down.
  if constexpr (std::endian::native == std::endian::little) {
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
  } else {
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
  }
  for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<std::ptrdiff_t>(y) * stride);
  png_write_end(png, info);
  return true;
}

}  // namespace

void write_png(cairo_surface_t* surface, std::string& out) {
  cairo_surface_flush(surface);
  PngWriter writer{&out, {}};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer, png_error_function, png_warning_function);
  if (png == nullptr) fail("cannot write the PNG picture: out of memory");
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &writer, png_append, png_flush_nothing);
  const bool written = info != nullptr && write_png_rows(png, info, surface);
  png_destroy_write_struct(&png, &info);
  if (!written) fail("cannot write the PNG picture: " + (writer.error.empty() ? std::string("out of memory") : writer.error));
}

void finish_picture(cairo_t* cr, cairo_surface_t* surface, std::string* png, const char* drawing, const char* writing) {
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  if (drawn != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    check_cairo(drawn, drawing);
  }
  if (png == nullptr) {
    finish_surface(surface, writing);
    return;
  }
  try {
    write_png(surface, *png);
  } catch (...) {
    cairo_surface_destroy(surface);
    throw;
  }
  cairo_surface_destroy(surface);
}

}  // namespace drawing
