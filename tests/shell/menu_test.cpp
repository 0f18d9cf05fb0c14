// The keyword menu bar: drawing, keys, choices and the remembered positions.
#include "charts/shell/menu.h"
#include "charts/shell/settings.h"
#include "charts/shell/startup.h"
#include "tests/support/harness.h"

namespace {

using namespace kinroll_test;
using charts::menu_table;
using charts::run_menu;

// Single menus are run directly, without the command loop or a database, to check the table, the
// drawing, the keys and the remembered choices. Each test scripts keys, calls choose and then
// reads the result and rows 3 and 4, which stay on the screen after the menu returns or runs out
// of keys. A result is the position of the keyword counted from 1, or 0 for Esc. Runs within a
// test share the menu table, so a choice made in one decides where the same menu opens next.
class MenuTest : public KinrollTest {
 protected:
  void SetUp() override {
    KinrollTest::SetUp();
    write_options_file();
    load_options();
    charts::load_menu_table();
  }
  // Runs one menu with the scripted keys; -1 when it still waits for a key.
  int choose(int menu) {
    // Keeps its -1 when the keys run out, because run_menu then never returns to make the
    // assignment.
    int result = -1;
    run([&] { result = run_menu(menu); });
    return result;
  }
  // Only the first 60 columns belong to the description; the rest of the row may hold other text.
  std::string row4() const { return screen_row(4).substr(0, 60); }
};

TEST_F(MenuTest, TheTableHoldsSixtyOneKeywordsInEighteenMenus) {
  EXPECT_EQ(menu_table.menu_last[18], 61);
  // One past the last keyword, so the menu after the eighteenth starts where the table ends.
  EXPECT_EQ(menu_table.menu_first[19], 62);  // the empty nineteenth
  EXPECT_EQ(menu_table.menu_keyword[menu_table.menu_first[16]], "SELECT");
  EXPECT_EQ(menu_table.menu_keyword[menu_table.menu_first[17] + 1], "DESCENDANT");
  struct Case {
    int menu;
    int position;
    const char* keyword;
    const char* description;
  } cases[] = {
      {1, 8, "QUIT", "Exit CHARTS program"},
      {3, 2, "RUN", "Run Descendants Chart Program"},
      {4, 2, "RUN", "Run Ancestors Chart Program"},
      {5, 3, "NOTES", "Set Print Note Pad Data"},
      {8, 2, "2nd", "Select 2nd Individual Name"},
      {9, 3, "REORG", "Exit Charts - Go to Data Base Reorganization Menu"},
      {12, 3, "WAITING", "Turn [WAITING] Message On or Off"},
      {15, 1, "YES", "Pause at Bottom-of-Screen"},
      {18, 2, "YES", "Print Note Pad"},
  };
  for (const Case& c : cases) {
    // Positions count from 1, so position 1 is the first entry itself and QUIT, position 8 of menu
    // 1, lies seven entries after it.
    const int e = menu_table.menu_first[c.menu] + c.position - 1;
    EXPECT_EQ(menu_table.menu_keyword[e], c.keyword);
    EXPECT_EQ(menu_table.menu_description[e], c.description);
  }
}

TEST_F(MenuTest, OnlyTheKeywordIsHighlightedAndRowFourHoldsSixtyColumns) {
  // Column 61 is the first one the description must not overwrite: 36 characters of text and 24
  // blanks end at column 60.
  console::move_cursor(4, 61);
  console::write("keep");
  keys(Right);
  EXPECT_EQ(choose(charts::kMainMenu), -1);
  EXPECT_EQ(screen_row(3), "PEDIGREE  DESCENDANTS  ANCESTORS  FAMILY  RELATIONS  SCAN  OPTIONS  QUIT  " + std::string(6, ' '));
  EXPECT_EQ(screen_row(4), "Indented Free-Form Descendants Chart" + std::string(24, ' ') + "keep" + std::string(16, ' '));
  EXPECT_EQ(cell(3, 1).attr, attr(kText, kBackground));
  // PEDIGREE and its two blanks fill columns 1 to 10, so the 11 letters of DESCENDANTS lie in
  // columns 11 to 21.
  for (int c = 11; c <= 21; ++c) EXPECT_EQ(cell(3, c).attr, attr(kHighlight, kHighlightBackground)) << c;
  EXPECT_EQ(cell(3, 22).attr, attr(kText, kBackground));
}

TEST_F(MenuTest, ArrowsAndTabsWrapAround) {
  keys(Left);
  choose(charts::kMainMenu);
  EXPECT_EQ(row4(), "Exit CHARTS program" + std::string(41, ' '));
  // Starts on PEDIGREE again, since moving the highlight without choosing is not remembered: Left
  // wraps to QUIT and Tab wraps back.
  keys(Left, Tab);
  choose(charts::kMainMenu);
  EXPECT_EQ(row4(), "Standard Pedigree Chart" + std::string(37, ' '));
  // From PEDIGREE to QUIT, back to PEDIGREE, then to DESCENDANTS, which Enter returns as 2.
  keys(ShiftTab, Right, Right, Enter);
  EXPECT_EQ(choose(charts::kMainMenu), 2);
}

TEST_F(MenuTest, ALetterChoosesAtOnceWithoutMovingTheHighlight) {
  keys("p");
  EXPECT_EQ(choose(charts::kMainMenu), 1);
  keys("Q");
  EXPECT_EQ(choose(charts::kMainMenu), 8);
  EXPECT_EQ(cell(3, 1).attr, attr(kHighlight, kHighlightBackground));  // still on PEDIGREE
  charts::show_menu_choice();
  EXPECT_EQ(cell(3, 1).attr, attr(kText, kBackground));
  // QUIT starts at column 69, after 68 columns of keywords and blanks.
  EXPECT_EQ(cell(3, 69).attr, attr(kHighlight, kHighlightBackground));
  EXPECT_EQ(row4(), "Exit CHARTS program" + std::string(41, ' '));
  keys("i");
  EXPECT_EQ(choose(charts::kAncestorsMenu), 5);
  keys("2");
  EXPECT_EQ(choose(charts::kIndividualMenu), 2);
  keys("y");
  EXPECT_EQ(choose(charts::kIdsMenu), 2);
}

TEST_F(MenuTest, KeysThatBeginNoKeywordDoNothing) {
  // The closing Enter returns the highlighted keyword, so a 1 proves that no key before it chose
  // anything or moved the highlight.
  keys(Up, Down, F1, "z", "9", " ", Enter);
  EXPECT_EQ(choose(charts::kMainMenu), 1);
}

TEST_F(MenuTest, EscReturnsZeroAndTheMenuReopensOnItsOwnLastChoice) {
  keys("d");
  EXPECT_EQ(choose(charts::kPedigreeMenu), 4);
  // The highlight moves from DATES to NOTES before the Esc, yet the next run opens on DATES:
  // leaving with Esc does not replace the last choice.
  keys(Right, Right, Esc);
  EXPECT_EQ(choose(charts::kPedigreeMenu), 0);
  EXPECT_EQ(choose(charts::kPedigreeMenu), -1);
  EXPECT_EQ(row4(), "Set Print Birth/Death Dates" + std::string(33, ' '));
  EXPECT_EQ(choose(charts::kDescendantsMenu), -1);
  EXPECT_EQ(row4(), "Select Individual to Chart" + std::string(34, ' '));
  EXPECT_EQ(choose(charts::kWaitingMenu), -1);
  EXPECT_EQ(screen_row(3), "YES  NO  " + std::string(71, ' '));
  EXPECT_EQ(cell(3, 1).attr, attr(kHighlight, kHighlightBackground));
}

}  // namespace
