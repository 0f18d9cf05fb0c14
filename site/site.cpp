// The whole site: the family read once, then every page made and written in turn.
#include "site/site.h"

#include "site/assets.h"
#include "site/chart_pages.h"
#include "site/family.h"
#include "site/index_page.h"
#include "site/page.h"
#include "site/person_page.h"
#include "site/site_folder.h"
#include "site/text.h"

namespace site {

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
  for (const int number : family.individuals) {
    const Individual& individual = family.individual(number);
    PersonExtras extras;
    for (ChartPage& chart : chart_pages(family, individual, title_html)) {
      folder.write(chart.link.path, chart.html);
      extras.charts.push_back(std::move(chart.link));
    }
    folder.write(person_page_path(number), person_page(family, individual, title_html, extras));
  }
  folder.finish();
  return SiteSummary{static_cast<int>(family.individuals.size()), folder.files(), folder.bytes()};
}

}  // namespace site
