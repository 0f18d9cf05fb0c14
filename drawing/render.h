// A picture's geometry set on paper through cairo: the same drawing code writes SVG, PDF and
// PNG. SVG and PNG take the picture's own size; PDF puts it on pages of the paper size, and a
// picture that would have to shrink past reading is split over pages with each cut marked.
#pragma once
#include <string>

#include "drawing/drawing.h"
#include "drawing/picture.h"

namespace drawing {

std::string render_picture(const Picture& picture, Format format, Paper paper);

// The page size in points, portrait.
struct PageSize {
  double width;
  double height;
};
PageSize page_size(Paper paper);

// The smallest a picture is drawn on a PDF page before it is split over pages instead.
inline constexpr double kSmallestPageScale = 0.6;

}  // namespace drawing
