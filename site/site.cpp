// The whole site: the family read once, the front page and the search's index, then each
// individual's chart pages and person page with its drawn pedigree, made side by side.
#include "site/site.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "site/assets.h"
#include "site/chart_pages.h"
#include "site/family.h"
#include "site/index_page.h"
#include "site/page.h"
#include "site/pedigree_picture.h"
#include "site/person_page.h"
#include "site/side_by_side.h"
#include "site/site_folder.h"
#include "site/text.h"

namespace site {
namespace {

// The generations of `number`'s ancestry that hold someone: 1 for a person without parents.
int recorded_generations(const Family& family, int number, int deepest) {
  if (number == 0 || deepest == 0) return 0;
  const Individual& individual = family.individual(number);
  return 1 + std::max(recorded_generations(family, individual.father, deepest - 1),
                      recorded_generations(family, individual.mother, deepest - 1));
}

// The pages of one individual, made by one of the writers side by side: the chart code they
// run changes only that writer's copy of the program state.
void write_person_pages(SiteFolder& folder, const Family& family, const SiteRequest& request, const ChartDepths& depths,
                        const std::string& title_html, int number) {
  const Individual& individual = family.individual(number);
  PersonExtras extras;
  for (const ChartPage& chart : chart_pages(family, individual, title_html, depths)) {
    if (!chart.html.empty()) folder.write(chart.link.path, chart.html);
    extras.charts.push_back(chart.link);
  }
  // The drawing goes as deep as someone is recorded, so that no page carries a column of
  // empty boxes; without a parent recorded it would be one box, and the page says it all.
  const int drawn = recorded_generations(family, number, depths.drawing);
  if (drawn >= 2) {
    charts::ChartRequest pedigree = site_chart_request(charts::ChartKind::pedigree, number, drawn);
    // Every box of a person with a page leads to it.
    const drawing::BoxLinks links = [&family](const drawing::Box& box) {
      const int n = family.individual_of(box.person);
      if (!has_page(family, n)) return drawing::BoxLink{};
      return drawing::BoxLink{person_href(n, "../"), name_text(family.individual(n))};
    };
    extras.pedigree_svg = pedigree_svg_element(request.drawing->tree_svg_element(pedigree, links), name_html(individual));
  }
  folder.write(person_page_path(number), person_page(family, individual, title_html, extras));
}

}  // namespace

SiteSummary write_site(const SiteRequest& request) {
  SiteFolder folder(request.output, request.force, request.protected_folders);
  // Withheld before anything is read, so that no page, picture or chart can show it.
  const std::vector<bool> living = charts::withhold_living(request.living, request.living_years, console::today());
  Family family = read_family();
  if (request.living != charts::LivingShown::show) {
    for (const int number : family.individuals) {
      Individual& individual = family.by_number[static_cast<std::size_t>(number)];
      individual.withheld = living[static_cast<std::size_t>(number)];
      individual.hidden = individual.withheld && request.living == charts::LivingShown::hide;
    }
  }
  const std::string title_html = escape_html(request.title.empty() ? kDefaultTitle : request.title);
  const ChartDepths depths = chart_depths(request.generations);

  folder.write("style.css", kStylesheet + request.drawing->picture_style() + "\n");
  folder.write("search.js", kSearchScript);
  folder.write("search-index.js", search_index(family));
  folder.write("index.html", index_page(family, title_html));
  folder.make_folder("persons");
  folder.make_folder("charts");
  std::vector<int> paged;
  for (const int number : family.individuals)
    if (has_page(family, number)) paged.push_back(number);
  // The fonts are opened and their glyphs measured once, here, before the writers start: each
  // would otherwise do it again.
  if (!paged.empty())
    request.drawing->tree_svg_element(site_chart_request(charts::ChartKind::pedigree, paged.front(), depths.drawing), {});
  write_side_by_side(folder, paged.size(), [&](std::size_t i) {
    write_person_pages(folder, family, request, depths, title_html, paged[i]);
  });
  const std::vector<std::string> kept = folder.finish();
  return SiteSummary{static_cast<int>(paged.size()), folder.files(), folder.bytes(), kept};
}

}  // namespace site
