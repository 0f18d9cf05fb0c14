// The texts of the site: code page 437 fields of the data base made into escaped UTF-8 for
// HTML, and dates made readable. Every text from the data base reaches a page through here.
#pragma once
#include <string>

namespace site {

// `text` with &, <, >, " and ' written as character references, so that it stands as text in
// element content and in attribute values alike.
std::string escape_html(const std::string& utf8);

// A code page 437 field as UTF-8 without its leading and trailing blanks (code 0 included).
std::string field_utf8(const std::string& cp437);

// A code page 437 field as escaped UTF-8, ready to stand in a page.
std::string html_text(const std::string& cp437);

// A DDMMMYYYY date field ("04JUL1776", "  JUL1776", "     1776") as readable HTML:
// <time datetime="1776-07-04">4 Jul 1776</time>. A field in any other form is shown as it
// stands (escaped); a blank field gives the empty text.
std::string date_html(const std::string& date_field);

}  // namespace site
