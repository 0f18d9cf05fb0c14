#include "console/markup.h"

#include "console/cp437.h"

namespace console {
namespace {

constexpr std::string_view kSpecial = "&<>\"'";

const char* reference(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
  }
  return nullptr;
}

}  // namespace

void append_escaped_markup(std::string& out, std::string_view utf8) {
  // Most texts hold nothing to escape: the runs between the characters that are are copied whole.
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t special = utf8.find_first_of(kSpecial, i);
    out.append(utf8.substr(i, special == std::string_view::npos ? std::string_view::npos : special - i));
    if (special == std::string_view::npos) break;
    out += reference(utf8[special]);
    i = special + 1;
  }
}

void append_escaped_cp437(std::string& out, std::string_view cp437) {
  for (std::size_t i = 0; i < cp437.size();) {
    // Printable ASCII is its own UTF-8 and, but for the five, its own markup.
    std::size_t run = i;
    while (run < cp437.size() && cp437[run] >= 32 && cp437[run] < 127 && reference(cp437[run]) == nullptr) ++run;
    out.append(cp437.data() + i, run - i);
    if (run == cp437.size()) break;
    if (const char* entity = reference(cp437[run])) out += entity;
    else cp437::append_utf8(out, cp437::to_unicode(static_cast<unsigned char>(cp437[run])));
    i = run + 1;
  }
}

}  // namespace console
