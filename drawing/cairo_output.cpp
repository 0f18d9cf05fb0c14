#include "drawing/cairo_output.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include "console/console.h"
#include "drawing/failure.h"

namespace drawing {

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
  const cairo_status_t written = cairo_surface_write_to_png_stream(surface, append_to_string, png);
  cairo_surface_destroy(surface);
  check_cairo(written, writing);
}

}  // namespace drawing
