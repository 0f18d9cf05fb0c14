// A picture's geometry set on paper through cairo: the same drawing code writes SVG, PDF and
// PNG. SVG and PNG take the picture's own size; PDF puts it on pages of the paper, as large as
// reading needs: a picture that would shrink past that goes over more pages, each cut marked,
// and a page that would hold no person is left out.
#pragma once
#include <algorithm>
#include <string>

#include "drawing/drawing.h"
#include "drawing/picture.h"

namespace drawing {

std::string render_picture(const Picture& picture, const Output& output);

// The smallest sizes a PDF page sets: a name 8 points, any other text 7.
inline constexpr double kSmallestNameSize = 8;
inline constexpr double kSmallestTextSize = 7;
// The smallest a picture is drawn on a PDF page, keeping both.
inline constexpr double kSmallestPageScale =
    std::max(kSmallestNameSize / layout::kNameSize, kSmallestTextSize / layout::kDetailSize);

}  // namespace drawing
