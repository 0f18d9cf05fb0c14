// The whole site: the family read once, the pages that need the chart code made one after the
// other, then the person pages with their drawn pedigrees, made side by side.
#include "site/site.h"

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

// A person's pages as far as the chart code makes them; the rest needs no program state.
struct PendingPerson {
  int number = 0;
  PersonExtras extras;  // all but the pedigree's SVG
  std::vector<ChartPage> charts;
};

// The pedigree is drawn where its page is written, by one of the writers side by side: the
// chart code it runs changes only that writer's copy of the program state.
void write_person_page(SiteFolder& folder, const Family& family, const SiteRequest& request, const std::string& title_html,
                       PendingPerson& person) {
  for (const ChartPage& chart : person.charts) folder.write(chart.link.path, chart.html);
  const Individual& individual = family.individual(person.number);
  person.extras.pedigree_svg = pedigree_svg_element(request.pedigree_svg(person.number, kPedigreeGenerations, true, false),
                                                    name_html(individual));
  folder.write(person_page_path(person.number), person_page(family, individual, title_html, person.extras));
}

}  // namespace

SiteSummary write_site(const SiteRequest& request) {
  SiteFolder folder(request.output, request.force, request.protected_folders);
  const Family family = read_family();
  const std::string title_html = escape_html(request.title.empty() ? kDefaultTitle : request.title);

  folder.write("style.css", kStylesheet);
  folder.write("search.js", kSearchScript);
  folder.write("search-index.js", search_index(family));
  folder.write("index.html", index_page(family, title_html));
  folder.make_folder("persons");
  folder.make_folder("charts");
  std::vector<PendingPerson> pending;
  pending.reserve(family.individuals.size());
  for (const int number : family.individuals) {
    SiteFolder::stop_if_ended();
    PendingPerson person;
    person.number = number;
    person.charts = chart_pages(family, family.individual(number), title_html);
    for (const ChartPage& chart : person.charts) person.extras.charts.push_back(chart.link);
    pending.push_back(std::move(person));
  }
  write_side_by_side(folder, pending.size(), [&](std::size_t i) {
    write_person_page(folder, family, request, title_html, pending[i]);
    pending[i] = PendingPerson{};
  });
  folder.finish();
  return SiteSummary{static_cast<int>(family.individuals.size()), folder.files(), folder.bytes()};
}

}  // namespace site
