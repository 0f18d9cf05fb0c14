// The frame of every page and the person links.
#include "site/page.h"

#include <cctype>

#include "site/text.h"

namespace site {
namespace {

// Takes the year from offsets 5 to 8 of the 9-character date field. A shorter field, or one with a
// blank or other non-digit in those places, gives "", which life_years reads as no year.
std::string year_of(const std::string& date_field) {
  if (date_field.size() < 9) return "";
  const std::string year = date_field.substr(5, 4);
  for (const char c : year)
    if (!std::isdigit(static_cast<unsigned char>(c))) return "";
  return year;
}

}  // namespace

std::string person_page_path(int number) { return "persons/" + std::to_string(number) + ".html"; }

// An empty root gives "persons/15.html", any other root just "15.html". The short form resolves
// only through the <base> that page_start writes, so a page must pass the same root to both.
std::string person_href(int number, const std::string& root) {
  return root.empty() ? person_page_path(number) : std::to_string(number) + ".html";
}

std::string page_start(const std::string& title_html, const std::string& site_title_html, const std::string& root,
                       const std::string& head_extra) {
  std::string page;
  page.reserve(4096);
  // The head and body tags are implied; every byte of the frame is paid for on every page.
  page += "<!DOCTYPE html>\n<html lang=\"en\">\n<meta charset=\"utf-8\">\n";
  // The base also governs the addresses written below: "../style.css" is resolved from persons/
  // and so reaches the top folder. A bare "#notes" link would lead to persons/ and not to the page
  // itself.
  if (!root.empty()) page += "<base href=\"" + root + "persons/\">\n";
  page += "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">\n";
  page += "<title>" + title_html + " \xE2\x80\x93 " + site_title_html + "</title>\n";
  page += "<link rel=\"stylesheet\" href=\"" + root + "style.css\">\n" + head_extra;
  page += "<header><a href=\"" + root + "index.html\">" + site_title_html + ": index of names</a></header>\n<main>\n";
  return page;
}

std::string page_end() {
  return "</main>\n<footer>Made with kinroll site.</footer>\n";
}

std::string name_text(const Individual& individual) {
  const std::string name = field_utf8(individual.name);
  if (!name.empty()) return name;
  return "Person " + std::to_string(individual.number) + " (no name)";
}

std::string name_html(const Individual& individual) { return escape_html(name_text(individual)); }

// One known year leaves the other side of the dash empty, as in " (1776–)". search_index cuts off
// the first two characters and the last by position, so a change of shape here must be made there
// too.
std::string life_years(const Individual& individual) {
  const std::string born = year_of(individual.birth_date), died = year_of(individual.death_date);
  if (born.empty() && died.empty()) return "";
  return " (" + born + "\xE2\x80\x93" + died + ")";
}

bool has_page(const Family& family, int number) { return number != 0 && !family.individual(number).hidden; }

std::string person_link(const Family& family, int number, const std::string& root) {
  // Tested before has_page, which is false for 0 as well and would send it on to the name lookup.
  if (number == 0) return "not recorded";
  if (!has_page(family, number)) return name_html(family.individual(number));
  return "<a href=\"" + person_href(number, root) + "\">" + name_html(family.individual(number)) + "</a>";
}

}  // namespace site
