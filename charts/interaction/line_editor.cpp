// The overtype field: what its cells show when Enter is pressed is the answer.
#include "charts/interaction/line_editor.h"

#include "console/console.h"

namespace charts {
namespace {

// Asks a question and lets the user type over an answer that lives only in screen cells. edit_line
// paints the prompt and the old value, hands the answer row to edit_field, and after Enter has
// read_field collect the characters back from the screen. No text buffer backs the field, so the
// cells must be painted before edit_field runs. Inside edit_field the key handlers share one
// position counter, which has to move in step with the console cursor.
constexpr int kQuestionRow = 3;
constexpr int kAnswerRow = 4;
constexpr int kShownColumns = 79;

std::string cut_or_fill(const std::string& text, std::size_t width) {
  std::string shown = text;
  shown.resize(width, ' ');
  return shown;
}

}  // namespace

std::optional<std::string> edit_line(const std::string& prompt, const std::string& value, int field_width) {
  if (field_width < 1) field_width = 1;
  if (field_width > kShownColumns) field_width = kShownColumns;
  console::move_cursor(kQuestionRow, 1);
  console::write(cut_or_fill(prompt, kShownColumns));
  console::move_cursor(kAnswerRow, 1);
  // The value is padded to column 79, not just to field_width, so that remains of a longer earlier
  // answer are wiped from the row.
  console::write(cut_or_fill(value, kShownColumns));
  if (edit_field(kAnswerRow, 1, field_width, FieldKeys::line) == FieldEnd::cancelled) return std::nullopt;
  return read_field(kAnswerRow, 1, field_width);
}

FieldEnd edit_field(int row, int column, int width, FieldKeys keys, const std::function<void()>& on_first_key) {
  if (width < 1) width = 1;
  int position = 0;
  auto back_to_start = [&] {
    console::move_cursor(row, column);
    console::show_cursor(true);
    position = 0;
  };
  // Blanks the field from the cursor to its end; the cursor stays where it is.
  auto blank_to_end = [&] {
    // Writing the blanks moves the cursor, so its column is saved first. With width 26 and
    // position 20, six blanks are written and the cursor returns to the cell it was on.
    const int at = console::cursor_column();
    console::write(std::string(static_cast<std::size_t>(width - position), ' '));
    console::move_cursor(row, at);
  };
  auto leave = [&](FieldEnd end) {
    console::move_cursor(row, column);
    console::show_cursor(false);
    return end;
  };
  const bool window = keys == FieldKeys::window;
  back_to_start();
  bool first_key = true;
  for (;;) {
    const console::Key key = console::wait_key();
    if (first_key && on_first_key) {
      // The callback may write elsewhere on the screen. The cursor is therefore put back in the
      // field and shown again before the key acts, or position would no longer match it.
      const int at = console::cursor_column();
      on_first_key();
      console::move_cursor(row, at);
      console::show_cursor(true);
    }
    first_key = false;
    if (console::is_extended(key)) {
      const int scan = console::scan_of(key);
      if (scan == console::kScanDelete) {
        blank_to_end();
      } else if (scan == console::kScanShiftTab) {
        if (window) return leave(FieldEnd::previous);
        back_to_start();
      } else if (window && scan == console::kScanUp) {
        return leave(FieldEnd::previous);
      } else if (window && scan == console::kScanDown) {
        return leave(FieldEnd::next);
      } else if (scan == console::kScanRight) {
        console::move_cursor(row, console::cursor_column() + 1);
        // position stays within 0 to width - 1. In a field of width 2, a second step to the right
        // makes it 2, which wraps to the first cell.
        if (++position >= width) back_to_start();
      } else if (scan == console::kScanLeft && position > 0) {
        console::move_cursor(row, console::cursor_column() - 1);
        --position;
      }
      continue;
    }
    const char c = key[0];
    if (c == console::kBackspace) {
      if (position > 0) {
        console::move_cursor(row, console::cursor_column() - 1);
        --position;
      }
    } else if (c == console::kTab) {
      if (window) return leave(FieldEnd::next);
      back_to_start();
    } else if (c == console::kCtrlU) {
      back_to_start();
      blank_to_end();
    } else if (c == console::kCtrlK) {
      blank_to_end();
    } else if (c == console::kEnter) {
      return leave(FieldEnd::accepted);
    } else if (c == console::kEsc) {
      // Unlike leave, cancelling hides the cursor without moving it back to the start of the
      // field.
      console::show_cursor(false);
      return FieldEnd::cancelled;
    } else {
      console::write(std::string(1, c));
      if (++position >= width) back_to_start();
    }
  }
}

std::string read_field(int row, int column, int width) {
  std::string text;
  for (int at = column; at < column + width; ++at) {
    const char shown = console::char_at(row, at);
    text.push_back(shown == '_' ? ' ' : shown);
  }
  return text;
}

}  // namespace charts
