#include "console/markup.h"

namespace console {

void append_escaped_markup(std::string& out, const std::string& utf8) {
  // Most texts hold nothing to escape.
  if (utf8.find_first_of("&<>\"'") == std::string::npos) {
    out += utf8;
    return;
  }
  for (const char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
}

}  // namespace console
