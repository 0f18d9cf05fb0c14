// The person selection window (rows 8-13) and the clearing of its screen area.
#pragma once
#include <string>

namespace charts {

// SELECT: asks for (part of) a name and lets the user pick one fitting person.
void select_person();

struct FoundPerson {
  int person = 0;           // 0 when nobody fits
  std::string error_text;   // shown when person is 0
};
FoundPerson find_person(const std::string& text);
// The window; returns the chosen person number, or 0.
int browse_persons(const std::string& text);
void draw_box(int top, int left, int bottom, int right);
void show_end_marker(const std::string& text);

enum class WindowKey { down, up, select, quit };
WindowKey read_window_key();

// Blanks rows 8-13 in the text colours; cursor left at row 8, column 1.
void clear_window_area();

}  // namespace charts
