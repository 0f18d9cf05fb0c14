// What every page of the site shares: the document head with the one stylesheet, the site's
// navigation and footer, and the links to person pages. File names come from person numbers.
#pragma once
#include <string>

#include "site/family.h"

namespace site {

inline constexpr const char* kGenerator = "kinroll site";

// The page of individual n, relative to the site's top folder: "persons/15.html".
std::string person_page_path(int number);
// The address of individual n's page in a page of the top folder (root "") or of a folder
// below it (root "../"), whose addresses start from persons/ (page_start's <base>).
std::string person_href(int number, const std::string& root);

// "<!DOCTYPE html>..." up to and including the opening <main>. `title_html` is the page's
// own title (escaped), `site_title_html` the site's; `root` leads from the page to the top
// folder ("" or "../"); a page below the top takes its addresses from persons/, which lies
// beside its own folder, so that the many person links are short. `head_extra` is added to
// the head (the generator and the scripts of the index page).
std::string page_start(const std::string& title_html, const std::string& site_title_html, const std::string& root,
                       const std::string& head_extra = "");
// The closing </main>, the footer and the end of the document.
std::string page_end();

// The name as the site shows it (UTF-8); a nameless record shows as "Person 12 (no name)".
std::string name_text(const Individual& individual);
// name_text escaped for a page.
std::string name_html(const Individual& individual);
// " (1776–1840)" from the years of the birth and death dates, "" when neither is recorded.
std::string life_years(const Individual& individual);
// True for an individual (not 0) that has a page of its own.
bool has_page(const Family& family, int number);
// A link to the individual's page whose text is the name; for 0, "not recorded".
std::string person_link(const Family& family, int number, const std::string& root);

}  // namespace site
