// The one line editor: a question on row 3, an overtype answer field on row 4; and the
// overtype field itself, which the maintenance program's windows use at their own places.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace charts {

// Shows `prompt` and `value` and lets the user edit the field of `field_width` columns.
// Returns the field's content read back from the screen (exactly field_width characters,
// underscores as blanks) when accepted with Enter, or nullopt when cancelled with Esc.
// Ctrl-U blanks the whole field and goes to its first column; Delete and Ctrl-K blank it
// from the cursor to its end, the cursor staying where it is.
std::optional<std::string> edit_line(const std::string& prompt, const std::string& value, int field_width);

// How the user left an overtype field.
enum class FieldEnd { accepted, cancelled, next, previous };
// Which keys leave a field. In a line, Tab and Shift-Tab go back to its start; in a window
// of several fields, Tab and Down go to the next field, Shift-Tab and Up to the one before.
enum class FieldKeys { line, window };

// Lets the user overtype the `width` cells from (row, column), which already show the
// field's content, with the keys of edit_line; the content stays on the screen only.
// `on_first_key`, when given, is called once the first key has come, before it acts.
FieldEnd edit_field(int row, int column, int width, FieldKeys keys, const std::function<void()>& on_first_key = {});
// The content of the `width` cells from (row, column), underscores read as blanks.
std::string read_field(int row, int column, int width);

}  // namespace charts
