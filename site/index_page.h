// The site's front page: the title, the number of persons and generations, the names by
// surname under the letters A to Z, and the name search; and the search's index of names.
#pragma once
#include <string>

#include "site/family.h"

namespace site {

// index.html. The search works from search.js over search-index.js; with scripts off the
// search stays hidden and the surname index serves.
std::string index_page(const Family& family, const std::string& site_title_html);

// search-index.js: one JSON array of {"n": person number, "name": UTF-8 name, "years": ...}
// given to the page as a script, since browsers read no JSON file from a file:// folder.
std::string search_index(const Family& family);

// The surname the index files a name under: its last word (code page 437); "" for no name.
std::string surname_of(const std::string& name);
// The index letter of a surname: "A" to "Z" for letters of the Latin alphabet without marks,
// a capital of its own (UTF-8) for other letters, "" for a surname not beginning with a letter.
std::string index_letter(const std::string& surname);

}  // namespace site
