// The ncurses realisation of the console: paints the screen model onto the terminal in UTF-8,
// reads keys with get_wch, keeps time on the steady clock, rings the bell.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "console/backend.h"
#include "console/terminal/colours.h"

struct screen;  // ncurses' SCREEN

namespace console::terminal {

class TerminalBackend : public Backend {
 public:
  // Takes over the terminal (program mode, alternate screen). Throws console::ProgramEnd
  // with status 1 when standard input and output are not a usable terminal.
  TerminalBackend();
  // Restores the terminal, as restore() does.
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Gives the terminal back to the shell: modes, cursor, main screen. Safe to call twice.
  void restore();

  void present(const Screen& screen) override;
  std::optional<Key> poll_key() override;
  Key wait_key() override;
  double now() override;
  void sleep_until(double t) override;
  void bell() override;
  int end_signal() override;

  ColourMode colour_mode() const { return mode_; }

 private:
  bool too_small() const;
  void paint();
  void paint_cells(const Screen& screen);
  void paint_too_small();
  // The next known key; waits for one when `wait`, else returns nullopt when none is queued.
  std::optional<Key> next_key(bool wait);
  // After an Esc: reads the rest of an escape sequence curses did not know and returns true
  // (the key is dropped), or gives back what followed and returns false (Esc was a key).
  bool drop_unknown_sequence();
  short pair_for(int foreground, int background);

  ::screen* terminal_ = nullptr;
  ColourMode mode_ = ColourMode::monochrome;
  const Screen* shown_ = nullptr;
  int visible_cursor_ = 1;  // the curs_set value that shows a block where the terminal can
  std::string cursor_shape_reset_;
  std::array<short, 16 * 16> pairs_{};  // by foreground x 16 + background, 0 not yet made
  short next_pair_ = 1;
};

}  // namespace console::terminal
