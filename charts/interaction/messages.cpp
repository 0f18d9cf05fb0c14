// Row 25 belongs to messages and pauses; only Esc ends a pause.
#include "charts/interaction/messages.h"

#include "charts/interaction/line_editor.h"
#include "charts/shell/settings.h"
#include "console/console.h"

namespace charts {
namespace {

constexpr int kMessageRow = 25;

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
    settings.generations = *answer;
    if (console::number_of(settings.generations) > 0) return;
    show_message("Invalid Generation number ... ", "", "");
  }
}

}  // namespace charts
