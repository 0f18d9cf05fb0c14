// What a box says of a person: the name as the person table keeps it, with --ids the ID
// suffix the text charts use, with --dates a birth and a death line with their places.
#pragma once
#include <string>
#include <vector>

namespace drawing {

struct PersonText {
  bool dates = false;
  bool ids = false;

  // "  (ID=n)" as the text charts write it, when IDs are on; empty otherwise.
  std::string id_suffix(int person) const { return ids ? "  (ID=" + std::to_string(person) + ")" : std::string(); }
};

// Code page 437 lines; the first is the name line.
std::vector<std::string> person_lines(int person, const PersonText& text);
// "m. DATE PLACE" of a marriage record, empty when neither is recorded.
std::string marriage_line(int marriage_record);

}  // namespace drawing
