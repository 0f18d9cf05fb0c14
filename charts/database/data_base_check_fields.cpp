// Judging and showing a field's characters for the data base check.
#include "charts/database/data_base_check_fields.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace charts::field_checks {

bool is_control(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 32 || u == 127;
}

bool is_digits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool is_blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

std::string without_trailing_blanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string quoted(const std::string& text) {
  std::string q = "\"";
  for (char c : text) {
    if (is_control(c)) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
      q += hex;
    } else {
      q += c;
    }
  }
  return q + "\"";
}

// The bytes of field f that the file holds (none past the end of a short last record).
std::string_view stored_field(const std::string& stored, Field f) {
  const std::size_t start = static_cast<std::size_t>(f.position - 1);
  return start < stored.size() ? std::string_view(stored).substr(start, static_cast<std::size_t>(f.width)) : std::string_view();
}

namespace {
bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
}  // namespace

bool is_date(const std::string& text) {
  static constexpr std::string_view months = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  static constexpr std::array<int, 12> days{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
  if (text.size() != 9) return false;
  for (std::size_t i : {5U, 6U, 7U, 8U})
    if (!digit(i)) return false;
  // A day or a month not known is left blank (a day also as 00): the year keeps its place,
  // where the charts take the life years from.
  const std::string_view day_text = std::string_view(text).substr(0, 2);
  const std::string_view month_text = std::string_view(text).substr(2, 3);
  const bool no_day = day_text == "  " || day_text == "00";
  if (month_text == "   ") return day_text == "  ";
  const std::size_t at = months.find(month_text);
  if (at == std::string_view::npos || at % 3 != 0) return false;
  if (no_day) return true;
  if (!digit(0) || !digit(1)) return false;
  const std::size_t m = at / 3;
  const int day = (text[0] - '0') * 10 + (text[1] - '0');
  int year = 0;
  for (std::size_t i = 5; i < 9; ++i) year = year * 10 + (text[i] - '0');
  const int last = (m == 1 && !is_leap(year)) ? 28 : days[m];
  return day >= 1 && day <= last;
}

// A field of plain digits: its value at once. Any other field goes to the charts' own reader,
// which gives the same value for plain digits, only slower.
bool plain_digits(const std::string& record, Field f, int& value) {
  value = 0;
  for (int i = 0; i < f.width; ++i) {
    const char c = record[static_cast<std::size_t>(f.position - 1 + i)];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

int value_of(const std::string& record, Field f) {
  int value = 0;
  return plain_digits(record, f, value) ? value : field_value(record, f);
}

// Three digits are a link of 0-999 as person_link reads them.
int link_of(const std::string& record, Field f) {
  int value = 0;
  return plain_digits(record, f, value) ? value : person_link(record, f);
}

}  // namespace charts::field_checks
