// The terminal's key decoder on arbitrary get_wch results. An input is a run of five-byte
// units: what get_wch returned (OK, KEY_CODE_YES or ERR, by the first byte) and the four
// bytes it stored. Every decoded key must be a key the programs know, in its one form, and
// a typed character must come out as the code page 437 byte that shows it.
#include <curses.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/cp437.h"
#include "console/keys.h"
#include "console/terminal/keymap.h"

namespace {

void fail(const char* what, wint_t ch) {
  std::fprintf(stderr, "key decoder: %s for character %#lx\n", what, static_cast<unsigned long>(ch));
  std::abort();
}

// A key is one character, or 0 and a scan code the programs tell apart.
bool well_formed(const console::Key& k) {
  if (k.size() == 1) return true;
  if (!console::is_extended(k)) return false;
  const int scan = console::scan_of(k);
  return scan == console::kScanShiftTab || (scan >= console::kScanF1 && scan <= console::kScanF1 + 9) ||
         (scan >= console::kScanHome && scan <= console::kScanDelete && scan != 74 && scan != 76 && scan != 78);
}

// The control characters terminals send for Enter, Backspace, Tab and Esc are those keys
// (Ctrl-K and Ctrl-U stay themselves); every other typed character is the byte whose glyph
// it is (or its look-alike, which maps onto the same byte). A glyph of a control byte (the
// note for 13) types that byte, as Alt and the number did on the PC.
void check_typed(wint_t ch, const console::Key& k) {
  if (k.size() != 1) fail("a typed character gave an extended key", ch);
  const unsigned char byte = static_cast<unsigned char>(k[0]);
  switch (ch) {
    case 10:
    case 13:
      if (byte != console::kEnter) fail("a line end was not Enter", ch);
      return;
    case 8:
    case 127:
      if (byte != console::kBackspace) fail("a rubout was not Backspace", ch);
      return;
    case 9:
      if (byte != console::kTab) fail("a tab was not Tab", ch);
      return;
    case 27:
      if (byte != console::kEsc) fail("an escape was not Esc", ch);
      return;
    case 11:  // Ctrl-K and Ctrl-U, the line editor's erasing keys
    case 21:
      if (byte != ch) fail("an erasing key was another key", ch);
      return;
    default:
      break;
  }
  const auto same = console::cp437::from_unicode(static_cast<char32_t>(ch));
  if (!same || *same != byte) fail("a typed character gave another byte", ch);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  console::terminal::EscapeTail tail;
  for (std::size_t at = 0; at + 5 <= size; at += 5) {
    const int result = data[at] % 3 == 0 ? OK : data[at] % 3 == 1 ? KEY_CODE_YES : ERR;
    std::uint32_t raw = 0;
    std::memcpy(&raw, data + at + 1, sizeof raw);
    const wint_t ch = static_cast<wint_t>(raw);

    const auto key = console::terminal::decode_key(result, ch);
    if (key && !well_formed(*key)) fail("a malformed key", ch);
    if (key && result == ERR) fail("ERR gave a key", ch);
    if (key && result == OK) check_typed(ch, *key);

    // An escape sequence ends, or is given up, within a bounded number of characters only
    // while its parameters go on; a finished one starts the next afresh.
    const auto step = tail.feed(result, ch);
    if (step != console::terminal::EscapeTail::Step::more) tail = console::terminal::EscapeTail{};
    if (step == console::terminal::EscapeTail::Step::more && result != OK) fail("a function key continued a sequence", ch);
  }
  return 0;
}
