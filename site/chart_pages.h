// The text charts of a person as pages of their own: pedigree, ancestors and descendants of
// the individual, and the family group sheet of each of its marriage records, each exactly
// the lines the charts program writes to the Diskette-File, in UTF-8, with every name of a
// person a link to that person's page. A chart that would show nobody but the person has no
// page: no ancestors without a parent recorded, no descendants without a child, no family
// group sheet of a record with neither spouse nor child; a couple has one sheet.
#pragma once
#include <string>
#include <vector>

#include "charts/charts/chart_run.h"
#include "site/family.h"
#include "site/person_page.h"

namespace site {

struct ChartPage {
  ChartLink link;     // the page's path and what a link to it says
  std::string html;   // the whole page; empty for a page another individual's pages make
};

// How deep the charts of the site go: the text pedigree, the ancestors chart, the descendants
// chart and the drawn pedigree, each within its chart's own bound.
struct ChartDepths {
  int pedigree = 4;
  int ancestors = 11;
  int descendants = 99;  // the most GENERATIONS takes: every line of descent to its end, within the chart's bound
  int drawing = 5;
};
// The depths with every chart at `generations`, where it is given (above 0).
ChartDepths chart_depths(int generations);

// The chart settings of the site: the program's start values, with DATES YES.
charts::ChartRequest site_chart_request(charts::ChartKind kind, int person, int generations);

// The chart pages of one individual; runs the charts on the open data base.
std::vector<ChartPage> chart_pages(const Family& family, const Individual& individual, const std::string& site_title_html,
                                   const ChartDepths& depths);

// Chart lines as the text of a <pre>: escaped UTF-8, each marked name a link (from a page one
// folder below the top) to the page of its person where that person has one.
std::string chart_html(const Family& family, const charts::ChartLines& chart);

}  // namespace site
