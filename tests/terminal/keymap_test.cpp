// Curses keys to the PC's key codes, without a terminal.
#define NCURSES_WIDECHAR 1
#include "console/terminal/keymap.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace console::terminal {
namespace {

struct Case {
  const char* what;
  int result;
  wint_t ch;
  std::optional<Key> key;
};

std::string shown(const std::optional<Key>& key) {
  if (!key) return "none";
  std::string s;
  for (char c : *key) s += std::to_string(static_cast<unsigned char>(c)) + " ";
  return s;
}

TEST(DecodeKey, TableOfKeys) {
  const Case cases[] = {
      {"Up", KEY_CODE_YES, KEY_UP, scan_key(72)},
      {"Down", KEY_CODE_YES, KEY_DOWN, scan_key(80)},
      {"Left", KEY_CODE_YES, KEY_LEFT, scan_key(75)},
      {"Right", KEY_CODE_YES, KEY_RIGHT, scan_key(77)},
      {"Shift-Tab", KEY_CODE_YES, KEY_BTAB, scan_key(15)},
      {"F1", KEY_CODE_YES, static_cast<wint_t>(KEY_F(1)), scan_key(59)},
      {"F5", KEY_CODE_YES, static_cast<wint_t>(KEY_F(5)), scan_key(63)},
      {"F10", KEY_CODE_YES, static_cast<wint_t>(KEY_F(10)), scan_key(68)},
      {"F11 unknown", KEY_CODE_YES, static_cast<wint_t>(KEY_F(11)), std::nullopt},
      {"Home", KEY_CODE_YES, KEY_HOME, scan_key(71)},
      {"End", KEY_CODE_YES, KEY_END, scan_key(79)},
      {"PgUp", KEY_CODE_YES, KEY_PPAGE, scan_key(73)},
      {"PgDn", KEY_CODE_YES, KEY_NPAGE, scan_key(81)},
      {"Ins", KEY_CODE_YES, KEY_IC, scan_key(82)},
      {"Del", KEY_CODE_YES, KEY_DC, scan_key(83)},
      {"keypad Enter", KEY_CODE_YES, KEY_ENTER, char_key(13)},
      {"Backspace key", KEY_CODE_YES, KEY_BACKSPACE, char_key(8)},
      {"mouse unknown", KEY_CODE_YES, KEY_MOUSE, std::nullopt},
      {"resize unknown", KEY_CODE_YES, KEY_RESIZE, std::nullopt},
      {"Enter as CR", OK, 13, char_key(13)},
      {"Enter as LF", OK, 10, char_key(13)},
      {"Backspace as DEL", OK, 127, char_key(8)},
      {"Backspace as ^H", OK, 8, char_key(8)},
      {"Tab", OK, 9, char_key(9)},
      {"Esc", OK, 27, char_key(27)},
      {"Space", OK, ' ', char_key(' ')},
      {"letter", OK, 'p', char_key('p')},
      {"capital", OK, 'Q', char_key('Q')},
      {"tilde", OK, '~', char_key('~')},
      {"typed umlaut", OK, L'ö', char_key(static_cast<char>(148))},
      {"typed box line", OK, L'═', char_key(static_cast<char>(205))},
      {"typed no-break space", OK, 0xA0, char_key(static_cast<char>(255))},
      {"typed euro unknown", OK, L'€', std::nullopt},
      {"typed emoji unknown", OK, 0x1F600, std::nullopt},
      {"Ctrl-A unknown", OK, 1, std::nullopt},
      {"NUL unknown", OK, 0, std::nullopt},
      {"no key", ERR, 0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(decode_key(c.result, c.ch)), shown(c.key)) << c.what;
}

}  // namespace
}  // namespace console::terminal
