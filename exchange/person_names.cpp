// The surname found by the slashes, the identities, the comma or the last word.
#include "exchange/person_names.h"

namespace exchange {
namespace {

// Only blanks are cut, not tabs. Text of nothing but blanks gives "", so the last line can count
// on finding a character from both ends.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The blanks (and tabs) of a piece closed up to single blanks, none at either end.
std::string closed_up(std::string_view piece) {
  std::string out;
  for (const char c : piece) {
    const bool blank = c == ' ' || c == '\t';
    // A blank is dropped at the start or after another one; the single blank that may remain at
    // the end goes after the loop.
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// An empty piece adds no blank, and a piece that begins with a comma is attached directly.
void join(std::string& text, const std::string& piece) {
  if (piece.empty()) return;
  if (!text.empty() && piece.front() != ',') text += ' ';
  text += piece;
}

// "Sjöberg /," reads as "Sjöberg,": no blank before a comma; the surname's place moves with it.
void no_blank_before_comma(PersonName& name) {
  for (std::size_t i = name.text.find(" ,"); i != std::string::npos; i = name.text.find(" ,", i)) {
    name.text.erase(i, 1);
    // In "Anders Berg , Jr" with the surname "Berg , Jr" (start 7, length 9) the blank at 11 lies
    // inside the surname, so the length becomes 8; a blank before the surname moves its start
    // instead.
    if (name.surname_length > 0 && i < name.surname_start) --name.surname_start;
    else if (name.surname_length > 0 && i < name.surname_start + name.surname_length) --name.surname_length;
  }
}

}  // namespace

GedcomName gedcom_name(const std::string& name, std::size_t surname_start, std::size_t surname_length) {
  GedcomName result;
  const std::string text = trimmed(name);
  if (text.empty()) return result;
  // A slash would be read as the surname's mark; the standard gives it no escape.
  std::string clean = name.substr(0, name.find_last_not_of(' ') + 1);
  // One byte replaces one byte, and leading blanks are still in place, so surname_start still
  // fits.
  for (char& c : clean)
    if (c == '/') c = '-';
  // A place that runs past the text is ignored, and the comma or the last word decides.
  if (surname_length > 0 && surname_start + surname_length <= clean.size()) {
    result.surname = clean.substr(surname_start, surname_length);
    result.given = trimmed(clean.substr(0, surname_start));
    std::string after = trimmed(clean.substr(surname_start + surname_length));
    if (after.starts_with(',')) after = trimmed(after.substr(1));
    if (!after.empty()) result.given = trimmed(result.given + " " + after);
    // Built from the untrimmed pieces, so that only the slashes are added to the spacing.
    result.value = clean.substr(0, surname_start) + "/" + result.surname + "/" + clean.substr(surname_start + surname_length);
    return result;
  }
  clean = text;
  for (char& c : clean)
    if (c == '/') c = '-';
  // The first comma decides: "Berg, Anna, Dr" gives surname "Berg", given "Anna, Dr" and value
  // "/Berg/, Anna, Dr".
  if (const auto comma = clean.find(','); comma != std::string::npos) {
    result.surname = trimmed(clean.substr(0, comma));
    result.given = trimmed(clean.substr(comma + 1));
    result.value = "/" + clean.substr(0, comma) + "/" + clean.substr(comma);
    return result;
  }
  // The text is trimmed, so a word always follows this blank.
  const auto space = clean.rfind(' ');
  if (space == std::string::npos) {
    result.surname = clean;
    result.value = "/" + clean + "/";
    return result;
  }
  result.given = trimmed(clean.substr(0, space));
  result.surname = clean.substr(space + 1);
  result.value = clean.substr(0, space + 1) + "/" + result.surname + "/";
  return result;
}

std::string surname_of(const std::string& name, int surname_start, int surname_length) {
  const std::size_t start = surname_start > 0 ? static_cast<std::size_t>(surname_start - 1) : 0;
  const std::size_t length = surname_length > 0 ? static_cast<std::size_t>(surname_length) : 0;
  // "Lewis Anderson Garner von" with 16 and 6 becomes offset 15, length 6: "Garner". A place past
  // the end is passed as length 0.
  return gedcom_name(name, start, start + length <= name.size() ? length : 0).surname;
}

PersonName joined_name(std::string_view before, std::string_view surname, std::string_view after) {
  PersonName name;
  join(name.text, closed_up(before));
  const std::string kept = closed_up(surname);
  join(name.text, kept);
  if (!kept.empty()) {
    // Counted back from the end because join may have put a blank first: "Henry William" and
    // "Windsor" make 21 characters, so the start is 14.
    name.surname_start = name.text.size() - kept.size();
    name.surname_length = kept.size();
  }
  join(name.text, closed_up(after));
  no_blank_before_comma(name);
  return name;
}

PersonName person_name(std::string_view value) {
  const std::size_t open = value.find('/');
  if (open == std::string_view::npos) return joined_name(value, "", "");
  std::size_t close = value.find('/', open + 1);
  // Without a closing slash the surname runs to the end: "Anders /Berg" gives "Berg".
  if (close == std::string_view::npos) close = value.size();
  // Any slash after the surname's two is no mark of anything: it goes.
  std::string rest;
  // With no closing slash, close + 1 would lie past the end and substr would throw.
  if (close < value.size())
    for (const char c : value.substr(close + 1))
      if (c != '/') rest += c;
  return joined_name(value.substr(0, open), value.substr(open + 1, close - open - 1), rest);
}

}  // namespace exchange
