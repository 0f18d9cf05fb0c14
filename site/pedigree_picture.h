// The drawn pedigree of a person page (four generations, with dates), made ready to stand
// inside the page and named for those who cannot see it.
#pragma once
#include <string>

namespace site {

// The generations a person page's pedigree shows.
inline constexpr int kPedigreeGenerations = 4;

// The pedigree's <svg> element named for the page of `name_html`.
std::string pedigree_svg_element(const std::string& svg, const std::string& name_html);

// The <svg> element `svg` as a group of links named `label_html` (escaped) for those who
// cannot see it: its boxes are the links, so it is no single image.
std::string inline_svg(const std::string& svg, const std::string& label_html);

}  // namespace site
