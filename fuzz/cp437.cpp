// The code page 437 conversions on arbitrary bytes. Every byte's glyph read back gives the
// byte again (0, shown as a blank, gives the blank); any UTF-8, valid or not, gives bytes
// whose glyphs read back as the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/cp437.h"

namespace {

void fail(const char* what, const std::string& bytes) {
  std::fprintf(stderr, "cp437: %s (%zu bytes)\n", what, bytes.size());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace console::cp437;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  std::string blanked = bytes;
  for (char& c : blanked)
    if (c == '\0') c = ' ';
  bool all_mapped = false;
  if (from_utf8(to_utf8(bytes), &all_mapped) != blanked || !all_mapped) fail("glyphs did not read back as their bytes", bytes);

  const std::string taken = from_utf8(bytes);
  bool again_mapped = false;
  if (from_utf8(to_utf8(taken), &again_mapped) != taken || !again_mapped) fail("converted text did not read back", bytes);
  for (char c : taken)
    if (c == '\0') fail("a 0 byte came from text", bytes);
  return 0;
}
