// The front page with its surname index, and the index of names the search reads.
#include "site/index_page.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "site/page.h"
#include "site/text.h"

namespace site {
namespace {

// Capital letters of code page 437 for its small letters that have one.
unsigned char capital(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  switch (c) {
    case 0x81: return 0x9A;  // ü
    case 0x82: return 0x90;  // é
    case 0x84: return 0x8E;  // ä
    case 0x86: return 0x8F;  // å
    case 0x87: return 0x80;  // ç
    case 0x91: return 0x92;  // æ
    case 0x94: return 0x99;  // ö
    case 0xA4: return 0xA5;  // ñ
    default: return c;
  }
}

bool is_letter(unsigned char c) {
  if (std::isalpha(c)) return true;
  // The letters of code page 437: 128-154, 160-165, and the Greek letters 224-235 are not
  // used in names, so only the Latin ones count.
  return (c >= 0x80 && c <= 0x9A) || (c >= 0xA0 && c <= 0xA5);
}

// Sorting key: the letters in capitals without accents (the search form's letters), so that
// "de Vries" and "De Vries", "Béranger" and "Berg" stand where a reader looks for them; the
// capitals with their accents decide between names that are otherwise alike.
std::string sort_key(const std::string& text) {
  std::string key = console::cp437::search_form(text), accented;
  for (char& c : key) c = static_cast<char>(capital(static_cast<unsigned char>(c)));
  for (const char c : text) accented += static_cast<char>(capital(static_cast<unsigned char>(c)));
  return key + '\x01' + accented;
}

struct Entry {
  std::string key;
  int number;
};

struct Letter {
  std::string letter;  // UTF-8, "" for names not beginning with a letter
  std::map<std::string, std::pair<std::string, std::vector<Entry>>> surnames;  // key -> (shown, persons)
};

// "letter-A" to "letter-Z"; the letters after Z and the names without one by their place.
std::string letter_id(std::size_t index) {
  if (index < 26) return std::string("letter-") + static_cast<char>('A' + index);
  return "letter-" + std::to_string(index + 1);
}

std::string count_text(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string surname_of(const std::string& name) {
  std::size_t end = name.size();
  while (end > 0 && name[end - 1] == ' ') --end;
  std::size_t start = end;
  while (start > 0 && name[start - 1] != ' ') --start;
  return name.substr(start, end - start);
}

std::string index_letter(const std::string& surname) {
  if (surname.empty()) return "";
  const unsigned char first = static_cast<unsigned char>(surname[0]);
  if (!is_letter(first)) return "";
  return console::cp437::to_utf8(std::string(1, static_cast<char>(capital(first))));
}

std::string index_page(const Family& family, const std::string& site_title_html) {
  // A to Z first, then the other letters in code page order, then the rest.
  std::vector<Letter> letters;
  for (char c = 'A'; c <= 'Z'; ++c) letters.push_back(Letter{std::string(1, c), {}});
  std::map<unsigned char, Letter> others;
  Letter rest{"", {}};
  for (const int number : family.individuals) {
    if (!has_page(family, number)) continue;
    const Individual& individual = family.individual(number);
    const std::string surname = surname_of(individual.name);
    const std::string key = sort_key(surname);
    Letter* letter = &rest;
    if (!surname.empty() && is_letter(static_cast<unsigned char>(surname[0]))) {
      const unsigned char first = capital(static_cast<unsigned char>(surname[0]));
      if (first >= 'A' && first <= 'Z') {
        letter = &letters[static_cast<std::size_t>(first - 'A')];
      } else {
        auto [it, added] = others.try_emplace(first, Letter{index_letter(surname), {}});
        letter = &it->second;
      }
    }
    auto& [shown, persons] = letter->surnames[key];
    if (shown.empty()) shown = surname;
    persons.push_back(Entry{sort_key(individual.name), number});
  }
  for (auto& [byte, letter] : others) letters.push_back(std::move(letter));
  if (!rest.surnames.empty()) letters.push_back(std::move(rest));

  // The generator names the folder as a site this program wrote.
  const std::string scripts = std::string("<meta name=\"generator\" content=\"") + kGenerator + "\">\n<script src=\"search-index.js\" defer></script>\n<script src=\"search.js\" defer></script>\n";
  std::string page = page_start("Index of names", site_title_html, "", scripts);
  page += "<h1>" + site_title_html + "</h1>\n";
  const int shown = static_cast<int>(std::count_if(family.individuals.begin(), family.individuals.end(),
                                                   [&family](int n) { return has_page(family, n); }));
  page += "<p class=\"summary\">" + count_text(shown, "person", "persons") +
          " in " + count_text(family.generations, "generation", "generations") + ".</p>\n";
  page += "<section id=\"search\" hidden>\n<h2>Search</h2>\n<form role=\"search\" action=\"#\">\n"
          "<label for=\"search-text\">Name or part of a name</label>\n"
          "<input id=\"search-text\" type=\"search\" autocomplete=\"off\" spellcheck=\"false\">\n"
          "<button type=\"submit\">Open the first person found</button>\n</form>\n"
          "<p id=\"search-status\" role=\"status\" aria-live=\"polite\"></p>\n<ul id=\"search-results\"></ul>\n"
          "</section>\n";
  page += "<section id=\"names\">\n<h2>Names by surname</h2>\n<nav aria-label=\"Surnames by first letter\">\n"
          "<ul class=\"letters\">\n";
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const std::string shown = letters[i].letter.empty() ? "Other" : escape_html(letters[i].letter);
    if (letters[i].surnames.empty())
      page += "<li><span class=\"empty\">" + shown + "</span></li>\n";
    else
      page += "<li><a href=\"#" + letter_id(i) + "\">" + shown + "</a></li>\n";
  }
  page += "</ul>\n</nav>\n";
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (letters[i].surnames.empty()) continue;
    const std::string shown = letters[i].letter.empty() ? "Other names" : escape_html(letters[i].letter);
    page += "<section id=\"" + letter_id(i) + "\" class=\"letter\">\n<h3>" + shown + "</h3>\n";
    for (auto& [key, surname] : letters[i].surnames) {
      auto& [shown_surname, persons] = surname;
      std::sort(persons.begin(), persons.end(),
                [](const Entry& a, const Entry& b) { return std::tie(a.key, a.number) < std::tie(b.key, b.number); });
      page += "<h4>" + (shown_surname.empty() ? std::string("No name recorded") : html_text(shown_surname)) + "</h4>\n<ul>\n";
      for (const Entry& entry : persons)
        page += "<li>" + person_link(family, entry.number, "") + life_years(family.individual(entry.number)) + "</li>\n";
      page += "</ul>\n";
    }
    page += "</section>\n";
  }
  page += "</section>\n";
  return page + page_end();
}

std::string search_index(const Family& family) {
  nlohmann::json entries = nlohmann::json::array();
  for (const int number : family.individuals) {
    if (!has_page(family, number)) continue;
    const Individual& individual = family.individual(number);
    std::string years = life_years(individual);
    if (!years.empty()) years = years.substr(2, years.size() - 3);
    entries.push_back({{"n", number}, {"name", field_utf8(individual.name)}, {"years", years}});
  }
  // ASCII only, so the file reads the same whatever encoding a web server announces for it.
  return "// The names of the site for its search: generated by kinroll site.\n"
         "window.kinrollNames = " + entries.dump(-1, ' ', true) + ";\n";
}

}  // namespace site
