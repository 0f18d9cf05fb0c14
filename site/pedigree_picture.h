// The drawn pedigree of a person page (four generations, with dates), made ready to stand
// inside the page and named for those who cannot see it.
#pragma once
#include <string>

namespace site {

// The generations a person page's pedigree shows.
inline constexpr int kPedigreeGenerations = 4;

// The pedigree's SVG document as an <svg> element for the page of `name_html`.
std::string pedigree_svg_element(const std::string& svg, const std::string& name_html);

// The <svg> element of `svg` (an SVG document) without what comes before it, with
// role="img", the aria-label `label_html` (escaped) and a <title> of the same text.
std::string inline_svg(const std::string& svg, const std::string& label_html);

}  // namespace site
