// The built-in script: the embedded UTF-8 source cut into lines and turned into code page 437.
#include "demo/script.h"

#include "console/console.h"
#include "console/cp437.h"

namespace demo {
namespace generated {
// Written by demo/embed_script.cmake from demo/script.txt.
extern const unsigned char script_bytes[];
extern const std::size_t script_size;
}  // namespace generated

std::string_view script_source() {
  return {reinterpret_cast<const char*>(generated::script_bytes), generated::script_size};
}

std::vector<std::string> shipped_script() {
  const std::string_view source = script_source();
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(start, end - start);
    // A source edited on a DOS machine keeps its carriage returns out of the lines.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    bool all_mapped = true;
    lines.push_back(console::cp437::from_utf8(std::string(line), &all_mapped));
    if (!all_mapped)
      throw console::ProgramEnd{1,
                                "demo: line " + std::to_string(lines.size()) +
                                    " of the built-in script holds a character code page 437 cannot show",
                                ""};
    start = end + 1;
  }
  return lines;
}

}  // namespace demo
