// The source is UTF-8, the data base code page 437: the tool's conversion between them,
// which says at which column and why a line cannot be converted.
#pragma once
#include <string>
#include <string_view>

namespace make_database {

// Decodes one UTF-8 line into code page 437 bytes. On failure `error` says why, naming the
// column of the first bad character; the rest of the line is still decoded, with "?" for what
// cannot be, so one bad letter in a name does not hide the lines that follow it.
bool utf8_to_cp437(std::string_view in, std::string& out, std::string& error);

// A text built into the tool, in code page 437; ends the tool with status 1 when one of its
// letters has no code page 437 form.
std::string cp437_literal(std::string_view utf8);

} // namespace make_database
