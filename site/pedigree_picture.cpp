// The drawn pedigree inside a person page.
#include "site/pedigree_picture.h"

namespace site {

std::string pedigree_svg_element(const std::string& svg, const std::string& name_html) {
  return inline_svg(svg, "Pedigree of " + name_html);
}

std::string inline_svg(const std::string& svg, const std::string& label_html) {
  // Anything before the tag, even a space or an XML declaration, makes the result "".
  if (svg.rfind("<svg", 0) != 0) return "";
  // Skips the four characters of "<svg", so the drawing's own attributes follow the new role and
  // label.
  std::string element = "<svg role=\"group\" aria-label=\"" + label_html + "\"" + svg.substr(4);
  while (!element.empty() && (element.back() == '\n' || element.back() == ' ')) element.pop_back();
  return element;
}

}  // namespace site
