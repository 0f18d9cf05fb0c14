// What a realisation of the console must provide: showing the screen model, keys, time,
// tones. The terminal realisation (ncurses) runs the programs; the headless one runs tests.
#pragma once
#include <optional>

#include "console/keys.h"
#include "console/screen.h"

namespace console {

class Backend {
 public:
  virtual ~Backend() = default;

  // Makes the screen model visible; called only when the program is about to wait, so a
  // long chart is not repainted line by line.
  virtual void present(const Screen& screen) = 0;
  // The next key without waiting; nullopt when none is waiting.
  virtual std::optional<Key> poll_key() = 0;
  // Blocks (without spinning) until a key arrives. The screen has been presented.
  virtual Key wait_key() = 0;
  // Seconds on a steady clock.
  virtual double now() = 0;
  // Blocks until the steady clock reaches t; keys typed meanwhile stay queued.
  virtual void sleep_until(double t) = 0;
  // An audible tone has started (the terminal bell).
  virtual void bell() = 0;
  // The end signal that has arrived (SIGINT, SIGTERM, SIGHUP), 0 for none.
  virtual int end_signal() { return 0; }
};

// The backend in use; set once by main() or by the test harness.
void install_backend(Backend* backend);
Backend& backend();

}  // namespace console
