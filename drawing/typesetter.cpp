#include "drawing/typesetter.h"

#include <cairo.h>

#include "console/console.h"
#include "drawing/failure.h"
#include "console/cp437.h"
#include "drawing/picture.h"

namespace drawing {

struct Typesetter::Cairo {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
};

void set_font(cairo_t* cr, const std::string& family, double size, bool bold) {
  cairo_select_font_face(cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

void show_cp437(cairo_t* cr, double x, double y, const std::string& cp437) {
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, console::cp437::to_utf8(cp437).c_str());
}

Typesetter::Typesetter(FontStyle style) : family_(font_family(style)), cairo_(std::make_unique<Cairo>()) {
  cairo_->surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_->cr = cairo_create(cairo_->surface);
  if (cairo_status(cairo_->cr) != CAIRO_STATUS_SUCCESS)
    fail(std::string("cannot measure text: ") + cairo_status_to_string(cairo_status(cairo_->cr)));
  use_unhinted_metrics(cairo_->cr);
}

void use_unhinted_metrics(cairo_t* cr) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

Typesetter::~Typesetter() {
  cairo_destroy(cairo_->cr);
  cairo_surface_destroy(cairo_->surface);
}

double Typesetter::width(const std::string& cp437, double size, bool bold) const {
  set_font(cairo_->cr, family_, size, bold);
  cairo_text_extents_t extents;
  const std::string utf8 = console::cp437::to_utf8(cp437);
  cairo_text_extents(cairo_->cr, utf8.c_str(), &extents);
  return extents.x_advance;
}

double box_height(std::size_t lines) {
  const double extra = lines > 1 ? static_cast<double>(lines - 1) * layout::kDetailLine : 0;
  return 2 * layout::kPadding + layout::kNameLine + extra;
}

}  // namespace drawing
