// The name rule between the data base's one name text and GEDCOM's NAME with its surname
// between slashes: where the file or the record identities say where the surname stands,
// that is the surname; otherwise a name holding a comma is "Surname, Given" and one without
// has its last word as the surname. The text itself is kept: only the slashes are added, or
// taken away.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace exchange {

struct GedcomName {
  std::string value;    // the NAME line's value: "Anders /Sjöberg/", "/Sjöberg/, Anders"
  std::string given;    // GIVN ("" when none)
  std::string surname;  // SURN ("" when none)
};

// `name` is the name text (any encoding), trailing blanks removed; `surname_length` 0 means
// the surname's place is not known, and the rule above finds it.
GedcomName gedcom_name(const std::string& name, std::size_t surname_start = 0, std::size_t surname_length = 0);

// The surname of a data base name (code page 437 or UTF-8, trailing blanks removed): the
// part `surname_start` (from 1) and `surname_length` give, as the record identities keep it
// (kinroll site files a person under it: "Lewis Anderson Garner von" under "Garner"), or,
// where they give none, the rule above (the part before a comma, else the last word).
std::string surname_of(const std::string& name, int surname_start = 0, int surname_length = 0);

struct PersonName {
  std::string text;                // "Anders Sjöberg", "Sjöberg, Anders"
  std::size_t surname_start = 0;   // where the surname between the slashes stands in text
  std::size_t surname_length = 0;  // 0 when the value has no surname between slashes
};

// The data base's name text of a NAME value: the slashes taken away, the surname kept apart
// from the given names by one blank even where the file wrote none ("Henry William/Windsor/"
// -> "Henry William Windsor"), the blanks closed up, none before a comma ("/Sjöberg/, Anders"
// -> "Sjöberg, Anders").
PersonName person_name(std::string_view value);
// The name text of its three parts, each closed up, joined by single blanks (none before a
// comma), and where the surname stands in it.
PersonName joined_name(std::string_view before, std::string_view surname, std::string_view after);
inline std::string name_text(std::string_view value) { return person_name(value).text; }

}  // namespace exchange
