// The command loop driven through the whole program: the QUIT menu and its hand-overs, one
// selection shared by every chart menu, SCAN and the second individual, the NO/YES and
// OPTIONS menus, what leaving a menu does to the window area, and the remembered choices.
#include <filesystem>
#include <string>
#include <vector>

#include "charts/shell/menu.h"
#include "charts/shell/command_loop.h"
#include "charts/shell/settings.h"
#include "charts/shell/startup.h"
#include "console/printer.h"
#include "tests/support/harness.h"
#include "tests/support/selection_support.h"

namespace {

using namespace kinroll_test;
using charts::settings;

// Scripted keys drive the whole program, and the tests compare what is left afterwards: screen
// rows, settings, printer bytes and the way the program ended. A run gives true when the keys are
// used up and the program still waits, and false when it has ended; ended then holds the status
// and the next program. Rows are compared over all 80 columns, so expected text is padded first. A
// recorder keeps the screen of each wait for a key, for tests that look at the steps in between.
// Settings outlive a run, so tests with several runs clear what they depend on.
std::string fill(const std::string& text, std::size_t width = 80) {
  std::string s = text;
  // Resizing also cuts: an expected text of more than 80 characters would lose its end without
  // notice.
  s.resize(width, ' ');
  return s;
}

// Row 3 of a menu: every keyword followed by two blanks.
std::string menu_row(const std::vector<std::string>& keywords) {
  std::string row;
  for (const std::string& k : keywords) row += k + "  ";
  return fill(row);
}

// The eight keywords with their two blanks take 74 columns, and fill adds the last 6.
const std::string kMainRow =
    menu_row({"PEDIGREE", "DESCENDANTS", "ANCESTORS", "FAMILY", "RELATIONS", "SCAN", "OPTIONS", "QUIT"});
const std::string kQuitRow = menu_row({"CHARTS", "MAINTENANCE", "REORG", "PC-DOS"});
const std::string kChartRow = menu_row({"SELECT", "RUN", "GENERATIONS", "DATES", "IDs", "NOTES"});
const std::string kFamilyRow = menu_row({"SELECT", "RUN", "NOTES"});
// NO stands first here, while the WAITING menu has YES first, so this row does not serve for that
// menu.
const std::string kNoYesRow = menu_row({"NO", "YES"});
const std::string kBlankRow(80, ' ');

class CommandLoopTest : public KinrollTest {
 protected:
  void SetUp() override {
    KinrollTest::SetUp();
    write_options_file();
    // The order of the calls fixes the record numbers that spouse, parents and the tests use: Anna
    // is 1, Karl 2 and Eva 3.
    Database db;
    db.person("Anna Lind", Sex::female).spouse(2).born("04JUL1776");
    db.person("Karl Lind", Sex::male).spouse(1);
    db.person("Eva Lind", Sex::female).parents(2, 1);
    db.write();
    // The recorder wraps the backend of the base fixture, so scripted keys still go into backend
    // while the screens are read from recorder.waits.
    console::install_backend(&recorder);
  }

  // The cells of row 3 in the highlight colours, read as text.
  std::string highlighted(const console::Screen& s) const {
    // All highlighted cells of the row are joined, so equality with one keyword also proves that
    // neither its trailing blanks nor a second keyword is highlighted.
    std::string word;
    for (int c = 1; c <= 80; ++c)
      if (s.cell(3, c).attr == attr(kHighlight, kHighlightBackground)) word += s.char_at(3, c);
    return word;
  }
  std::string highlighted() const { return highlighted(console::screen()); }

  // Start-up as the program does it, then rows 8-13 filled with a mark, then the command loop.
  bool start_loop_with_marked_window() {
    return run([] {
      charts::read_options_file();
      console::set_colour(settings.text_colour, settings.background_colour);
      console::clear_screen();
      charts::draw_banner();
      charts::load_menu_table();
      // The marks go on after the screen is cleared and the banner drawn, so that only the command
      // loop can have removed them.
      for (int r = 8; r <= 13; ++r) console::put_text(r, 1, std::string(80, '#'), 7, 0);
      charts::command_loop();
    });
  }

  // Built from the backend member of the base class, which exists before any member of this class.
  ScreenRecorder recorder{backend};
};

TEST_F(CommandLoopTest, EscAtTheMainMenuOpensQuitAndEscOrChartsComesBack) {
  struct Case {
    std::vector<NamedKey> keys;
    // A reference is enough because the row constants live as long as the program.
    const std::string& row3;
  } cases[] = {
      {{Esc}, kQuitRow},
      {{Esc, Esc}, kMainRow},
      {{Esc, NamedKey{console::char_key('c')}}, kMainRow},
      {{Esc, Enter}, kMainRow},
      {{NamedKey{console::char_key('q')}}, kQuitRow},
      {{NamedKey{console::char_key('q')}, Esc}, kMainRow},
  };
  for (const Case& c : cases) {
    // Keys left over from the case before would otherwise be read first.
    backend.keys.clear();
    for (const NamedKey& k : c.keys) keys(k);
    EXPECT_TRUE(start_charts());
    EXPECT_EQ(screen_row(3), c.row3) << "after " << c.keys.size() << " keys";
  }
  // Back from QUIT the main menu highlights the keyword last chosen there.
  EXPECT_EQ(highlighted(), "QUIT");
}

// A letter alone leaves the highlight where it was, as the menu tests show, so the loop has to
// redraw the choice before it hands over. Without that redraw, CHARTS would still be highlighted
// here.
TEST_F(CommandLoopTest, QuitHandsOverWithTheChoiceStillShownHighlighted) {
  // Both programs must exist and be executable, or the QUIT menu reports a problem and stays
  // instead of ending.
  for (const char* program : {"KINROL-M", "KINROL-R"}) {
    write_file(program, "#!/bin/sh\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }
  // An empty program means that Charts ends without a successor. In the last case QUIT opens on
  // CHARTS, the first Left wraps round to PC-DOS and the second reaches REORG.
  struct Case {
    std::vector<NamedKey> keys;
    std::string program;
    std::string keyword;
    std::string description;
  } cases[] = {
      {{NamedKey{console::char_key('p')}}, "", "PC-DOS", "Exit Charts - Return to Disk Operating System"},
      {{NamedKey{console::char_key('M')}}, "KINROL-M", "MAINTENANCE", "Exit Charts - Go to Maintenance Menu"},
      {{NamedKey{console::char_key('r')}}, "KINROL-R", "REORG", "Exit Charts - Go to Data Base Reorganization Menu"},
      {{Left, Left, Enter}, "KINROL-R", "REORG", "Exit Charts - Go to Data Base Reorganization Menu"},
  };
  for (const Case& c : cases) {
    backend.keys.clear();
    // The end of the case before would otherwise still satisfy the check below, even if this run
    // had not ended.
    ended.reset();
    keys(Esc);
    for (const NamedKey& k : c.keys) keys(k);
    EXPECT_FALSE(start_charts()) << c.keyword;
    // Must stop the test on failure, since the next lines read through ended.
    ASSERT_TRUE(ended) << c.keyword;
    EXPECT_EQ(ended->status, 0);
    EXPECT_EQ(ended->program, c.program);
    EXPECT_EQ(ended->message, "");
    EXPECT_EQ(screen_row(3), kQuitRow);
    EXPECT_EQ(highlighted(), c.keyword);
    EXPECT_EQ(screen_row(4), fill(c.description));
    EXPECT_EQ(screen_row(1), fill("Kinroll"));
  }
}

// A program that is not there, or not to be trusted, is said on row 25 with its name
// highlighted; after the Esc the QUIT menu is back with the choice highlighted.
TEST_F(CommandLoopTest, QuitToAProgramThatIsNotThereSaysWhyAndStaysInTheQuitMenu) {
  struct Case {
    const char* what;
    std::filesystem::perms mode;  // of the data folder's KINROL-M; none for no file
    std::string row25;
  } cases[] = {
      {"missing", std::filesystem::perms::none, "KINROL-M not found in the data folder or on PATH ... Press [Esc] to continue"},
      {"not executable", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
       "KINROL-M found but may not be run (not executable) ... Press [Esc] to continue"},
      {"writable by others", std::filesystem::perms::owner_all | std::filesystem::perms::others_write,
       "KINROL-M in the data folder is writable by others ... Press [Esc] to continue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing a file that does not exist is no error, so this also works for the first case;
    // later cases get a new file with only their own mode.
    std::filesystem::remove("KINROL-M");
    if (c.mode != std::filesystem::perms::none) {
      write_file("KINROL-M", "#!/bin/sh\n");
      std::filesystem::permissions("KINROL-M", c.mode);
    }
    backend.keys.clear();
    // The script stops short of the last Esc, so the message is still on row 25 when the screen is
    // checked.
    keys(Esc, "m");
    EXPECT_TRUE(start_charts());
    EXPECT_EQ(screen_row(25), fill(c.row25));
    // KINROL-M takes columns 1 to 8, so column 9 is the first one back in the title colours.
    EXPECT_EQ(cell(25, 1).attr, attr(kHighlight, kHighlightBackground));
    EXPECT_EQ(cell(25, 9).attr, attr(kTitle, kBackground));

    backend.keys.clear();
    // Each start begins at the main menu again, so the whole path is repeated with the closing Esc
    // added.
    keys(Esc, "m", Esc);
    EXPECT_TRUE(start_charts());
    EXPECT_EQ(screen_row(25), kBlankRow);
    EXPECT_EQ(screen_row(3), kQuitRow);
    EXPECT_EQ(highlighted(), "MAINTENANCE");
    EXPECT_EQ(screen_row(4), fill("Exit Charts - Go to Maintenance Menu"));
  }
}

// Enter and Space complete the SELECT, and the Esc after them leaves the PEDIGREE menu. The other
// chart menus are then only opened and left, which must not disturb the selection.
TEST_F(CommandLoopTest, APersonSelectedInPedigreeIsTheSelectionInEveryChartMenu) {
  keys("p", "s", "Eva", Enter, Space, Esc, "d", Esc, "a", Esc, "f");
  EXPECT_TRUE(start_charts());
  EXPECT_EQ(charts::menu_table.last_menu, charts::kFamilyMenu);
  EXPECT_EQ(screen_row(3), kFamilyRow);
  EXPECT_EQ(settings.selected_person, 3);
  EXPECT_EQ(settings.name_text, "Eva Lind");
  // RUN there takes the selection without a new SELECT.
  charts::reset_charts_state();
  // The reset before this drops Eva from the first run, so she is selected afresh, and the r in
  // the FAMILY menu is its RUN.
  keys("p", "s", "Eva", Enter, Space, Esc, "f", "r");
  EXPECT_TRUE(start_charts());
  EXPECT_EQ(settings.selected_person, 3);
  EXPECT_EQ(screen_row(2), fill(std::string(25, ' ') + "FAMILY GROUP SHEET for Eva Lind"));
  EXPECT_EQ(screen_row(25), fill("Press [Esc] to continue"));
}

// Entering a SCAN choice gives up the selected person even when its SELECT is cancelled; only the
// name text survives. Typing writes over the offered text, so K on "Eva Lind" gives "Kva Lind".
TEST_F(CommandLoopTest, ScanSelectAndScanRunLeaveNobodySelected) {
  struct Case {
    std::string name;
    std::vector<NamedKey> scan;
    std::string name_text;
  } cases[] = {
      {"SELECT", {NamedKey{console::char_key('s')}, NamedKey{console::char_key('K')}, Enter}, "Kva Lind"},
      {"SELECT cancelled", {NamedKey{console::char_key('s')}, Esc}, "Eva Lind"},
      {"RUN", {NamedKey{console::char_key('r')}}, "Eva Lind"},
  };
  for (const Case& c : cases) {
    charts::reset_charts_state();
    keys("p", "s", "Eva", Enter, Space, Esc, "s");
    for (const NamedKey& k : c.scan) keys(k);
    EXPECT_TRUE(start_charts());
    EXPECT_EQ(settings.selected_person, 0) << c.name;
    EXPECT_FALSE(settings.scan_mode) << c.name;
    EXPECT_EQ(settings.name_text, c.name_text) << c.name;
  }
}

TEST_F(CommandLoopTest, AfterScanSelectPedigreeRunAsksForSelect) {
  // The Enter after the second s takes the offered "Eva Lind" as it stands, and the Esc leads back
  // to the main menu. The text is then still there but no person is selected, so RUN refuses.
  keys("p", "s", "Eva", Enter, Space, Esc, "s", "s", Enter, Esc, "p", "r");
  EXPECT_TRUE(start_charts());
  EXPECT_EQ(screen_row(25), fill("Use SELECT option before RUN ... Press [Esc] to continue"));
}

TEST_F(CommandLoopTest, SecondReplacesOnlyTheSecondIndividualAndOffersItsLastText) {
  // In the RELATIONS menu s opens the menu of the two individuals, which stays open after a
  // selection; that is why "2" can follow at once.
  keys("r", "s", "1", "Anna", Enter, Space, "2", "Eva", Enter, Space);
  EXPECT_TRUE(start_charts());
  EXPECT_EQ(settings.selected_person, 1);
  EXPECT_EQ(settings.name_text, "Anna Lind");
  EXPECT_EQ(settings.second_person, 3);
  EXPECT_EQ(settings.second_name_text, "Eva Lind");

  // A second text that fits nobody: the second individual is gone, the first stays.
  recorder.waits.clear();
  // Clears the names of the first run; without this the first two prompts would not open blank as
  // expected below.
  charts::reset_charts_state();
  keys("r", "s", "1", "Anna", Enter, Space, "2", "Eva", Enter, Space, "2", "Kar", Enter, Esc, "1");
  EXPECT_TRUE(start_charts());
  EXPECT_EQ(settings.selected_person, 1);
  EXPECT_EQ(settings.name_text, "Anna Lind");
  EXPECT_EQ(settings.second_person, 0);
  EXPECT_EQ(settings.second_name_text, "Kar Lind");
  // Each prompt opens on the last text of its own individual.
  std::vector<std::string> offered;
  for (std::size_t i = 0; i < recorder.waits.size(); ++i) {
    const console::Screen& w = recorder.waits[i];
    // Each typed character is a wait with a visible cursor too, so only the change from hidden to
    // visible counts as a new prompt. The test for 0 keeps the index from going below the first
    // wait.
    const bool opens = w.cursor_visible() && (i == 0 || !recorder.waits[i - 1].cursor_visible());
    if (opens && w.row_text(3).rfind("Specify Name of Individual", 0) == 0) offered.push_back(w.row_text(4));
  }
  // The second prompt is blank although Anna is already chosen, the third offers the second
  // individual's text, and the last shows that "Kar" did not touch the first one's.
  EXPECT_EQ(offered, (std::vector<std::string>{kBlankRow, kBlankRow, fill("Eva Lind"), fill("Anna Lind")}));
}

TEST_F(CommandLoopTest, IdsChosenInTheAncestorsMenuHoldForThePedigree) {
  keys("a", "i", "y", Esc, "p", "i");
  EXPECT_TRUE(start_charts());
  EXPECT_TRUE(settings.print_ids);
  EXPECT_EQ(screen_row(3), kNoYesRow);
  EXPECT_EQ(highlighted(), "YES");
}

TEST_F(CommandLoopTest, TheNoYesMenusSetTheirOwnSettingAndEscKeepsIt) {
  // The same letter means different things by menu: n is NOTES in the PEDIGREE menu and NO in a
  // NO/YES menu. IDs go to YES and back to NO, while DATES and NOTES are set to YES and later left
  // with Esc.
  keys("p", "d", "y", "n", "y", "i", "y", "i", "n", "d", Esc, "n", Esc);
  EXPECT_TRUE(start_charts());
  EXPECT_TRUE(settings.print_dates);
  EXPECT_TRUE(settings.print_notes);
  EXPECT_FALSE(settings.print_ids);
  EXPECT_EQ(charts::menu_table.last_menu, charts::kPedigreeMenu);
}

// Turning the printer on sets the width to 150, and turning it off again keeps 150. The 80 in the
// last two cases needs a fresh state, as the cases before them end at 150.
TEST_F(CommandLoopTest, PrinterYesSetsTheDeviceWidthAndNoLeavesIt) {
  struct Case {
    std::vector<std::string> keys;
    bool printer_reports;
    int width;
  } cases[] = {
      {{"o", "p", "y", "p", "n"}, false, 150},
      {{"o", "p", "y"}, true, 150},
      {{"o", "p", "n"}, false, 80},
      {{"o", "p", "\x1b"}, false, 80},
  };
  for (const Case& c : cases) {
    charts::reset_charts_state();
    for (const std::string& k : c.keys) keys(k);
    EXPECT_TRUE(start_charts());
    EXPECT_EQ(settings.printer_reports, c.printer_reports) << c.keys.size() << " keys";
    EXPECT_EQ(console::current_printer_width(), c.width) << c.keys.size() << " keys";
  }
}

TEST_F(CommandLoopTest, ARefusedRelationsRunStillEndsThePrintedChart) {
  // Nobody is selected, so the second r, RUN, is refused, and the last Esc closes the message. The
  // line end is all the printer gets.
  keys("o", "p", "y", Esc, "r", "r", Esc);
  EXPECT_TRUE(start_charts());
  EXPECT_EQ(charts::menu_table.last_menu, charts::kRelationsMenu);
  EXPECT_EQ(printer_bytes(), "\r\n");
  EXPECT_EQ(screen_row(1), fill("Kinroll"));
}

TEST_F(CommandLoopTest, WaitingMenuTurnsThePauseOffAndOn) {
  struct Case {
    std::string keys;
    // Each character is one key: o OPTIONS, w WAITING, then n, y or Esc. A hex escape takes in
    // every hex digit after it, so a key such as d cannot directly follow \x1b in one literal.
    bool pause;
  } cases[] = {{"own", false}, {"ownwy", true}, {"ow\x1b", true}, {"ownw\x1b", false}};
  for (const Case& c : cases) {
    charts::reset_charts_state();
    keys(c.keys);
    EXPECT_TRUE(start_charts());
    EXPECT_EQ(settings.pause_at_bottom, c.pause) << "keys " << c.keys;
    EXPECT_EQ(charts::menu_table.last_menu, charts::kOptionsMenu) << "keys " << c.keys;
  }
}

TEST_F(CommandLoopTest, OnlyLeavingAChartMenuBlanksTheWindowArea) {
  // SCAN counts as a chart menu here. OPTIONS, QUIT, the setting menus and the menu of the two
  // individuals leave the marks alone.
  struct Case {
    std::string keys;
    bool blanked;
  } cases[] = {
      {"p\x1b", true},  {"d\x1b", true},  {"a\x1b", true},  {"f\x1b", true},  {"r\x1b", true},
      {"s\x1b", true},  {"o\x1b", false}, {"pi\x1b", false}, {"pd\x1b", false}, {"pn\x1b", false},
      {"fn\x1b", false}, {"op\x1b", false}, {"ow\x1b", false}, {"rs\x1b", false}, {"q\x1b", false},
  };
  for (const Case& c : cases) {
    backend.keys.clear();
    keys(c.keys);
    EXPECT_TRUE(start_loop_with_marked_window());
    for (int r = 8; r <= 13; ++r)
      EXPECT_EQ(screen_row(r), c.blanked ? kBlankRow : std::string(80, '#')) << "keys " << c.keys << ", row " << r;
  }
}

TEST_F(CommandLoopTest, EveryMenuReopensOnItsOwnLastChoice) {
  keys("p", "d", "y", Esc, "d", "d", Esc, Esc, "p", "d");
  EXPECT_TRUE(start_charts());
  struct Step {
    std::size_t wait;
    std::string row3;
    std::string highlighted;
  } steps[] = {
      {0, kMainRow, "PEDIGREE"},  {1, kChartRow, "SELECT"}, {2, kNoYesRow, "NO"},
      {3, kChartRow, "DATES"},     // PEDIGREE after DATES
      {4, kMainRow, "PEDIGREE"},  {5, kChartRow, "SELECT"},  // DESCENDANTS keeps its own
      {6, kNoYesRow, "YES"},        // the DATES menu is one menu for all charts
      {7, kChartRow, "DATES"},    {8, kMainRow, "DESCENDANTS"}, {9, kChartRow, "DATES"},
      {10, kNoYesRow, "YES"},
  };
  // Ten keys make eleven waits, the last with no key left. A shorter list must stop the test
  // before it is indexed.
  ASSERT_EQ(recorder.waits.size(), 11u);
  for (const Step& s : steps) {
    EXPECT_EQ(recorder.waits[s.wait].row_text(3), s.row3) << "wait " << s.wait;
    EXPECT_EQ(highlighted(recorder.waits[s.wait]), s.highlighted) << "wait " << s.wait;
  }
}

}  // namespace
