// One individual's page. Every text from the data base goes through the escaping of text.h.
#include "site/person_page.h"

#include "console/markup.h"
#include "site/page.h"
#include "site/text.h"

namespace site {
namespace {

// Leads from persons/ to the top folder. Being non-empty, it also makes page_start write the
// <base> and person_href give bare file names, so all three depend on this one value.
const std::string kRoot = "../";

std::string sex_text(char code) {
  if (code == '1') return "Male";
  if (code == '2') return "Female";
  return "Not recorded";
}

// "4 Jul 1776 in Västerås", either part alone, or "" when neither is recorded.
std::string date_and_place(const std::string& date_field, const std::string& place_field) {
  // Joins whichever parts are present: a place alone gives "in Västerås", which still reads
  // properly after "Born" or "Married". Callers test for "" to leave out the whole line.
  const std::string date = date_html(date_field), place = html_text(place_field);
  if (place.empty()) return date;
  if (date.empty()) return "in " + place;
  return date + " in " + place;
}

// All three arguments go into the markup as they are, so a value must already be escaped, as the
// result of person_link is.
std::string fact(const std::string& term, const std::string& value, const std::string& css_class) {
  return "<dt>" + term + "</dt><dd class=\"" + css_class + "\">" + value + "</dd>\n";
}

// The list argument names both the opening and the closing tag. Marriages pass "ol" because their
// children stand in person number order; siblings take the default "ul".
std::string person_list(const Family& family, const std::vector<int>& numbers, const std::string& css_class,
                        const char* list = "ul") {
  std::string html = std::string("<") + list + " class=\"" + css_class + "\">\n";
  for (const int n : numbers)
    html += "<li>" + person_link(family, n, kRoot) + life_years(family.individual(n)) + "</li>\n";
  return html + "</" + list + ">\n";
}

// The record number chooses between a marriage and mere parenthood, the spouse number between a
// link and a fixed phrase. Record 0 with spouse 15 gives "Children with" and the link to 15;
// record 7 with spouse 0 gives "Marriage, spouse not recorded".
std::string marriage_heading(const Family& family, const Marriage& m) {
  if (m.record != 0)
    return m.spouse != 0 ? "Married to " + person_link(family, m.spouse, kRoot) : "Marriage, spouse not recorded";
  return m.spouse != 0 ? "Children with " + person_link(family, m.spouse, kRoot)
                       : "Children, other parent not recorded";
}

std::string marriages_section(const Family& family, const Individual& individual) {
  if (individual.marriages.empty()) return "";
  std::string html = "<section id=\"marriages\">\n<h2>Marriages and children</h2>\n";
  for (const Marriage& m : individual.marriages) {
    // Children whose parents share no marriage record get data-record "0", so this value need not
    // be unique on a page.
    html += "<section class=\"marriage\" data-record=\"" + std::to_string(m.record) + "\">\n";
    html += "<h3>" + marriage_heading(family, m) + "</h3>\n";
    const std::string when = date_and_place(m.date, m.place);
    if (!when.empty()) html += "<p>Married " + when + "</p>\n";
    if (m.children.empty()) {
      html += "<p>No children recorded.</p>\n";
    } else {
      html += "<h4>Children</h4>\n" + person_list(family, m.children, "children", "ol");
    }
    html += "</section>\n";
  }
  return html + "</section>\n";
}

// Written for everyone, unlike the sections that vanish when empty: a parent number of 0 passes
// through person_link and reads "not recorded".
std::string parents_section(const Family& family, const Individual& individual) {
  std::string html = "<section id=\"parents\">\n<h2>Parents</h2>\n<dl>\n";
  html += fact("Father", person_link(family, individual.father, kRoot), "father");
  html += fact("Mother", person_link(family, individual.mother, kRoot), "mother");
  return html + "</dl>\n</section>\n";
}

// Half-siblings alone are enough to bring up the section, and then its main heading is followed
// directly by theirs.
std::string siblings_section(const Family& family, const Individual& individual) {
  if (individual.siblings.empty() && individual.half_siblings.empty()) return "";
  std::string html = "<section id=\"siblings\">\n<h2>Brothers and sisters</h2>\n";
  if (!individual.siblings.empty()) html += person_list(family, individual.siblings, "siblings");
  if (!individual.half_siblings.empty())
    html += "<h3>Half-brothers and half-sisters</h3>\n" + person_list(family, individual.half_siblings, "half-siblings");
  return html + "</section>\n";
}

std::string notes_section(const Individual& individual) {
  if (individual.notes.empty()) return "";
  // The first note follows the opening tag with no newline between, since pre-wrap would show one
  // as an empty line. For the same reason the loop puts breaks only between lines, so three notes
  // get two.
  std::string html = "<section id=\"notes\">\n<h2>Note pad</h2>\n<p class=\"notes\">";
  for (std::size_t i = 0; i < individual.notes.size(); ++i) {
    // The lines keep their breaks and indents through the stylesheet's pre-wrap.
    if (i > 0) html += "\n";
    console::append_escaped_cp437(html, individual.notes[i]);
  }
  return html + "</p>\n</section>\n";
}

// The drawing is inserted as markup without escaping, so it must arrive as a finished element,
// such as inline_svg returns. An empty string drops the heading and caption along with it.
std::string pedigree_section(const Individual& individual, const std::string& svg) {
  if (svg.empty()) return "";
  return "<section id=\"pedigree\">\n<h2>Pedigree</h2>\n<figure>\n" + svg + "\n<figcaption>The ancestors of " +
         name_html(individual) + ", drawn.</figcaption>\n</figure>\n</section>\n";
}

std::string charts_section(const std::vector<ChartLink>& charts) {
  if (charts.empty()) return "";
  std::string html = "<section id=\"charts\">\n<h2>Charts</h2>\n<ul>\n";
  // A chart's path counts from the top folder, so "charts/a.html" becomes "../charts/a.html",
  // resolved from persons/. The link text is inserted as it stands and must already be escaped.
  for (const ChartLink& chart : charts) html += "<li><a href=\"" + kRoot + chart.path + "\">" + chart.text_html + "</a></li>\n";
  return html + "</ul>\n</section>\n";
}

}  // namespace

// Builds the page from top to bottom by appending. Sections with nothing to show return "", so
// they are added without a test here, and the order of the calls is the order on the page.
std::string person_page(const Family& family, const Individual& individual, const std::string& site_title_html,
                        const PersonExtras& extras) {
  const std::string name = name_html(individual);
  std::string page = page_start(name, site_title_html, kRoot);
  page += "<h1>" + name + "</h1>\n<dl class=\"facts\">\n";
  page += fact("Sex", sex_text(individual.sex), "sex");
  const std::string born = date_and_place(individual.birth_date, individual.birth_place);
  const std::string died = date_and_place(individual.death_date, individual.death_place);
  // Left out when neither date nor place is recorded, whereas sex and person number are written
  // for everyone.
  if (!born.empty()) page += fact("Born", born, "born");
  if (!died.empty()) page += fact("Died", died, "died");
  page += fact("Person number", std::to_string(individual.number), "number");
  page += "</dl>\n";
  // The flag only adds this notice. Dates, places and notes are printed from the individual
  // whatever its value, so they must already be blank when it is set.
  if (individual.withheld)
    page += "<p class=\"withheld\">This person is presumed living: details of the living (dates, places and the note "
            "pad) are withheld.</p>\n";
  page += parents_section(family, individual);
  page += marriages_section(family, individual);
  page += siblings_section(family, individual);
  page += notes_section(individual);
  page += pedigree_section(individual, extras.pedigree_svg);
  page += charts_section(extras.charts);
  return page + page_end();
}

}  // namespace site
