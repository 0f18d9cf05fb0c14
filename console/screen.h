// The 25 x 80 cell model of the text screen: cells, cursor, colours, and the one set of
// rules for writing, wrapping, scrolling and placing text. Both realisations show this.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace console {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
};

// Attribute byte: background x 16 + foreground mod 16, plus 128 (blink) for a foreground 16-31.
std::uint8_t make_attribute(int foreground, int background);
inline int foreground_of(std::uint8_t attr) { return attr & 0x0F; }
inline int background_of(std::uint8_t attr) { return (attr >> 4) & 0x07; }
inline bool blinks(std::uint8_t attr) { return (attr & 0x80) != 0; }

class Screen {
 public:
  Screen();

  // All 25 rows become blanks in the current colours; cursor to 1,1.
  void clear();
  void move_cursor(int row, int column);
  void show_cursor(bool on) { cursor_visible_ = on; }
  void set_colour(int foreground, int background);
  void set_border(int colour) { border_ = colour & 0x07; }

  // Writes at the cursor; after column 80 the cursor goes to column 1 of the next row, and
  // on row 24 or 25 that scrolls rows 1-24 (row 25 never scrolls), leaving the cursor on 24.
  void write(const std::string& text);
  void write_line(const std::string& text);

  // Stores text with one attribute straight into the cells from (row, column) on, through
  // the 2 000 cells as one run; no cursor movement, no scrolling, cells past the end dropped.
  void put_text(int row, int column, const std::string& text, int foreground, int background);

  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  bool cursor_visible() const { return cursor_visible_; }
  int border() const { return border_; }
  std::uint8_t current_attribute() const { return attr_; }

  const Cell& cell(int row, int column) const { return cells_[index(row, column)]; }
  char char_at(int row, int column) const { return static_cast<char>(cell(row, column).ch); }
  // The 80 characters of one row as text (code page 437 bytes).
  std::string row_text(int row) const;

 private:
  static int index(int row, int column) { return (row - 1) * kColumns + (column - 1); }
  void new_line();
  void scroll_up();

  std::array<Cell, kRows * kColumns> cells_{};
  int row_ = 1;
  int column_ = 1;
  bool cursor_visible_ = false;
  std::uint8_t attr_ = 0x07;
  int border_ = 0;
};

}  // namespace console
