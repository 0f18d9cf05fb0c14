// The cell grid and its write rules: wrap at column 80, scroll rows 1-24 only.
#include "console/screen.h"

namespace console {

std::uint8_t make_attribute(int foreground, int background) {
  int attr = ((background & 0x07) << 4) | (foreground & 0x0F);
  if (foreground >= 16) attr |= 0x80;
  return static_cast<std::uint8_t>(attr);
}

Screen::Screen() { clear(); }

void Screen::clear() {
  for (Cell& c : cells_) c = Cell{' ', attr_};
  row_ = 1;
  column_ = 1;
}

void Screen::move_cursor(int row, int column) {
  if (row < 1) row = 1;
  if (row > kRows) row = kRows;
  if (column < 1) column = 1;
  if (column > kColumns) column = kColumns;
  row_ = row;
  column_ = column;
}

void Screen::set_colour(int foreground, int background) { attr_ = make_attribute(foreground, background); }

void Screen::scroll_up() {
  for (int r = 1; r < kRows - 1; ++r)
    for (int c = 1; c <= kColumns; ++c) cells_[index(r, c)] = cells_[index(r + 1, c)];
  for (int c = 1; c <= kColumns; ++c) cells_[index(kRows - 1, c)] = Cell{' ', attr_};
}

// A line end on row 24 or 25 scrolls rows 1-24 and leaves the cursor on row 24.
void Screen::new_line() {
  column_ = 1;
  if (row_ >= kRows - 1) {
    scroll_up();
    row_ = kRows - 1;
  } else {
    ++row_;
  }
}

void Screen::put_char(char c) {
  cells_[index(row_, column_)] = Cell{static_cast<std::uint8_t>(c), attr_};
  if (++column_ > kColumns) new_line();
}

void Screen::write(const std::string& text) {
  for (char c : text) put_char(c);
}

void Screen::write_line(const std::string& text) {
  write(text);
  new_line();
}

void Screen::put_text(int row, int column, const std::string& text, int foreground, int background) {
  const std::uint8_t attr = make_attribute(foreground, background);
  long at = static_cast<long>(row - 1) * kColumns + (column - 1);
  for (char c : text) {
    if (at >= 0 && at < kRows * kColumns) cells_[static_cast<std::size_t>(at)] = Cell{static_cast<std::uint8_t>(c), attr};
    ++at;
  }
}

std::string Screen::row_text(int row) const {
  std::string text(kColumns, ' ');
  for (int c = 1; c <= kColumns; ++c) text[c - 1] = static_cast<char>(cells_[index(row, c)].ch);
  return text;
}

}  // namespace console
