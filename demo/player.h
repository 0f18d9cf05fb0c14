// The demonstration player: plays a script of dot commands from its first line to ".END",
// drawing only by placing text into the screen cells, and pausing for a key or for a time.
// It owns the player state; the script itself is handed to it (the built-in one: script.h).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace demo {

// The whole state of one playing: where the next put goes, in which colours, and how far
// the script has been read (once, with no way back).
struct PlayerState {
  const std::vector<std::string>* script = nullptr;
  std::size_t next_line = 0;
  int current_row = 1;
  int current_column = 1;
  int foreground = 7;
  int background = 0;
};
extern PlayerState player;

// Puts the player and the console back to their start values (program start, each test).
void reset_demo_state();

// Plays `script` (code page 437 lines of 0 to 80 characters) on a cleared screen. Returns
// only by console::ProgramEnd: status 0 from ".END", status 1 when the script runs out of
// lines without it. `script` must outlive the call.
[[noreturn]] void play_script(const std::vector<std::string>& script);

}  // namespace demo
