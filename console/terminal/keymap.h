// Terminal keys as the programs see them: curses key codes and typed characters turned into
// the PC's key codes (one character, or 0 and a scan code).
#pragma once
#include <cwchar>
#include <optional>
#include <span>

#include "console/keys.h"

namespace console::terminal {

// The key for one get_wch result: `wch_result` is what get_wch returned (OK for a typed
// character, KEY_CODE_YES for a function key) and `ch` what it stored. nullopt for a key
// the programs do not know, for a character code page 437 cannot show, and for ERR; never
// a wrong key.
std::optional<Key> decode_key(int wch_result, wint_t ch);

// The rest of an escape sequence that curses did not know (a key the terminal's description
// lacks arrives as Esc and a few characters): fed the characters that came right after the
// Esc, it tells when the sequence is complete, so that it is dropped whole rather than
// taken for Esc and letters, which in a menu would cancel it and choose keywords.
class EscapeTail {
 public:
  enum class Step { more, complete, not_part };
  // `wch_result` and `ch` as for decode_key. not_part: the character belongs to no sequence
  // (after a lone Esc: Esc was a key of its own). A printable character straight after the
  // Esc completes an Alt-key, dropped whole.
  Step feed(int wch_result, wint_t ch);
  // Whether anything beyond the Esc has been taken in.
  bool started() const { return state_ != State::start; }

 private:
  enum class State { start, csi, ss3 };
  State state_ = State::start;
};

// Byte sequences that terminals send for the keys the programs use where their terminfo
// description names others (Home as ESC [ 1 ~ inside tmux, and so on), with the curses key
// each stands for.
struct KeySequence {
  const char* bytes;
  int curses_key;
};
std::span<const KeySequence> alternate_sequences();

}  // namespace console::terminal
