// The text charts of a person as pages of their own: pedigree, ancestors and descendants of
// the individual, and the family group sheet of each of its marriage records, each exactly
// the lines the charts program writes to the Diskette-File, in UTF-8.
#pragma once
#include <string>
#include <vector>

#include "charts/charts/chart_run.h"
#include "site/family.h"
#include "site/person_page.h"

namespace site {

struct ChartPage {
  ChartLink link;     // the page's path and what a link to it says
  std::string html;   // the whole page
};

// The chart settings of the site: the program's start values, with DATES YES.
charts::ChartRequest site_chart_request(charts::ChartKind kind, int person);

// The chart pages of one individual; runs the charts on the open data base.
std::vector<ChartPage> chart_pages(const Family& family, const Individual& individual, const std::string& site_title_html);

}  // namespace site
