// The drawn pedigree inside a person page.
#include "site/pedigree_picture.h"

namespace site {

std::string pedigree_svg_element(const std::string& svg, const std::string& name_html) {
  return inline_svg(svg, "Pedigree of " + name_html);
}

std::string inline_svg(const std::string& svg, const std::string& label_html) {
  const std::size_t start = svg.find("<svg");
  if (start == std::string::npos) return "";
  const std::size_t tag_end = svg.find('>', start);
  if (tag_end == std::string::npos) return "";
  std::string element = svg.substr(start, tag_end - start);
  element += " role=\"img\" aria-label=\"" + label_html + "\">";
  element += "<title>" + label_html + "</title>";
  element.append(svg, tag_end + 1);
  while (!element.empty() && (element.back() == '\n' || element.back() == ' ')) element.pop_back();
  return element;
}

}  // namespace site
