// Escaping and the readable dates of the site.
#include "site/text.h"

#include <array>
#include <cctype>

#include "console/cp437.h"
#include "console/markup.h"

namespace site {
namespace {

bool blank(char c) { return c == ' ' || c == '\0'; }

// The result is a view into the caller's text, so it may be used only while that text lives. Where
// nothing but blanks is found, the first loop runs to the end and the view is empty.
std::string_view trimmed(std::string_view text) {
  std::size_t first = 0, last = text.size();
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// The empty text is refused at the end, since the loop finds nothing wrong with it. The cast keeps
// codes above 127 from reaching isdigit as negative numbers, which it does not allow.
bool digits(const std::string& text) {
  for (const char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return !text.empty();
}

bool blanks(const std::string& text) {
  for (const char c : text)
    if (c != ' ') return false;
  return true;
}

constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// 1-12 for a month abbreviation in any case, 0 for anything else.
int month_number(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (std::size_t m = 0; m < kMonths.size(); ++m)
    if (text == kMonths[m]) return static_cast<int>(m) + 1;
  return 0;
}

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

std::string escape_html(const std::string& utf8) {
  std::string out;
  console::append_escaped_markup(out, utf8);
  return out;
}

std::string field_utf8(const std::string& cp437) { return console::cp437::to_utf8(std::string(trimmed(cp437))); }

std::string html_text(const std::string& cp437) {
  std::string out;
  console::append_escaped_cp437(out, trimmed(cp437));
  return out;
}

std::string date_html(const std::string& date_field) {
  std::string field = date_field;
  // Code 0 becomes a space first, because blanks() knows only the space.
  for (char& c : field)
    if (c == '\0') c = ' ';
  if (blanks(field)) return "";
  if (field.size() == 9) {
    const std::string day = field.substr(0, 2), month = field.substr(2, 3), year = field.substr(5, 4);
    const int m = month_number(month);
    const bool day_ok = blanks(day) || digits(day);
    const bool month_ok = blanks(month) || m > 0;
    // A day without its month says nothing a reader can place, so that is shown as written.
    if (digits(year) && day_ok && month_ok && !(m == 0 && !blanks(day))) {
      // A blank day and "00" both end as 0 and are left out below; digits() has already ruled out
      // what stoi would throw on.
      const int d = blanks(day) ? 0 : std::stoi(day);
      if (d <= 31) {
        std::string machine = year, shown = year;
        // Each part goes behind the year in the machine form and in front of it in the shown one:
        // "04JUL1776" gives 1776-07 and Jul 1776 here, then 1776-07-04 and 4 Jul 1776.
        if (m > 0) {
          machine += "-" + two_digits(m);
          shown = std::string(kMonthNames[static_cast<std::size_t>(m - 1)]) + " " + shown;
        }
        if (d > 0) {
          machine += "-" + two_digits(d);
          shown = std::to_string(d) + " " + shown;
        }
        return "<time datetime=\"" + machine + "\">" + shown + "</time>";
      }
    }
  }
  // A wrong length, an unknown month or day 32 ends here.
  return html_text(field);
}

}  // namespace site
