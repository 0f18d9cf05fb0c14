// A backend for following a program from one key to the next: it hands out the harness's
// scripted keys and keeps a copy of the screen as it stood at every wait for a key.
#pragma once
#include <optional>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/headless/headless_backend.h"

namespace kinroll_test {

class ScreenRecorder : public console::Backend {
 public:
  explicit ScreenRecorder(console::HeadlessBackend& script) : script_(script) {}
  void present(const console::Screen& s) override { script_.present(s); }
  std::optional<console::Key> poll_key() override { return script_.poll_key(); }
  console::Key wait_key() override {
    waits.push_back(console::screen());
    return script_.wait_key();
  }
  double now() override { return script_.now(); }
  void sleep_until(double t) override { script_.sleep_until(t); }
  void bell() override { script_.bell(); }

  // The screen at each wait, the last one where the key script ran out.
  std::vector<console::Screen> waits;

 private:
  console::HeadlessBackend& script_;
};

}  // namespace kinroll_test
