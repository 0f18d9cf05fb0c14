// The name rule between the data base's one name text and GEDCOM's NAME with its surname
// between slashes: a name holding a comma is "Surname, Given"; otherwise its last word is
// the surname. The text itself is kept: only the slashes are added, or taken away.
#pragma once
#include <string>

namespace exchange {

struct GedcomName {
  std::string value;    // the NAME line's value: "Anders /Sjöberg/", "/Sjöberg/, Anders"
  std::string given;    // GIVN ("" when none)
  std::string surname;  // SURN ("" when none)
};

// `name` is the name text (any encoding), trailing blanks removed.
GedcomName gedcom_name(const std::string& name);

// The data base's name text of a NAME value: the slashes removed and the spaces around them
// closed up ("Anders /Sjöberg/" -> "Anders Sjöberg", "/Sjöberg/, Anders" -> "Sjöberg, Anders").
std::string name_text(const std::string& value);

}  // namespace exchange
