// Text made safe to stand in HTML and XML: the one escaping of the pages and the pictures.
#pragma once
#include <string>
#include <string_view>

namespace console {

// Appends `utf8` with &, <, >, " and ' written as character references, so that it stands as
// text in element content and in attribute values alike, in HTML and in XML.
void append_escaped_markup(std::string& out, std::string_view utf8);

// Appends code page 437 text as UTF-8, escaped as append_escaped_markup does, in one pass
// and without a copy of it in between.
void append_escaped_cp437(std::string& out, std::string_view cp437);

}  // namespace console
