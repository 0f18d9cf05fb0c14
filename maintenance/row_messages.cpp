// Row-25 messages of the maintenance programs, on the charts' show_message.
#include "maintenance/row_messages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>
#include <string_view>

#include "charts/interaction/messages.h"
#include "charts/shell/settings.h"
#include "console/console.h"

namespace maintenance {
namespace {

// Row 25 holds the message and "Press [Esc] to continue" before column 80; what does not fit
// there stands on the rows above it, which are given back as they were after the Esc.
constexpr std::size_t kRow25Room = 79 - std::string_view("Press [Esc] to continue").size();
constexpr std::size_t kRowRoom = 79;
constexpr int kFirstBorrowedRow = 23;
constexpr int kBorrowedRows = 2;

std::string with_capital(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// The words of `text` from its end that fit in `room` columns; the cut is at a blank.
std::size_t start_of_last_words(const std::string& text, std::size_t room) {
  if (text.size() <= room) return 0;
  std::size_t cut = text.size() - room;
  const std::size_t blank = text.find(' ', cut);
  return blank != std::string::npos && blank < text.size() ? blank + 1 : cut;
}

// `text` in lines of at most `width` columns, cut at blanks (a word longer than a line is cut).
std::vector<std::string> wrapped_at(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = std::min(text.size(), from + width);
    if (end < text.size()) {
      const std::size_t blank = text.rfind(' ', end);
      if (blank != std::string::npos && blank > from) end = blank + 1;
    }
    lines.push_back(text.substr(from, end - from));
    from = end;
  }
  return lines;
}

// `text` in as few lines of at most `room` columns as it needs, the lines made as even as
// those allow, so that no line holds a word or two alone.
std::vector<std::string> wrapped(const std::string& text, std::size_t room) {
  const std::vector<std::string> widest = wrapped_at(text, room);
  if (widest.size() < 2) return widest;
  for (std::size_t width = text.size() / widest.size(); width < room; ++width) {
    std::vector<std::string> even = wrapped_at(text, width);
    if (even.size() <= widest.size()) return even;
  }
  return widest;
}

struct SavedRow {
  int row;
  std::array<console::Cell, 80> cells;
};

SavedRow saved(int row) {
  SavedRow s{row, {}};
  for (int c = 1; c <= 80; ++c) s.cells[static_cast<std::size_t>(c - 1)] = console::screen().cell(row, c);
  return s;
}

void give_back(const SavedRow& s) {
  for (int c = 1; c <= 80; ++c) {
    const console::Cell& cell = s.cells[static_cast<std::size_t>(c - 1)];
    const int foreground = console::foreground_of(cell.attr) + (console::blinks(cell.attr) ? 16 : 0);
    console::put_text(s.row, c, std::string(1, static_cast<char>(cell.ch)), foreground, console::background_of(cell.attr));
  }
}

// Says `head` + `highlighted` + `tail`: the head's beginning on the rows above row 25 when
// the whole is too long for row 25.
void say(std::string head, const std::string& highlighted, const std::string& tail) {
  const std::size_t fixed = highlighted.size() + tail.size();
  const std::size_t room = kRow25Room > fixed ? kRow25Room - fixed : 0;
  const std::size_t cut = start_of_last_words(head, room);
  std::vector<std::string> above = wrapped(head.substr(0, cut), kRowRoom);
  head = head.substr(cut, room);
  if (above.size() > kBorrowedRows) {
    // The beginning is cut: the words next to row 25 carry on into it.
    above.erase(above.begin(), above.end() - kBorrowedRows);
    std::string& first = above.front();
    first = "... " + first.substr(std::min(first.size(), std::size_t{4}));
  }
  std::vector<SavedRow> borrowed;
  const int first_row = kFirstBorrowedRow + kBorrowedRows - static_cast<int>(above.size());
  for (std::size_t i = 0; i < above.size(); ++i) {
    const int row = first_row + static_cast<int>(i);
    borrowed.push_back(saved(row));
    std::string line = above[i];
    line.resize(80, ' ');
    console::put_text(row, 1, line, charts::settings.title_colour, charts::settings.background_colour);
  }
  charts::show_message(head, highlighted, tail);
  for (const SavedRow& row : borrowed) give_back(row);
}

}  // namespace

void say_problem(const std::string& text) { say(with_capital(text) + " ... ", "", ""); }

void say_refusal(const std::string& reason) { say(with_capital(reason) + " ... ", "NOT STORED", " "); }

}  // namespace maintenance
