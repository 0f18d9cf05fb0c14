// Text made safe to stand in HTML and XML: the one escaping of the pages and the pictures.
#pragma once
#include <string>

namespace console {

// Appends `utf8` with &, <, >, " and ' written as character references, so that it stands as
// text in element content and in attribute values alike, in HTML and in XML.
void append_escaped_markup(std::string& out, const std::string& utf8);

}  // namespace console
