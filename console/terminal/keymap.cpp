// The one table from curses keys to the PC's scan codes.
#include "console/terminal/keymap.h"

#include <curses.h>

#include <array>
#include <utility>

#include "console/cp437.h"

namespace console::terminal {
namespace {

constexpr std::array<std::pair<int, int>, 11> kScanCodes = {{
    {KEY_UP, kScanUp},
    {KEY_DOWN, kScanDown},
    {KEY_LEFT, kScanLeft},
    {KEY_RIGHT, kScanRight},
    {KEY_BTAB, kScanShiftTab},
    {KEY_HOME, kScanHome},
    {KEY_END, kScanEnd},
    {KEY_PPAGE, kScanPageUp},
    {KEY_NPAGE, kScanPageDown},
    {KEY_IC, kScanInsert},
    {KEY_DC, kScanDelete},
}};

std::optional<Key> decode_function_key(int code) {
  if (code == KEY_ENTER) return char_key(kEnter);
  if (code == KEY_BACKSPACE) return char_key(kBackspace);
  if (code >= KEY_F(1) && code <= KEY_F(10)) return scan_key(kScanF1 + (code - KEY_F(1)));
  for (const auto& [curses_key, scan] : kScanCodes)
    if (code == curses_key) return scan_key(scan);
  return std::nullopt;
}

std::optional<Key> decode_character(wint_t ch) {
  switch (ch) {
    case 10:  // terminals send LF or CR for Enter
    case 13:
      return char_key(kEnter);
    case 8:  // Backspace arrives as ^H or DEL depending on the terminal
    case 127:
      return char_key(kBackspace);
    case 9:
      return char_key(kTab);
    case 27:
      return char_key(kEsc);
    default:
      break;
  }
  const auto byte = cp437::from_unicode(static_cast<char32_t>(ch));
  if (!byte) return std::nullopt;
  return char_key(static_cast<char>(*byte));
}

}  // namespace

std::optional<Key> decode_key(int wch_result, wint_t ch) {
  if (wch_result == KEY_CODE_YES) return decode_function_key(static_cast<int>(ch));
  if (wch_result == OK) return decode_character(ch);
  return std::nullopt;
}

}  // namespace console::terminal
