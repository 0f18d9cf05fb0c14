// Dates and texts checked before they reach a record.
#include "editing/validation.h"

#include <array>
#include <cstdio>

namespace editing {
namespace {

// Turns typed dates into fixed 9-character fields and checks texts against the width of their
// field. date_field splits a date by its length alone, passes the parts through digits and
// month_number, and asks days_in whether the day exists. text_problem tests bytes with shows
// before it looks at the length. Both report by message, and neither changes what was typed.
constexpr std::array<const char*, 12> kMonths{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Empty text fails too. Signs and blanks are refused, so the std::stoi calls in date_field meet
// only digits.
bool digits(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Takes a copy, so the caller's text keeps its case for messages. 0 means no such month.
int month_number(std::string month) {
  for (char& c : month)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (std::size_t i = 0; i < kMonths.size(); ++i)
    if (month == kMonths[i]) return static_cast<int>(i) + 1;
  return 0;
}

// The month must be 1 to 12, since it indexes the table. 1900 gives February 28 days, 2000 gives
// 29.
int days_in(int month, int year) {
  static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[static_cast<std::size_t>(month - 1)];
}

// A byte that shows as text: code page 437 has a letter or sign for 32-126 and 128-255.
bool shows(unsigned char c) { return c >= 32 && c != 127; }

}  // namespace

std::string date_field(const std::string& typed, const std::string& what, std::string& problem) {
  problem.clear();
  // No date is a success with 9 blanks; a failure returns an empty string with problem set.
  if (typed.empty()) return std::string(9, ' ');
  const std::string form = what + " '" + typed + "' is not a date: write DDMMMYYYY (04JUL1776), MMMYYYY (JUL1776) or YYYY (1776)";
  std::string day, month, year;
  if (typed.size() == 9) {
    day = typed.substr(0, 2), month = typed.substr(2, 3), year = typed.substr(5);
  } else if (typed.size() == 7) {
    month = typed.substr(0, 3), year = typed.substr(3);
  } else if (typed.size() == 4) {
    year = typed;
  } else {
    problem = form;
    return "";
  }
  if (!digits(year) || (!day.empty() && !digits(day)) || (!month.empty() && month_number(month) == 0)) {
    problem = form;
    return "";
  }
  const int year_value = std::stoi(year);
  if (year_value == 0) {
    problem = what + " '" + typed + "': there is no year 0";
    return "";
  }
  // Five blanks stand in for day and month, so the year begins at the same column in every form.
  if (month.empty()) return "     " + year;
  const int m = month_number(month);
  if (day.empty()) return std::string("  ") + kMonths[static_cast<std::size_t>(m - 1)] + year;
  const int d = std::stoi(day);
  // Day 00 passes digits and is caught here.
  if (d < 1 || d > days_in(m, year_value)) {
    problem = what + " '" + typed + "': " + kMonths[static_cast<std::size_t>(m - 1)] + " " + year + " has no day " +
              std::to_string(d);
    return "";
  }
  return day + kMonths[static_cast<std::size_t>(m - 1)] + year;
}

std::string text_problem(const std::string& what, const std::string& text, std::size_t width, bool required) {
  for (const char c : text)
    if (!shows(static_cast<unsigned char>(c))) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
      return what + " holds the control character " + code + ", which no field may hold";
    }
  if (text.size() > width)
    return what + " '" + text + "' is " + std::to_string(text.size()) + " characters long; it holds at most " +
           std::to_string(width) + " (nothing is cut)";
  // Blanks alone count as missing only when required; otherwise they pass, as does empty text.
  if (required && text.find_first_not_of(' ') == std::string::npos) return what + " must be given";
  return "";
}

}  // namespace editing
