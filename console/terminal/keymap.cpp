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
    case 11:  // the line editor's erasing keys, as the PC gives them
    case 21:
      return char_key(static_cast<char>(ch));
    case 27:
      return char_key(kEsc);
    default:
      break;
  }
  const auto byte = cp437::from_unicode(static_cast<char32_t>(ch));
  if (!byte) return std::nullopt;
  return char_key(static_cast<char>(*byte));
}

constexpr KeySequence kAlternates[] = {
    {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},  {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},   {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},
    {"\033[H", KEY_HOME},   {"\033[F", KEY_END},    {"\033OH", KEY_HOME},   {"\033OF", KEY_END},
    {"\033[1~", KEY_HOME},  {"\033[4~", KEY_END},   {"\033[7~", KEY_HOME},  {"\033[8~", KEY_END},
    {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},    {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
    {"\033[Z", KEY_BTAB},   {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},
    {"\033OS", KEY_F(4)},   {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)},
    {"\033[14~", KEY_F(4)}, {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)}, {"\033[18~", KEY_F(7)},
    {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)}, {"\033[21~", KEY_F(10)},
};

}  // namespace

std::span<const KeySequence> alternate_sequences() { return kAlternates; }

EscapeTail::Step EscapeTail::feed(int wch_result, wint_t ch) {
  if (wch_result != OK) return Step::not_part;
  switch (state_) {
    case State::start:
      // CSI (ESC [) and SS3 (ESC O) open the sequences terminals send for keys.
      if (ch == '[') state_ = State::csi;
      if (ch == 'O') state_ = State::ss3;
      if (state_ != State::start) return Step::more;
      // Esc with a character in the same breath is an Alt-key, which has no character on the
      // PC: it is dropped whole, never taken as Esc (leave the menu) followed by a letter.
      return (ch >= 0x20 && ch <= 0x7E) || ch >= 0xA0 ? Step::complete : Step::not_part;
    case State::csi:
      if (ch >= 0x20 && ch <= 0x3F) return Step::more;  // parameters and intermediates
      return ch >= 0x40 && ch <= 0x7E ? Step::complete : Step::not_part;
    case State::ss3:
      return ch >= 0x40 && ch <= 0x7E ? Step::complete : Step::not_part;
  }
  return Step::not_part;
}

std::optional<Key> decode_key(int wch_result, wint_t ch) {
  if (wch_result == KEY_CODE_YES) return decode_function_key(static_cast<int>(ch));
  if (wch_result == OK) return decode_character(ch);
  return std::nullopt;
}

}  // namespace console::terminal
