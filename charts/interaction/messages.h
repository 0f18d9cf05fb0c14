// Row-25 messages with their Esc pause, and the generations prompt.
#pragma once
#include <string>

namespace charts {

// Writes the message on row 25 (the middle part highlighted), then wait_for_escape.
void show_message(const std::string& first, const std::string& highlighted, const std::string& last);
// A printer or file failure the session goes on after: "DEVICE error: reason ... " on row 25
// (the device highlighted, the host's reason cut to fit the row), then the Esc pause; the
// cursor and colours are put back, so a chart goes on where it was.
void show_device_failure(const std::string& device, const std::string& reason);
// "Press [Esc] to continue" on row 25, behind what is already there when the cursor is on
// row 25; waits for Esc alone; then blanks columns 1-79 of row 25.
void wait_for_escape();
// GENERATIONS of a chart menu: asks until the value is above 0 or the user presses Esc.
void ask_generations();

}  // namespace charts
