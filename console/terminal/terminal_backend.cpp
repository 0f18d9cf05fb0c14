// The terminal realisation: curses set-up and restore, painting the cell model, key reads
// that block in ppoll (never spinning), and the steady clock.
#include "console/terminal/terminal_backend.h"

// Curses' function-like macros (border, clear, ...) would take over Screen's member names.
#define NCURSES_NOMACROS
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/cp437.h"
#include "console/terminal/keymap.h"
#include "console/terminal/signals.h"

namespace console::terminal {
namespace {

constexpr int kEscDelayMs = 25;

// The glyphs go out as UTF-8 whatever the user's locale says about its character set, as
// the terminals of today take UTF-8; a locale that is not UTF-8 keeps its other categories.
void choose_locale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0)) return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C.utf8");
}

bool no_color_asked() {
  const char* no_color = std::getenv("NO_COLOR");
  return no_color && *no_color;
}

// A terminfo string capability, empty when the terminal has none.
std::string capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// The bytes that give the terminal back after a crash, when curses can no longer be asked.
std::string crash_reset_sequence() {
  std::string reset;
  for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) reset += capability(name);
  return reset;
}

attr_t attributes_of(const Look& look) {
  attr_t a = A_NORMAL;
  if (look.bold) a |= A_BOLD;
  if (look.reverse) a |= A_REVERSE;
  if (look.blink) a |= A_BLINK;
  return a;
}

void put_glyph(int row, int column, char32_t glyph, attr_t attributes, short pair) {
  const wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
  cchar_t cell;
  setcchar(&cell, text, attributes, pair, nullptr);
  // The bottom right cell of the terminal reports ERR (the cursor cannot move on) but is set.
  mvadd_wch(row, column, &cell);
}

// Characters waiting in the terminal's input queue.
int queued_input() {
  int count = 0;
  if (::ioctl(STDIN_FILENO, FIONREAD, &count) != 0) return 0;
  return count;
}

}  // namespace

TerminalBackend::TerminalBackend() {
  choose_locale();
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    throw ProgramEnd{1, "Kinroll needs a terminal for its screen and keyboard.", ""};
  termios shell_modes{};
  ::tcgetattr(STDIN_FILENO, &shell_modes);

  set_escdelay(kEscDelayMs);
  terminal_ = newterm(nullptr, stdout, stdin);
  if (!terminal_) {
    const char* term = std::getenv("TERM");
    throw ProgramEnd{1, std::string("Kinroll cannot use the terminal type \"") + (term ? term : "") + "\".", ""};
  }
  set_term(terminal_);
  // A terminal that cannot place the cursor (TERM=dumb) would pile the screen up on one row.
  if (capability("cup").empty()) {
    endwin();
    delscreen(terminal_);
    terminal_ = nullptr;
    const char* term = std::getenv("TERM");
    throw ProgramEnd{1, std::string("Kinroll cannot use the terminal type \"") + (term ? term : "") +
                            "\": it cannot place the cursor.", ""};
  }
  set_escdelay(kEscDelayMs);
  cbreak();  // not raw: Ctrl-C stays SIGINT, the PC's Ctrl-Break
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);  // waiting happens in ppoll, where the end signals get through
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  for (const KeySequence& alternate : alternate_sequences())
    if (key_defined(alternate.bytes) == 0) define_key(alternate.bytes, alternate.curses_key);

  const bool want_colour = !no_color_asked() && has_colors();
  if (want_colour) start_color();
  mode_ = choose_mode(!want_colour, has_colors(), want_colour ? COLORS : 0, want_colour ? COLOR_PAIRS : 0);

  visible_cursor_ = curs_set(2) != ERR ? 2 : 1;
  curs_set(0);
  const std::string block_shape = capability("Ss");
  if (!block_shape.empty()) {
    putp(tiparm(block_shape.c_str(), 2));  // DECSCUSR 2: a steady full block
    cursor_shape_reset_ = capability("Se");
  }
  std::fflush(stdout);
  arm_crash_restore(shell_modes, crash_reset_sequence() + cursor_shape_reset_);
}

TerminalBackend::~TerminalBackend() { restore(); }

void TerminalBackend::restore() {
  if (!terminal_) return;
  disarm_crash_restore();
  curs_set(1);
  endwin();
  if (!cursor_shape_reset_.empty()) putp(cursor_shape_reset_.c_str());
  std::fflush(stdout);
  delscreen(terminal_);
  terminal_ = nullptr;
}

bool TerminalBackend::too_small() const { return LINES < kRows || COLS < kColumns; }

void TerminalBackend::present(const Screen& screen) {
  shown_ = &screen;
  paint();
}

void TerminalBackend::paint() {
  if (!terminal_) return;
  if (too_small()) {
    paint_too_small();
  } else if (shown_) {
    paint_cells(*shown_);
  }
  wnoutrefresh(stdscr);
  doupdate();  // curses sends only the cells that changed since the last paint
}

void TerminalBackend::paint_cells(const Screen& screen) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = screen.cell(row, column);
      const Look look = look_of(cell.attr, mode_, screen.border());
      const char32_t glyph = look.blank ? U' ' : cp437::to_unicode(cell.ch);
      put_glyph(row - 1, column - 1, glyph, attributes_of(look), pair_for(look.foreground, look.background));
    }
  }
  const Look border = border_look(screen.border(), mode_);
  const attr_t border_attributes = attributes_of(border);
  const short border_pair = pair_for(border.foreground, border.background);
  for (int row = 0; row < LINES; ++row) {
    for (int column = row < kRows ? kColumns : 0; column < COLS; ++column)
      put_glyph(row, column, U' ', border_attributes, border_pair);
  }
  if (screen.cursor_visible()) {
    move(screen.cursor_row() - 1, screen.cursor_column() - 1);
    // Where the "very visible" sequence does not undo "invisible" (tmux, screen), the plain
    // "visible" one is sent between, so the cursor shows whatever the terminal type.
    if (curs_set(visible_cursor_) == 0 && visible_cursor_ == 2) {
      curs_set(1);
      curs_set(2);
    }
  } else {
    curs_set(0);
  }
}

void TerminalBackend::paint_too_small() {
  erase();
  curs_set(0);
  const std::string lines[] = {
      "Please enlarge the terminal",
      "to at least 80 x 25.",
      "It is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".",
  };
  const int first = std::max(0, (LINES - 3) / 2);
  for (int i = 0; i < 3 && first + i < LINES; ++i) {
    const int width = static_cast<int>(lines[i].size());
    const int column = std::max(0, (COLS - width) / 2);
    mvaddnstr(first + i, column, lines[i].c_str(), COLS - column);
  }
}

short TerminalBackend::pair_for(int foreground, int background) {
  if (mode_ == ColourMode::monochrome) return 0;
#if NCURSES_EXT_FUNCS >= 20170401
  // alloc_pair finds the pair already made for these colours, or makes one.
  const int pair = alloc_pair(foreground, background);
  return pair > 0 ? static_cast<short>(pair) : 0;
#else
  short& pair = pairs_[foreground * 16 + background];
  if (pair == 0 && next_pair_ < COLOR_PAIRS && init_pair(next_pair_, foreground, background) == OK)
    pair = next_pair_++;
  return pair;
#endif
}

std::optional<Key> TerminalBackend::next_key(bool wait) {
  if (!terminal_) throw ProgramEnd{1, "The terminal is no longer in use.", ""};
  SignalGate gate;
  int empty_reads = 0;
  while (true) {
    end_if_signalled();
    wint_t ch = 0;
    const int result = get_wch(&ch);
    if (result == KEY_CODE_YES && ch == KEY_RESIZE) {
      paint();
      continue;
    }
    if (result != ERR) {
      empty_reads = 0;
      if (result == OK && ch == static_cast<wint_t>(kEsc) && drop_unknown_sequence()) continue;
      // Keys typed while the screen cannot be shown would act on what the user cannot see.
      if (too_small()) continue;
      if (auto key = decode_key(result, ch)) return key;
      continue;
    }
    if (!wait) return std::nullopt;
    // Input that polls readable yet gives nothing, twice running, has ended (the terminal
    // went away without SIGHUP): end as a hang-up rather than spin.
    if (empty_reads >= 2) throw ProgramEnd{128 + SIGHUP, "", ""};
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = ::ppoll(&input, 1, nullptr, gate.mask());
    if (ready < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      throw ProgramEnd{1, std::string("Keyboard input failed: ") + std::strerror(errno), ""};
    }
    if (input.revents & (POLLERR | POLLNVAL)) throw ProgramEnd{128 + SIGHUP, "", ""};
    if (input.revents & POLLHUP || queued_input() == 0)
      ++empty_reads;
  }
}

bool TerminalBackend::drop_unknown_sequence() {
  EscapeTail tail;
  while (true) {
    wint_t ch = 0;
    const int result = get_wch(&ch);  // no waiting: a sequence's characters are all there
    if (result == ERR) return tail.started();
    switch (tail.feed(result, ch)) {
      case EscapeTail::Step::more:
        continue;
      case EscapeTail::Step::complete:
        return true;
      case EscapeTail::Step::not_part:
        if (result == KEY_CODE_YES)
          ungetch(static_cast<int>(ch));
        else
          unget_wch(static_cast<wchar_t>(ch));
        return tail.started();
    }
  }
}

std::optional<Key> TerminalBackend::poll_key() { return next_key(false); }

Key TerminalBackend::wait_key() { return *next_key(true); }

double TerminalBackend::now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void TerminalBackend::sleep_until(double t) {
  SignalGate gate;
  while (true) {
    end_if_signalled();
    const double remaining = t - now();
    if (remaining <= 0) return;
    double whole_seconds = 0;
    const double fraction = std::modf(remaining, &whole_seconds);
    const timespec span{static_cast<time_t>(whole_seconds), static_cast<long>(fraction * 1e9)};
    // No descriptors: keys typed meanwhile stay queued in the terminal.
    ::ppoll(nullptr, 0, &span, gate.mask());
  }
}

int TerminalBackend::end_signal() { return console::terminal::end_signal(); }

void TerminalBackend::bell() {
  if (terminal_) ::beep();
}

}  // namespace console::terminal
