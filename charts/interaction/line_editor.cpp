// The overtype field: what its cells show when Enter is pressed is the answer.
#include "charts/interaction/line_editor.h"

#include "console/console.h"

namespace charts {
namespace {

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
  console::write(cut_or_fill(value, kShownColumns));

  int position = 0;
  auto back_to_start = [&] {
    console::move_cursor(kAnswerRow, 1);
    console::show_cursor(true);
    position = 0;
  };
  // Blanks the field from the cursor to its end; the cursor stays where it is.
  auto blank_to_end = [&] {
    const int column = console::cursor_column();
    console::write(std::string(static_cast<std::size_t>(field_width - position), ' '));
    console::move_cursor(kAnswerRow, column);
  };
  back_to_start();
  for (;;) {
    const console::Key key = console::wait_key();
    if (console::is_extended(key)) {
      const int scan = console::scan_of(key);
      if (scan == console::kScanDelete) {
        blank_to_end();
      } else if (scan == console::kScanShiftTab) {
        back_to_start();
      } else if (scan == console::kScanRight) {
        console::move_cursor(kAnswerRow, console::cursor_column() + 1);
        if (++position >= field_width) back_to_start();
      } else if (scan == console::kScanLeft && position > 0) {
        console::move_cursor(kAnswerRow, console::cursor_column() - 1);
        --position;
      }
      continue;
    }
    const char c = key[0];
    if (c == console::kBackspace) {
      if (position > 0) {
        console::move_cursor(kAnswerRow, console::cursor_column() - 1);
        --position;
      }
    } else if (c == console::kTab) {
      back_to_start();
    } else if (c == console::kCtrlU) {
      back_to_start();
      blank_to_end();
    } else if (c == console::kCtrlK) {
      blank_to_end();
    } else if (c == console::kEnter) {
      console::move_cursor(kAnswerRow, 1);
      console::show_cursor(false);
      std::string answer;
      for (int column = 1; column <= field_width; ++column) {
        const char shown = console::char_at(kAnswerRow, column);
        answer.push_back(shown == '_' ? ' ' : shown);
      }
      return answer;
    } else if (c == console::kEsc) {
      console::show_cursor(false);
      return std::nullopt;
    } else {
      console::write(std::string(1, c));
      if (++position >= field_width) back_to_start();
    }
  }
}

}  // namespace charts
