// The demonstration script built into the program. Its source is demo/script.txt, kept in
// UTF-8 so that it reads and edits as the script it is; the build embeds it unchanged.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace demo {

// The embedded source text of the script, UTF-8, one script line per text line.
std::string_view script_source();

// The script as the player reads it: one code page 437 line per source line. Ends the
// program with status 1 when the source holds a character that code page 437 cannot show,
// so that no page is ever shown with a character missing.
std::vector<std::string> shipped_script();

}  // namespace demo
