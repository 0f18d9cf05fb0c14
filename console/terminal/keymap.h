// Terminal keys as the programs see them: curses key codes and typed characters turned into
// the PC's key codes (one character, or 0 and a scan code).
#pragma once
#include <cwchar>
#include <optional>

#include "console/keys.h"

namespace console::terminal {

// The key for one get_wch result: `wch_result` is what get_wch returned (OK for a typed
// character, KEY_CODE_YES for a function key) and `ch` what it stored. nullopt for a key
// the programs do not know, for a character code page 437 cannot show, and for ERR; never
// a wrong key.
std::optional<Key> decode_key(int wch_result, wint_t ch);

}  // namespace console::terminal
