// The console operations under their own names, over the screen model and the backend.
#include "console/console.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "console/backend.h"
#include "console/files.h"
#include "console/printer.h"

namespace console {
namespace {

// Joins one screen model to whichever backend is installed, and adds tones, the date, program end
// and number reading. Writing operations change only the model; it becomes visible when a wait,
// present_screen or a beep that must wait hands it to the backend. A backend has to be installed
// before keys, tones or presenting are used. Programs end by a thrown ProgramEnd, with files and
// printer closed first where the program itself asks to end.
Backend* installed = nullptr;
// The moment the last tone ends, in seconds on the backend's own clock; a value in the past means
// that nothing sounds.
double tone_end = 0.0;

constexpr double kTicksPerSecond = 18.2;
constexpr int kSilentFrequency = 20000;

}  // namespace

void install_backend(Backend* b) { installed = b; }

Backend& backend() {
  if (!installed) throw ProgramEnd{1, "No console is installed", ""};
  return *installed;
}

Screen& screen() {
  // Made at the first call, so it is ready even for code that runs before main.
  static Screen the_screen;
  return the_screen;
}

void set_width(int) {
  // The terminal is always shown as 80 columns; row 25 is never given to a key legend.
}

void clear_screen() {
  screen().clear();
  // The border follows the current background colour at each clearing, replacing one set earlier
  // by set_border.
  set_border(background_of(screen().current_attribute()));
}
void move_cursor(int row, int column) { screen().move_cursor(row, column); }
void show_cursor(bool on) { screen().show_cursor(on); }
void set_colour(int foreground, int background) { screen().set_colour(foreground, background); }
void set_border(int colour) { screen().set_border(colour); }
void write(const std::string& text) { screen().write(text); }
void write_line(const std::string& text) { screen().write_line(text); }
int cursor_row() { return screen().cursor_row(); }
int cursor_column() { return screen().cursor_column(); }
char char_at(int row, int column) {
  // Rows and columns count from 1; a position outside the screen reads as a blank and never
  // reaches the model.
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return ' ';
  return screen().char_at(row, column);
}
void put_text(int row, int column, const std::string& text, int foreground, int background) {
  screen().put_text(row, column, text, foreground, background);
}

Key read_key() {
  auto key = backend().poll_key();
  return key ? *key : Key{};
}

void present_screen() { backend().present(screen()); }

Key wait_key() {
  backend().present(screen());
  return backend().wait_key();
}

void end_if_signalled() {
  // Tests the pointer itself, because backend() would throw when none is installed, and here that
  // simply means no signal can have arrived.
  if (!installed) return;
  // SIGINT, number 2, gives status 130.
  if (const int sig = installed->end_signal()) throw ProgramEnd{128 + sig, "", ""};
}

// Tones queue by time alone: 9.1 ticks set tone_end half a second ahead, and a second call within
// that half second first shows the screen and sleeps until then.
void beep(int frequency, double ticks) {
  Backend& b = backend();
  if (ticks <= 0) {
    tone_end = b.now();
    return;
  }
  if (b.now() < tone_end) {
    b.present(screen());
    b.sleep_until(tone_end);
  }
  tone_end = b.now() + ticks / kTicksPerSecond;
  // A silent tone still takes up its ticks, so it works as a rest between two audible ones.
  if (frequency < kSilentFrequency) b.bell();
}

namespace {

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// "MM-DD-YYYY" naming a day of the Gregorian calendar.
bool is_real_date(const std::string& t) {
  // Fixing the length, the dashes and the digits first means that std::stoi below can neither
  // throw nor overflow.
  if (t.size() != 10 || t[2] != '-' || t[5] != '-') return false;
  for (const std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
  const int month = std::stoi(t.substr(0, 2));
  const int day = std::stoi(t.substr(3, 2));
  const int year = std::stoi(t.substr(6, 4));
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be in range before it is used as an index into kDays.
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  // 02-29-2000 is accepted and 02-29-1900 is not, since a century year needs to divide by 400.
  const int days = kDays[month - 1] + (month == 2 && is_leap_year(year) ? 1 : 0);
  return day <= days;
}

// The setting, empty when it is not set (an empty value counts as not set).
std::string today_setting() {
  const char* fixed = std::getenv("KINROLL_TODAY");
  // A std::string must not be built from the null pointer getenv gives for an unset variable.
  return fixed ? fixed : "";
}

}  // namespace

std::string today_setting_problem() {
  const std::string setting = today_setting();
  if (setting.empty() || is_real_date(setting)) return "";
  // Shown as plain ASCII: the value may hold bytes of any encoding.
  std::string shown;
  for (const char c : setting) shown.push_back(c >= 32 && c <= 126 ? c : '?');
  return "KINROLL_TODAY is \"" + shown + "\": expected a real date as MM-DD-YYYY, for example 02-25-1986";
}

std::string today() {
  const std::string setting = today_setting();
  // A setting that is no real date is passed over here without a word and the system date is used;
  // today_setting_problem is what reports it.
  if (is_real_date(setting)) return setting;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[40];
  // tm_mon counts from 0 and tm_year from 1900, hence the two additions.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  return text;
}

void shutdown_devices() {
  close_all_files();
  close_printer();
}

void run_program(const std::string& name) {
  // Devices are closed before the throw, so they are already shut when main() starts the next
  // program.
  shutdown_devices();
  throw ProgramEnd{0, "", name};
}

void exit_program() {
  shutdown_devices();
  throw ProgramEnd{0, "", ""};
}

void close_all() { close_all_files(); }

namespace {

bool skipped_in_numbers(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Most fields of a data base hold only digits and blanks: their value is summed up here,
// exactly what strtod gives for them (up to 15 digits every such value is exact in a double).
std::optional<double> plain_digits_value(const std::string& text) {
  constexpr int kExactDigits = 15;
  long long value = 0;
  int digits = 0;
  for (const char c : text) {
    if (skipped_in_numbers(c)) continue;
    // A sign, point, letter or sixteenth digit leaves the text to the full parser in number_of.
    // Leading zeros count as digits, blanks do not: "12 34" gives 1234, and an empty text gives 0.
    if (c < '0' || c > '9' || ++digits > kExactDigits) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return static_cast<double>(value);
}

}  // namespace

double number_of(const std::string& text) {
  // The slower path copies just the part that forms a number: " -1.5D2x" becomes "-1.5e2", which
  // is -150.
  if (const auto plain = plain_digits_value(text)) return *plain;
  std::string clean;
  for (char c : text)
    if (!skipped_in_numbers(c)) clean.push_back(c);
  std::size_t i = 0;
  std::string number;
  if (i < clean.size() && (clean[i] == '+' || clean[i] == '-')) number.push_back(clean[i++]);
  bool digits = false;
  while (i < clean.size() && std::isdigit(static_cast<unsigned char>(clean[i]))) {
    number.push_back(clean[i++]);
    digits = true;
  }
  if (i < clean.size() && clean[i] == '.') {
    number.push_back(clean[i++]);
    while (i < clean.size() && std::isdigit(static_cast<unsigned char>(clean[i]))) {
      number.push_back(clean[i++]);
      digits = true;
    }
  }
  // A lone sign or point, or text that starts with a letter, has no digits and counts as 0.
  if (!digits) return 0.0;
  if (i < clean.size() && (clean[i] == 'e' || clean[i] == 'E' || clean[i] == 'd' || clean[i] == 'D')) {
    std::size_t j = i + 1;
    // Written as "e" whatever letter was read, because strtod does not know "d" as an exponent.
    std::string exponent = "e";
    if (j < clean.size() && (clean[j] == '+' || clean[j] == '-')) exponent.push_back(clean[j++]);
    bool exponent_digits = false;
    while (j < clean.size() && std::isdigit(static_cast<unsigned char>(clean[j]))) {
      exponent.push_back(clean[j++]);
      exponent_digits = true;
    }
    // An exponent letter without digits is dropped, so "12E+" reads as 12.
    if (exponent_digits) number += exponent;
  }
  const double value = std::strtod(number.c_str(), nullptr);
  // Too large an exponent makes strtod return infinity; "1E999" is held at the largest double, and
  // "-1E999" at its negative.
  return std::isfinite(value) ? value : (value > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max());
}

int whole(double value) {
  const double rounded = std::round(value);
  // The limits are tested before the cast, since converting a double outside the range of int is
  // undefined. 2.5 gives 3 and -2.5 gives -3.
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

std::string number_text(long value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

void reset_console() {
  // Closing comes first, so that a notice or failure left by the closing printer is cleared by the
  // two calls after it. The installed backend stays in place.
  shutdown_devices();
  take_printer_notice();
  take_printer_failure();
  keep_printer_off({});
  screen() = Screen();
  tone_end = 0.0;
}

}  // namespace console
