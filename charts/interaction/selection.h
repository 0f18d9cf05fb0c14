// The person selection window (rows 8-13) and the clearing of its screen area.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace charts {

// SELECT: asks for (part of) a name and lets the user pick one fitting person. Loads the
// person table on first use; in scan mode only records the text in name_text.
void select_person();

// Which person records a search offers; an empty filter offers every one.
using PersonFilter = std::function<bool(int person)>;

// The question and window of SELECT with a prompt of the caller's: asks with `prompt` for
// (part of) a name, starting from `name_text`, which keeps what was typed; looks it up among
// the persons `offered` allows and lets the user pick one in the window. Returns the person
// chosen (name_text then becomes that person's name), or 0 after Esc in the window, a text
// that fits nobody (said on row 25) or Space on an end marker; nullopt when the question is
// cancelled with Esc. The person table must be loaded.
std::optional<int> choose_person(const std::string& prompt, std::string& name_text, const PersonFilter& offered = {});

struct FoundPerson {
  int person = 0;           // 0 when nobody fits
  std::string error_text;   // shown when person is 0 (empty for an empty text)
};
// A positive number up to person_count is that person; otherwise the first person whose
// table name contains `text` (case-sensitive).
FoundPerson find_person(const std::string& text, const PersonFilter& offered = {});
// The window; returns the chosen person number, or 0 after Esc or Space on an end marker.
// A text that is a person number (as find_person reads it) fits that person alone.
int browse_persons(const std::string& text, const PersonFilter& offered = {});
// Draws the window with person n in it, as the window shows a person, and waits for nothing:
// a person as a change has left it. The table must be loaded.
void show_in_window(int n);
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
