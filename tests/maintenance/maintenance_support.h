// The fixture of the maintenance programs' tests: the headless console, the harness's fresh
// folder, and KINROL-M or KINROL-R started on a key script.
#pragma once
#include <string>

#include "maintenance/programs.h"
#include "tests/support/harness.h"

namespace kinroll_test {

class MaintenanceTest : public KinrollTest {
 protected:
  void SetUp() override {
    KinrollTest::SetUp();
    maintenance::reset_maintenance_state();
  }
  void TearDown() override {
    maintenance::reset_maintenance_state();
    KinrollTest::TearDown();
  }
  // Runs KINROL-M (or KINROL-R) from its start until the key script is used up.
  bool start_kinrol_m() { return run([] { maintenance::start_maintenance(); }); }
  bool start_kinrol_r() { return run([] { maintenance::start_reorganisation(); }); }
  // Row r with its trailing blanks cut, as the expected rows are written.
  std::string row(int r) const {
    std::string text = screen_row(r);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

}  // namespace kinroll_test
