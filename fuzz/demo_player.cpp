// The demonstration player on arbitrary script text: the input's lines (cut at line feeds,
// a CR before one dropped) as code page 437 script lines, played with a few key presses
// for its pauses.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "demo/player.h"
#include "fuzz/support/sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> script(1);
  for (std::size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\n') {
      if (!script.back().empty() && script.back().back() == '\r') script.back().pop_back();
      script.emplace_back();
    } else {
      script.back().push_back(c);
    }
  }

  fuzz::Sandbox& box = fuzz::sandbox();
  box.begin_run();
  demo::reset_demo_state();
  for (int i = 0; i < 16; ++i) box.backend.keys.push_back(console::char_key(console::kSpace));
  fuzz::run_program_part([&] { demo::play_script(script); });

  box.end_run();
  return 0;
}
