// The page of one individual: name, sex, birth and death with places, parents, each marriage
// with spouse, date, place and its children, brothers and sisters, the note pad, the drawn
// pedigree and the links to the person's text charts.
#pragma once
#include <string>
#include <vector>

#include "site/family.h"

namespace site {

struct ChartLink {
  std::string path;       // relative to the site's top folder
  std::string text_html;  // what the link says, escaped
};

struct PersonExtras {
  std::string pedigree_svg;  // an <svg> element ready to stand in the page, or empty
  std::vector<ChartLink> charts;
};

std::string person_page(const Family& family, const Individual& individual, const std::string& site_title_html,
                        const PersonExtras& extras);

}  // namespace site
