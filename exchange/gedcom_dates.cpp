// DDMMMYYYY <-> GEDCOM dates ("4 JUL 1776", "JUL 1776", "1776"), with the qualifiers and
// ranges of GEDCOM 5.5.1 reduced to their base date on import.
#include "exchange/gedcom_dates.h"

#include <array>
#include <vector>

#include "exchange/text_encoding.h"

namespace exchange {
namespace {

// Converts both ways between GEDCOM values and fields of two characters for the day, three for the
// month and four for the year, blanks standing for an unknown day or month. gedcom_date puts text
// it cannot parse in parentheses, and kinroll_date looks for those first on the way back.
// Otherwise kinroll_date strips a calendar, a trailing phrase and a qualifier, in that order, and
// hands the remaining words to base_date, which builds a whole field or returns an empty string.
// The text as written stays beside the capitalized working copy for the messages.
constexpr std::array<std::string_view, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool is_month(std::string_view text) {
  for (const auto month : kMonths)
    if (text == month) return true;
  return false;
}

// Empty text is not a number, so std::stoi behind this test has at least one digit; callers bound
// the length as well, which rules out overflow.
bool digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Runs of blanks and tabs give no empty words, so base_date can tell a date's form by the word
// count alone.
std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  std::string word;
  for (const char c : text) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) out.push_back(word);
  return out;
}

int days_in(const std::string& month, int year) {
  static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (std::size_t m = 0; m < kMonths.size(); ++m) {
    if (kMonths[m] != month) continue;
    // February is settled here by the Gregorian rule: 29 days in 2000, 28 in 1900.
    if (m == 1) return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    return kDays[m];
  }
  return 31;
}

// [day] [month] year as a field, or "" when the words are not such a date. A dual year
// ("1472/73") keeps the later, new-style year, and an impossible day its month and year;
// `change` says so.
std::string base_date(const std::vector<std::string>& w, std::string& change) {
  if (w.empty() || w.size() > 3) return "";
  std::string year = w.back();
  if (const auto slash = year.find('/'); slash != std::string::npos && digits(year.substr(slash + 1)) &&
                                         digits(year.substr(0, slash)) && slash <= 4 && year.size() - slash - 1 <= 4) {
    const std::string old_style = year.substr(0, slash);
    const std::string tail = year.substr(slash + 1);
    // A short tail replaces the last digits of the old year: "1472/73" gives "14" + "73" = 1473.
    std::string later = tail.size() >= old_style.size() ? tail : old_style.substr(0, old_style.size() - tail.size()) + tail;
    // When the tail wraps round, the result falls before the old year and is carried up by one
    // unit of the digit before the tail: "1699/00" gives 1600, then 1700; "1709/0" gives 1700,
    // then 1710.
    if (std::stoi(later) < std::stoi(old_style)) later = std::to_string(std::stoi(later) + (tail.size() == 1 ? 10 : tail.size() == 2 ? 100 : 1000));
    change = "the dual year " + year + " is kept as " + later + ", the new-style year";
    year = later;
  }
  if (!digits(year) || year.size() > 4) return "";
  // gedcom_date reads the year at a fixed position, so "776" becomes "0776".
  year.insert(0, 4 - year.size(), '0');
  std::string month = "   ";
  std::string day = "  ";
  if (w.size() >= 2) {
    if (!is_month(w[w.size() - 2])) return "";
    month = w[w.size() - 2];
  }
  if (w.size() == 3) {
    if (!digits(w[0]) || w[0].size() > 2 || w[0] == "0" || w[0] == "00") return "";
    day = w[0].size() == 1 ? "0" + w[0] : w[0];
    // A day above 31 rejects the whole date, while one merely too high for its month loses only
    // the day: "31 APR 1850" becomes "  APR1850".
    if (std::stoi(day) > 31) return "";
    if (std::stoi(day) > days_in(month, std::stoi(year))) {
      change = month + " " + year + " has no day " + std::to_string(std::stoi(day)) + ": kept as " + month + " " + std::to_string(std::stoi(year));
      day = "  ";
    }
  }
  return day + month + year;
}

// The words of a qualified GEDCOM date, for a reader of the note pad: "ABT 1556" -> "about 1556".
std::string in_words(const std::string& text) {
  static const std::array<std::pair<std::string_view, std::string_view>, 11> kWords = {{
      {"ABT", "about"}, {"CAL", "calculated"}, {"EST", "estimated"}, {"BEF", "before"}, {"AFT", "after"},
      {"BET", "between"}, {"AND", "and"}, {"FROM", "from"}, {"TO", "to"}, {"INT", "interpreted"}, {"@#DJULIAN@", "Julian"}}};
  std::string out;
  // Words without an entry, such as months and years, pass through in their own case; "BET 1700
  // AND 1710" reads "between 1700 and 1710".
  for (const auto& word : words(text)) {
    std::string shown = word;
    for (const auto& [code, meaning] : kWords)
      if (upper(word) == code) shown = meaning;
    if (!out.empty()) out += ' ';
    out += shown;
  }
  return out;
}

}  // namespace

std::string gedcom_date(const std::string& field) {
  const std::string text = trimmed(field);
  if (text.empty()) return "";
  // Each branch that fails to match falls through to the phrase at the end, so a field of another
  // length or with a year like " 776" is still written.
  if (field.size() == 9) {
    const std::string day = field.substr(0, 2);
    const std::string month = field.substr(2, 3);
    const std::string full_year = field.substr(5, 4);
    // GEDCOM writes a year without leading zeros.
    const std::string year = digits(full_year) ? std::to_string(std::stoi(full_year)) : full_year;
    if (digits(full_year)) {
      if (month == "   " && day == "  ") return year;
      if (is_month(month)) {
        if (day == "  " || day == "00") return month + " " + year;
        if (digits(day) && std::stoi(day) >= 1 && std::stoi(day) <= 31)
          return std::to_string(std::stoi(day)) + " " + month + " " + year;
      }
    }
  }
  return "(" + text + ")";
}

ImportedDate kinroll_date(std::string_view value, bool keep_phrases) {
  ImportedDate result;
  std::string text = trimmed(value);
  if (text.empty()) return result;
  // A date phrase alone: the export's own phrases hold field text, which goes back as it was.
  if (text.front() == '(' && text.back() == ')') {
    const std::string phrase = trimmed(std::string_view(text).substr(1, text.size() - 2));
    // Counted in letters, not bytes: "Höst 1901" fills the field.
    const std::size_t letters = utf8_length(phrase);
    if (!keep_phrases) {
      result.change = "the date phrase " + text + " is not a date the data base can hold and is not kept";
      result.words = phrase;
      return result;
    }
    // The test also keeps `9 - letters`, an unsigned subtraction, from wrapping round.
    if (letters <= 9) {
      result.field = phrase + std::string(9 - letters, ' ');
      return result;
    }
    result.change = "the date phrase " + text + " is longer than a date field and is not kept";
    result.words = phrase;
    return result;
  }
  std::string upper_text = upper(text);
  if (upper_text.starts_with("@#D")) {
    // The search starts at 1 to pass the opening @. The calendar is only removed, not converted:
    // day, month and year stay as written.
    const auto end = upper_text.find('@', 1);
    if (end != std::string::npos) {
      result.change = "calendar " + upper_text.substr(0, end + 1) + " not kept";
      upper_text = trimmed(std::string_view(upper_text).substr(end + 1));
    }
  }
  // An interpreted date's phrase follows the date.
  if (const auto paren = upper_text.find('('); paren != std::string::npos) upper_text = upper_text.substr(0, paren);
  std::vector<std::string> w = words(upper_text);
  static const std::array<std::string_view, 9> qualifiers = {"ABT", "CAL", "EST", "BEF", "AFT",
                                                             "BET", "FROM", "TO", "INT"};
  if (!w.empty()) {
    for (const auto q : qualifiers) {
      if (w.front() != q) continue;
      w.erase(w.begin());
      // A range keeps its first date.
      for (std::size_t i = 0; i < w.size(); ++i)
        if (w[i] == "AND" || w[i] == "TO") w.resize(i);
      // This replaces a calendar message set above, but the quoted text still shows the calendar.
      result.change = "\"" + text + "\" kept as its base date";
      break;
    }
  }
  std::string kept_as;
  result.field = base_date(w, kept_as);
  // A failure overrides any earlier message, since nothing was kept; base_date's own remark is
  // used only when no calendar or qualifier was reported.
  if (result.field.empty()) {
    result.change = "\"" + text + "\" is not a date the data base can hold and is not kept";
  } else if (!kept_as.empty() && result.change.empty()) {
    result.change = "\"" + text + "\": " + kept_as;
  }
  if (!result.change.empty()) result.words = in_words(text);
  return result;
}

}  // namespace exchange
