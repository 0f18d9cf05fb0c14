// The scripted realisation used by tests: keys come from a script, time is a virtual clock
// that only waiting advances, and a blocking read on an empty script ends the run.
#pragma once
#include <deque>
#include <vector>

#include "console/backend.h"

namespace console {

// Thrown by a blocking key read when the key script is used up: the test ends exactly where
// the program waits for the next key.
struct ScriptEnded {};

class HeadlessBackend : public Backend {
 public:
  void present(const Screen& screen) override {
    ++presents;
    // A long run (a benchmark) keeps only the latest screens.
    if (presented.size() >= kScreensKept) presented.erase(presented.begin());
    presented.push_back(screen);
  }
  std::optional<Key> poll_key() override;
  Key wait_key() override;
  double now() override {
    clock += seconds_per_reading;
    return clock;
  }
  void sleep_until(double t) override {
    if (t > clock) clock = t;
  }
  void bell() override { bell_times.push_back(clock); }
  int end_signal() override { return signal_received; }

  std::deque<Key> keys;
  double clock = 0.0;
  std::vector<double> bell_times;
  int presents = 0;
  static constexpr std::size_t kScreensKept = 1000;
  std::vector<Screen> presented;   // the screens shown, in order
  double seconds_per_reading = 0;  // how far the clock moves each time the program reads it
  int keys_read = 0;
  int signal_received = 0;  // a test sets it to stand for an end signal that has arrived
};

}  // namespace console
