// The one line editor: a question on row 3, an overtype answer field on row 4.
#pragma once
#include <optional>
#include <string>

namespace charts {

// Shows `prompt` and `value` and lets the user edit the field of `field_width` columns.
// Returns the field's content read back from the screen (exactly field_width characters,
// underscores as blanks) when accepted with Enter, or nullopt when cancelled with Esc.
// Ctrl-U blanks the whole field and goes to its first column; Delete and Ctrl-K blank it
// from the cursor to its end, the cursor staying where it is.
std::optional<std::string> edit_line(const std::string& prompt, const std::string& value, int field_width);

}  // namespace charts
