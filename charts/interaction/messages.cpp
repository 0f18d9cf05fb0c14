// Row 25 belongs to messages and pauses; only Esc ends a pause.
#include "charts/interaction/messages.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "charts/interaction/line_editor.h"
#include "charts/shell/settings.h"
#include "console/console.h"
#include "console/cp437.h"

namespace charts {
namespace {

// Writes messages on the bottom row and holds the program there until Esc is pressed. show_message
// ends in wait_for_escape, which adds the pause text behind the message and clears the row
// afterwards. show_device_failure wraps show_message and restores the cursor and colours, while
// ask_generations alternates edit_line with show_message until it has a usable number.
constexpr int kMessageRow = 25;
// Column 80 of row 25 is never written: the pause text must end before it.
constexpr std::size_t kMessageRoom = 79 - std::string_view("Press [Esc] to continue").size();

void title_colours() { console::set_colour(settings.title_colour, settings.background_colour); }
void highlight_colours() { console::set_colour(settings.highlight_colour, settings.highlight_background); }

}  // namespace

void show_message(const std::string& first, const std::string& highlighted, const std::string& last) {
  console::move_cursor(kMessageRow, 1);
  title_colours();
  console::write(first);
  highlight_colours();
  console::write(highlighted);
  title_colours();
  console::write(last);
  wait_for_escape();
}

void show_device_failure(const std::string& device, const std::string& reason) {
  // Cursor and colours must be read before show_message, which changes both.
  const int row = console::cursor_row();
  const int column = console::cursor_column();
  const std::uint8_t colours = console::screen().current_attribute();
  const std::string before = " error: ";
  const std::string after = " ... ";
  std::string why = console::cp437::from_utf8(reason);
  // The min keeps the unsigned subtraction from wrapping below zero. For "Printer" the fixed parts
  // take 7 + 8 + 5 = 20 of the 56 columns, leaving 36 for the reason.
  const std::size_t room = kMessageRoom - std::min(kMessageRoom, device.size() + before.size() + after.size());
  if (why.size() > room) why.resize(room);
  show_message("", device, before + why + after);
  console::move_cursor(row, column);
  // Blinking is passed as 16 added to the foreground, so a blinking colour 7 goes in as 23.
  const int foreground = console::foreground_of(colours) + (console::blinks(colours) ? 16 : 0);
  console::set_colour(foreground, console::background_of(colours));
}

void wait_for_escape() {
  if (console::cursor_row() != kMessageRow) console::move_cursor(kMessageRow, 1);
  title_colours();
  console::write("Press ");
  highlight_colours();
  console::write("[Esc]");
  title_colours();
  console::write(" to continue");
  while (console::wait_key()[0] != console::kEsc) {
  }
  console::move_cursor(kMessageRow, 1);
  console::set_colour(settings.text_colour, settings.background_colour);
  // Column 80 stays untouched: writing it would scroll the screen.
  console::write(std::string(79, ' '));
}

void ask_generations() {
  for (;;) {
    const auto answer = edit_line("Specify Number of Generations", settings.generations, 2);
    if (!answer) return;
    // Stored before the check, so a rejected entry is what the next question shows for correction.
    settings.generations = *answer;
    if (console::number_of(settings.generations) > 0) return;
    show_message("Invalid Generation number ... ", "", "");
  }
}

}  // namespace charts
