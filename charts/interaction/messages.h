// Row-25 messages with their Esc pause, and the generations prompt.
#pragma once
#include <string>

namespace charts {

// Writes the message on row 25 (the middle part highlighted), then wait_for_escape.
void show_message(const std::string& first, const std::string& highlighted, const std::string& last);
// "Press [Esc] to continue" on row 25, behind what is already there when the cursor is on
// row 25; waits for Esc alone; then blanks columns 1-79 of row 25.
void wait_for_escape();
// GENERATIONS of a chart menu: asks until the value is above 0 or the user presses Esc.
void ask_generations();

}  // namespace charts
