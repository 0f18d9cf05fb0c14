// DDMMMYYYY <-> GEDCOM dates ("4 JUL 1776", "JUL 1776", "1776"), with the qualifiers and
// ranges of GEDCOM 5.5.1 reduced to their base date on import.
#include "exchange/gedcom_dates.h"

#include <array>
#include <vector>

namespace exchange {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool is_month(std::string_view text) {
  for (const auto month : kMonths)
    if (text == month) return true;
  return false;
}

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

// [day] [month] year as a field, or "" when the words are not such a date. A dual year
// ("1700/01") keeps its first year and says so in `change`.
std::string base_date(const std::vector<std::string>& w, std::string& change) {
  if (w.empty() || w.size() > 3) return "";
  std::string year = w.back();
  if (const auto slash = year.find('/'); slash != std::string::npos && digits(year.substr(slash + 1))) {
    year = year.substr(0, slash);
    change = "dual year kept as " + year;
  }
  if (!digits(year) || year.size() > 4) return "";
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
    if (std::stoi(day) > 31) return "";
  }
  return day + month + year;
}

}  // namespace

std::string gedcom_date(const std::string& field) {
  const std::string text = trimmed(field);
  if (text.empty()) return "";
  if (field.size() == 9) {
    const std::string day = field.substr(0, 2);
    const std::string month = field.substr(2, 3);
    const std::string year = field.substr(5, 4);
    if (digits(year)) {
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

ImportedDate kinroll_date(std::string_view value) {
  ImportedDate result;
  std::string text = trimmed(value);
  if (text.empty()) return result;
  // A date phrase alone: the export's own phrases hold field text, which goes back as it was.
  if (text.front() == '(' && text.back() == ')') {
    const std::string phrase = trimmed(std::string_view(text).substr(1, text.size() - 2));
    if (phrase.size() <= 9) {
      result.field = phrase;
      result.field.resize(9, ' ');
      return result;
    }
    result.change = "the date phrase " + text + " is longer than a date field and is not kept";
    return result;
  }
  std::string upper_text = upper(text);
  if (upper_text.starts_with("@#D")) {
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
      result.change = "\"" + text + "\" kept as its base date";
      break;
    }
  }
  std::string dual;
  result.field = base_date(w, dual);
  if (result.field.empty()) {
    result.change = "\"" + text + "\" is not a date the data base can hold and is not kept";
  } else if (!dual.empty() && result.change.empty()) {
    result.change = "\"" + text + "\": " + dual;
  }
  return result;
}

}  // namespace exchange
