// Curses keys to the PC's key codes, without a terminal.
#define NCURSES_WIDECHAR 1
#include "console/terminal/keymap.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace console::terminal {
namespace {

// Input and expected outcome of one decode_key call. The result code decides how ch is read: with
// KEY_CODE_YES it is a curses key number, with OK a typed character. An empty key means the input
// is ignored as unknown.
struct Case {
  const char* what;
  int result;
  wint_t ch;
  std::optional<Key> key;
};

// Turns a key into decimal byte values so that a failed comparison can be read. The cast to
// unsigned char makes byte 148 print as 148, not as a negative number, and "none" keeps a missing
// key apart from an empty one.
std::string shown(const std::optional<Key>& key) {
  if (!key) return "none";
  std::string s;
  for (char c : *key) s += std::to_string(static_cast<unsigned char>(c)) + " ";
  return s;
}

// Function keys follow 58 + n, so F1 is 59 and F10 is 68, while F11 has no code here. Several
// inputs meet in one key: 13 and 10 both give Enter, 127 and 8 both give Backspace. Typed
// characters beyond ASCII arrive as their code page 437 byte, ö as 148.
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
      {"Ctrl-U", OK, 21, char_key(21)},
      {"Ctrl-K", OK, 11, char_key(11)},
      {"Ctrl-A unknown", OK, 1, std::nullopt},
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

// Feeds the characters after an Esc and tells what became of each: m(ore), c(omplete), n(ot part).
std::string steps_of(const std::string& after_esc) {
  // A new tail for each string, since feed keeps its place in the sequence between calls. The
  // string ends at the first step that is not "more"; a result made of m alone means the sequence
  // was still open when the characters ran out.
  EscapeTail tail;
  std::string steps;
  for (char c : after_esc) {
    switch (tail.feed(OK, static_cast<unsigned char>(c))) {
      case EscapeTail::Step::more:
        steps += 'm';
        break;
      case EscapeTail::Step::complete:
        steps += 'c';
        return steps;
      case EscapeTail::Step::not_part:
        steps += 'n';
        return steps;
    }
  }
  return steps;
}

// In "[15;5~x" the five characters up to the second 5 give m, the ~ gives c, and x is not fed
// because steps_of has returned by then.
TEST(EscapeTail, UnknownSequencesAreTakenWholeAndOtherCharactersLeft) {
  struct TailCase {
    const char* what;
    std::string after_esc;
    std::string steps;
  };
  const TailCase cases[] = {
      {"Home as vt220", "[1~", "mmc"},
      {"Ctrl-F5", "[15;5~x", "mmmmmc"},
      {"SS3 key", "OHx", "mc"},
      {"focus in", "[I", "mc"},
      {"Alt-x is one key, dropped", "x", "c"},
      {"Alt-P too", "P", "c"},
      {"Alt with a letter beyond ASCII", "\xC3", "c"},
      {"Esc then Enter", "\r", "n"},
      {"control inside a sequence", "[1\x01", "mmn"},
      {"SS3 with a control", "O\x1b", "mn"},
  };
  for (const TailCase& c : cases) EXPECT_EQ(steps_of(c.after_esc), c.steps) << c.what;

  // A curses key right after Esc is refused without starting a sequence, so started() must stay
  // false.
  EscapeTail tail;
  EXPECT_EQ(tail.feed(KEY_CODE_YES, KEY_RESIZE), EscapeTail::Step::not_part);
  EXPECT_FALSE(tail.started());
}

TEST(AlternateSequences, EachStandsForAKeyThatDecodes) {
  // Collects the table by byte sequence so the second half can look up the spellings it needs.
  std::map<std::string, int> key_of;
  for (const KeySequence& s : alternate_sequences()) {
    key_of[s.bytes] = s.curses_key;
    // The messages print from the second byte on, which keeps a raw Esc out of the test output.
    EXPECT_EQ(s.bytes[0], '\033') << s.bytes + 1;
    // Read after its Esc, the sequence is one whole key: nothing left over, nothing cut short.
    const std::string tail = s.bytes + 1;
    // For "[A" this expects "mc". The size minus one relies on at least one character after the
    // Esc.
    EXPECT_EQ(steps_of(tail), std::string(tail.size() - 1, 'm') + "c") << tail;
    EXPECT_TRUE(decode_key(KEY_CODE_YES, static_cast<wint_t>(s.curses_key)).has_value()) << s.bytes + 1;
  }
  // The keys the menus, the line editor and the selection window need, in both spellings.
  const std::pair<const char*, int> needed[] = {
      {"\033[A", KEY_UP},   {"\033[B", KEY_DOWN}, {"\033[C", KEY_RIGHT}, {"\033[D", KEY_LEFT}, {"\033OA", KEY_UP},
      {"\033OB", KEY_DOWN}, {"\033OC", KEY_RIGHT}, {"\033OD", KEY_LEFT}, {"\033[Z", KEY_BTAB},
  };
  for (const auto& [bytes, key] : needed) {
    const auto found = key_of.find(bytes);
    // A missing sequence is compared as -1, which is no key number, so it shows up as a failed
    // check instead of a read through end().
    EXPECT_EQ(found == key_of.end() ? -1 : found->second, key) << bytes + 1;
  }
}

}  // namespace
}  // namespace console::terminal
