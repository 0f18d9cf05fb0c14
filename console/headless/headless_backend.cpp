// Keys are handed out in script order; the clock moves only when the program waits.
#include "console/headless/headless_backend.h"

namespace console {

std::optional<Key> HeadlessBackend::poll_key() {
  if (keys.empty()) return std::nullopt;
  Key k = keys.front();
  keys.pop_front();
  ++keys_read;
  return k;
}

Key HeadlessBackend::wait_key() {
  if (keys.empty()) throw ScriptEnded{};
  return *poll_key();
}

}  // namespace console
