// The cell grid and its write rules: wrap at column 80, scroll rows 1-24 only.
#include "console/screen.h"

#include <algorithm>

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

// Rows 2-24 are one run of cells, moved up a row in one piece.
void Screen::scroll_up() {
  const auto row_2 = cells_.begin() + index(2, 1);
  const auto row_24 = cells_.begin() + index(kRows - 1, 1);
  std::copy(row_2, row_24 + kColumns, cells_.begin());
  std::fill(row_24, row_24 + kColumns, Cell{' ', attr_});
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

// The part of the text that fits on the cursor's row is stored in one run.
void Screen::write(const std::string& text) {
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t room = static_cast<std::size_t>(kColumns - column_ + 1);
    const std::size_t n = std::min(room, text.size() - from);
    Cell* cell = &cells_[index(row_, column_)];
    for (std::size_t i = 0; i < n; ++i) cell[i] = Cell{static_cast<std::uint8_t>(text[from + i]), attr_};
    from += n;
    column_ += static_cast<int>(n);
    if (column_ > kColumns) new_line();
  }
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
