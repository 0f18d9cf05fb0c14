// Chart pages: the charts program's own lines, converted from code page 437 and escaped.
#include "site/chart_pages.h"

#include "charts/database/person_table.h"
#include "console/cp437.h"
#include "site/page.h"
#include "site/text.h"

namespace site {
namespace {

struct ChartKindText {
  charts::ChartKind kind;
  const char* file;    // the file name's ending
  const char* title;   // the chart's name in a heading
};

constexpr ChartKindText kPersonCharts[] = {
    {charts::ChartKind::pedigree, "pedigree", "Pedigree chart"},
    {charts::ChartKind::ancestors, "ancestors", "Ancestors chart"},
    {charts::ChartKind::descendants, "descendants", "Descendants chart"},
};

std::string chart_html(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += escape_html(console::cp437::to_utf8(line));
    text += '\n';
  }
  return text;
}

ChartPage make_page(const Individual& individual, const std::string& site_title_html,
                    const charts::ChartRequest& request, const std::string& path, const std::string& title_html) {
  const charts::ChartLines chart = charts::chart_lines(request);
  const std::string root = "../";
  std::string html = page_start(title_html, site_title_html, root);
  html += "<h1>" + title_html + "</h1>\n";
  html += "<p><a href=\"" + root + person_page_path(individual.number) + "\">Back to the page of " +
          name_html(individual) + "</a></p>\n";
  for (const std::string& message : chart.messages) html += "<p class=\"message\">" + html_text(message) + "</p>\n";
  html += "<pre class=\"chart\" tabindex=\"0\" aria-label=\"" + title_html + ", as the charts program writes it\">";
  html += chart_html(chart.lines);
  html += "</pre>\n" + page_end();
  return ChartPage{ChartLink{path, title_html}, std::move(html)};
}

}  // namespace

charts::ChartRequest site_chart_request(charts::ChartKind kind, int person) {
  charts::ChartRequest request;
  request.kind = kind;
  request.person = person;
  request.dates = true;
  return request;
}

std::vector<ChartPage> chart_pages(const Family& family, const Individual& individual, const std::string& site_title_html) {
  std::vector<ChartPage> pages;
  const std::string number = std::to_string(individual.number);
  const std::string name = name_html(individual);
  for (const ChartKindText& kind : kPersonCharts)
    pages.push_back(make_page(individual, site_title_html, site_chart_request(kind.kind, individual.number),
                              "charts/" + number + "-" + kind.file + ".html", std::string(kind.title) + " of " + name));
  // A family group sheet shows the couple of one record: one sheet for each marriage record.
  for (const int record : individual.records) {
    const int spouse = family.individual_of(charts::person(record).spouse);
    std::string title = "Family group sheet of " + name;
    if (spouse != 0) title += " and " + name_html(family.individual(spouse));
    pages.push_back(make_page(individual, site_title_html,
                              site_chart_request(charts::ChartKind::family, record),
                              "charts/" + std::to_string(record) + "-family.html", title));
  }
  return pages;
}

}  // namespace site
