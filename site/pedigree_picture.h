// The drawn pedigree of a person page: the drawing code's picture of the pedigree (four
// generations, with dates) set as SVG by its cairo rendering, made ready to stand inside the
// page and named for those who cannot see it.
#pragma once
#include <string>

#include "drawing/picture.h"

namespace site {

// The pedigree's geometry; runs the chart code on the open data base, so one at a time.
drawing::Picture pedigree_geometry(int person);

// The picture as an <svg> element for a page; touches no program state, so pictures can be
// set side by side.
std::string pedigree_svg_element(const drawing::Picture& picture, const std::string& name_html);

// The <svg> element of `svg` (an SVG document) without what comes before it, with
// role="img", the aria-label `label_html` (escaped) and a <title> of the same text.
std::string inline_svg(const std::string& svg, const std::string& label_html);

}  // namespace site
