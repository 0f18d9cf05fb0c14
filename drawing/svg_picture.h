// A picture's geometry written as SVG by hand, with its names and dates as real text: a reader
// can find, copy and hear them, and the file holds no glyph outlines. Each text is fitted with
// textLength to the width it was measured at, so that a substitute font cannot run out of its
// box; the font it was measured in is named first, a generic family after it.
#pragma once
#include <functional>
#include <string>

#include "drawing/picture.h"

namespace drawing {

// Where a box leads, in a site: the address of the person's page ("" for no link) and what
// the link is called for those who cannot see it (UTF-8).
struct BoxLink {
  std::string href;
  std::string title;
};
using BoxLinks = std::function<BoxLink(const Box& box)>;

enum class SvgKind {
  document,  // a file of its own, with its XML declaration and its stylesheet inside
  element,   // an <svg> element for an HTML page whose stylesheet holds kSvgStyle
};

// A length to a tenth of a point, and UTF-8 text escaped for XML, as every hand-written SVG
// puts them.
void append_number(std::string& out, double value);
void append_escaped(std::string& out, const std::string& utf8);

// The picture as SVG; with `links`, every box they give an address becomes a link.
std::string picture_svg(const Picture& picture, SvgKind kind, const BoxLinks& links = {});

// The look of every picture's parts, by the class names picture_svg gives them, for the
// stylesheet of a page holding SVG elements. `family` is the font the text was measured in.
std::string svg_style(const std::string& family);

}  // namespace drawing
