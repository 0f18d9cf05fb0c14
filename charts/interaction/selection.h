// The person selection window (rows 8-13) and the clearing of its screen area.
#pragma once
#include <string>

namespace charts {

// SELECT: asks for (part of) a name and lets the user pick one fitting person. Loads the
// person table on first use; in scan mode only records the text in name_text.
void select_person();

struct FoundPerson {
  int person = 0;           // 0 when nobody fits
  std::string error_text;   // shown when person is 0 (empty for an empty text)
};
// A positive number up to person_count is that person; otherwise the first person whose
// table name contains `text` (case-sensitive).
FoundPerson find_person(const std::string& text);
// The window; returns the chosen person number, or 0 after Esc or Space on an end marker.
// A text that is a person number (as find_person reads it) fits that person alone.
int browse_persons(const std::string& text);
// Sets the highlight colours and draws a single-line box with a blanked inside.
void draw_box(int top, int left, int bottom, int right);
// Blanks the window's value areas, shows the marker text and returns the key read on it.
enum class WindowKey { down, up, select, quit };
WindowKey show_end_marker(const std::string& text);

// Waits for Down, Up, Space or Esc, ignoring every other key. Space and Esc blank row 25 in
// the text colours; Esc also clears the window area.
WindowKey read_window_key();

// Blanks rows 8-13 in the text colours; cursor left at row 8, column 1; colours unchanged.
void clear_window_area();

}  // namespace charts
