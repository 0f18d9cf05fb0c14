// Widths of text as the pictures set it, for laying boxes out to their text: unhinted, without
// kerning, as cairo sets text on every surface, so a width measured here is the width drawn
// at any scale, and measuring needs no cairo.
#pragma once
#include <string>

#include "drawing/font.h"

namespace drawing {

class Typesetter {
 public:
  explicit Typesetter(FontStyle style = FontStyle::proportional) : font_(&font(style)) {}

  // The advance width of code page 437 text at `size` points.
  double width(const std::string& cp437, double size, bool bold = false) const;
  const std::string& family() const { return font_->family; }

 private:
  const Font* font_;
};

}  // namespace drawing
