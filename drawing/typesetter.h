// Widths of text as cairo sets it in the pictures' font, for laying boxes out to their text.
#pragma once
#include <cairo.h>

#include <memory>
#include <string>

#include "drawing/font.h"

namespace drawing {

// Text is set with unhinted metrics everywhere, so a width measured here is the width drawn
// on any surface, at any scale.
void use_unhinted_metrics(cairo_t* cr);

// Selects `family` at `size` points, bold or not, for what `cr` sets next. Measuring and
// drawing both choose the face through here, so that a measured width is the width drawn.
void set_font(cairo_t* cr, const std::string& family, double size, bool bold);
// Sets code page 437 text with its baseline starting at (x, y).
void show_cp437(cairo_t* cr, double x, double y, const std::string& cp437);

class Typesetter {
 public:
  explicit Typesetter(FontStyle style = FontStyle::proportional);
  ~Typesetter();
  Typesetter(const Typesetter&) = delete;
  Typesetter& operator=(const Typesetter&) = delete;

  // The advance width of code page 437 text at `size` points.
  double width(const std::string& cp437, double size, bool bold = false) const;
  const std::string& family() const { return family_; }

 private:
  struct Cairo;
  std::string family_;
  std::unique_ptr<Cairo> cairo_;
};

}  // namespace drawing
