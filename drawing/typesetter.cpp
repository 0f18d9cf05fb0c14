/*
 * Turns text and line counts into layout sizes: a width sums per-character advances in ems and
 * scales them by the size, a height grows only from the second line.
 */
#include "drawing/typesetter.h"

#include "drawing/picture.h"

namespace drawing {

double Typesetter::width(const std::string& cp437, double size, bool bold) const {
  const FontFace& face = font_->face(bold);
  double ems = 0;
  for (const char c : cp437) ems += face.advances[static_cast<unsigned char>(c)];
  return ems * size;
}

double box_height(std::size_t lines) {
  const double extra = lines > 1 ? static_cast<double>(lines - 1) * layout::kDetailLine : 0;
  return 2 * layout::kPadding + layout::kNameLine + extra;
}

}  // namespace drawing
