// A family entered with nothing but the kinroll commands (init, add, marry, parents) in an
// empty folder, and the real charts program in a real terminal showing it as entered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/charts_screens.h"

namespace e2e {
namespace {

class KinrollFamilyInTerminal : public ChartsTerminal {
 protected:
  void kinroll(const std::string& arguments) {
    const std::string line = "cd " + shell_quote(dir_.path().string()) + " && " + shell_quote(std::string(KINROLL_BIN_DIR) + "/kinroll") +
                             " " + arguments + " >/dev/null";
    ASSERT_EQ(std::system(line.c_str()), 0) << arguments;
  }
};

TEST_F(KinrollFamilyInTerminal, TheChartsProgramShowsTheFamilyTheCommandsEntered) {
  kinroll("init");
  kinroll("add 'Axel Sjöberg' --sex M --born 09JAN1879 --born-place 'Västerås, Sweden'");
  kinroll("add 'Ida Ekström' --sex F --born 11SEP1884 --died 1918");
  kinroll("marry Axel Ida --date 21JUN1908 --place 'Lindström, Minn.'");
  kinroll("add 'Hulda Sjöberg' --sex F --born 26JUL1909 --born-place 'Lindström, Minn.'");
  kinroll("parents Hulda --father Axel --mother Ida");
  start_at_main_menu(program_line(kCharts));
  press("f", 4, "Select Individual to Chart");
  press("s", 3, kNamePrompt);
  session_->send_text("Axel");
  ASSERT_TRUE(session_->wait_for_row(4, "Axel")) << session_->screen_dump();
  press("Enter", 9, "│   Name: Axel Sjöberg                   Sex: M        b.09JAN1879 d.          │");
  EXPECT_EQ(session_->rows().at(9), "│ Spouse: Ida Ekström                                                          │");
  press("Space", 4, "Select Individual to Chart");
  press("r", 25, kPause);
  expect_screen(screen_of({
      "======================================================================= 02-25-86",
      "                       FAMILY GROUP SHEET for Axel Sjöberg",
      "================================================================================",
      "",
      "   ----------Husband---------------------------Wife---------------------------",
      "     Name: | Axel Sjöberg                    | Ida Ekström",
      "        b. | 09JAN1879 Västerås, Sweden      | 11SEP1884",
      "        d. |                                 |      1918",
      "        m. | 21JUN1908 Lindström, Minn.      |",
      "   Father: |                                 |",
      "   Mother: |                                 |",
      "",
      "   ----------Children---------------------------------------------------------",
      "   1. F n. | Hulda Sjöberg                   b. 26JUL1909 Lindström, Minn.",
      "           |                                 d.",
      "           | m.",
      "   --------+------------------------------------------------------------------",
      "", "", "", "", "", "", "",
      kPause}));
}

}  // namespace
}  // namespace e2e
