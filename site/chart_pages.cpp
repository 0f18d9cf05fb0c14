// Chart pages: the charts program's own lines, converted from code page 437 and escaped, with
// the names the chart code marked made into links.
#include "site/chart_pages.h"

#include <algorithm>

#include "charts/charts/ancestors.h"
#include "charts/charts/pedigree.h"
#include "charts/database/person_table.h"
#include "console/markup.h"
#include "site/page.h"
#include "site/text.h"

namespace site {
namespace {

// Builds the chart pages of one individual as whole HTML texts. chart_pages decides which charts
// have something to show and gives each a path, site_chart_request turns kind, person and depth
// into a request, and make_page runs the chart and wraps its lines, which chart_html turns into
// linked text. Chart marks and marriages carry person record numbers while pages go by individual,
// so Family::individual_of translates between the two. Spouse links are read from the charts'
// shared person table, which must therefore match the Family passed in.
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

// The paths made below lie in charts/, so links to other folders first go up one level.
const std::string kRoot = "../";


// title_html and site_title_html go in as they are and must already be escaped; the chart's
// messages are plain text and are escaped here.
ChartPage make_page(const Family& family, const Individual& individual, const std::string& site_title_html,
                    const charts::ChartRequest& request, const std::string& path, const std::string& title_html) {
  const charts::ChartLines chart = charts::chart_lines(request, true);
  std::string html = page_start(title_html, site_title_html, kRoot);
  html += "<h1 id=\"chart-title\">" + title_html + "</h1>\n";
  html += "<p><a href=\"" + person_href(individual.number, kRoot) + "\">Back to the page of " +
          name_html(individual) + "</a></p>\n";
  for (const std::string& message : chart.messages) html += "<p class=\"message\">" + html_text(message) + "</p>\n";
  // The chart scrolls inside its own box on a narrow screen; the box is a named region a
  // keyboard can reach and scroll.
  html += "<div class=\"chart\" role=\"region\" aria-labelledby=\"chart-title\" tabindex=\"0\"><pre>";
  html += chart_html(family, chart);
  html += "</pre></div>\n" + page_end();
  return ChartPage{ChartLink{path, title_html}, std::move(html)};
}

bool has_children(const Individual& individual) {
  return std::any_of(individual.marriages.begin(), individual.marriages.end(),
                     [](const Marriage& m) { return !m.children.empty(); });
}

}  // namespace

ChartDepths chart_depths(int generations) {
  ChartDepths depths;
  // Zero or less keeps the defaults of ChartDepths. A given number replaces all four, cut to the
  // chart's bound except for descendants, which is passed on uncut.
  if (generations > 0) {
    depths.pedigree = std::min(generations, charts::kPedigreeGenerations);
    depths.ancestors = std::min(generations, charts::kAncestorsGenerations);
    depths.descendants = generations;
    depths.drawing = std::min(generations, charts::kPedigreeGenerations);
  }
  return depths;
}

charts::ChartRequest site_chart_request(charts::ChartKind kind, int person, int generations) {
  charts::ChartRequest request;
  request.kind = kind;
  request.person = person;
  request.generations = std::to_string(generations);
  request.dates = true;
  return request;
}

std::string chart_html(const Family& family, const charts::ChartLines& chart) {
  std::string html;
  std::vector<charts::NameMark> marks;
  for (std::size_t i = 0; i < chart.lines.size(); ++i) {
    const std::string_view line = chart.lines[i];
    std::size_t done = 0;
    if (i < chart.names.size()) {
      marks = chart.names[i];
      // The loop below copies the line from left to right and cannot step back, so the marks must
      // come in column order.
      std::sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.column < b.column; });
      for (const charts::NameMark& mark : marks) {
        const int number = family.individual_of(mark.person);
        // A mark that starts inside the link before it is skipped: after one at column 4 of length
        // 6, done is 10, and a mark at column 8 is passed over. Its text is not lost, because done
        // stays put and a later copy takes it along.
        if (mark.column < done || !has_page(family, number)) continue;
        // Columns count code page 437 bytes, so the line is cut first and converted piece by
        // piece; in UTF-8 the offsets would no longer fit.
        console::append_escaped_cp437(html, line.substr(done, mark.column - done));
        html += "<a href=\"";
        html += person_href(number, kRoot);
        html += "\">";
        console::append_escaped_cp437(html, line.substr(mark.column, mark.length));
        html += "</a>";
        done = mark.column + mark.length;
      }
    }
    // A mark may reach past the end of the line; without the min, substr would throw for a start
    // beyond it.
    console::append_escaped_cp437(html, line.substr(std::min(done, line.size())));
    html += '\n';
  }
  return html;
}

std::vector<ChartPage> chart_pages(const Family& family, const Individual& individual, const std::string& site_title_html,
                                   const ChartDepths& depths) {
  std::vector<ChartPage> pages;
  const std::string number = std::to_string(individual.number);
  const std::string name = name_html(individual);
  const bool has_parents = individual.father != 0 || individual.mother != 0;
  for (const ChartKindText& kind : kPersonCharts) {
    if (kind.kind != charts::ChartKind::descendants && !has_parents) continue;
    if (kind.kind == charts::ChartKind::descendants && !has_children(individual)) continue;
    const int generations = kind.kind == charts::ChartKind::pedigree    ? depths.pedigree
                            : kind.kind == charts::ChartKind::ancestors ? depths.ancestors
                                                                        : depths.descendants;
    pages.push_back(make_page(family, individual, site_title_html, site_chart_request(kind.kind, individual.number, generations),
                              "charts/" + number + "-" + kind.file + ".html", std::string(kind.title) + " of " + name));
  }
  // A family group sheet shows the couple of one record; a couple whose records name each
  // other has one sheet, the one of the lower record number, which both their pages link to.
  for (const Marriage& marriage : individual.marriages) {
    // Record 0 marks a group of children without a marriage record, so there is no record to draw
    // a sheet from.
    if (marriage.record == 0) continue;
    const int spouse_record = charts::person(marriage.record).spouse;
    const bool mutual = spouse_record != 0 && charts::person(spouse_record).spouse == marriage.record &&
                        family.individual_of(spouse_record) == marriage.spouse;
    // If records 12 and 15 name each other, both get sheet 12: record 12 makes the page and record
    // 15 adds only a link to charts/12-family.html. If 15 names 12 but 12 names someone else, 15
    // keeps a sheet of its own.
    const int sheet = mutual ? std::min(marriage.record, spouse_record) : marriage.record;
    std::string title = "Family group sheet of " + name;
    if (marriage.spouse != 0) title += " and " + name_html(family.individual(marriage.spouse));
    const std::string path = "charts/" + std::to_string(sheet) + "-family.html";
    if (sheet != marriage.record) {
      pages.push_back(ChartPage{ChartLink{path, title}, ""});
      continue;
    }
    pages.push_back(make_page(family, individual, site_title_html, site_chart_request(charts::ChartKind::family, sheet, 4),
                              path, title));
  }
  return pages;
}

}  // namespace site
