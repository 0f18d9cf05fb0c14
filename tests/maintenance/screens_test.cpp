// KINROL-M's screens against the demonstration's pictures of them: the menus with their
// keywords and descriptions, the person window, the questions and the selection window.
#include <algorithm>
#include <string>
#include <vector>

#include "charts/interaction/line_editor.h"
#include "charts/shell/settings.h"
#include "console/cp437.h"
#include "demo/script.h"
#include "maintenance/person_window.h"
#include "tests/maintenance/maintenance_support.h"

namespace kinroll_test {
namespace {

using Lines = std::vector<std::string>;

// The maintenance section of the shipped script: from its title page to the charts'.
Lines maintenance_pages() {
  const Lines script = demo::shipped_script();
  const auto first = std::find_if(script.begin(), script.end(),
                                  [](const std::string& l) { return l.find("M A I N T E N A N C E") != std::string::npos; });
  const auto last = std::find_if(first, script.end(), [](const std::string& l) { return l.find("C H A R T S") != std::string::npos; });
  return Lines(first, last);
}

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  return text;
}

// A banner of the demo: its menu line without the brackets, the highlighted keyword and the
// description, as the program's rows 3 and 4 show them.
struct Banner {
  std::string keywords;
  std::string highlighted;
  std::string description;
};

std::vector<Banner> menu_banners(const Lines& pages) {
  std::vector<Banner> banners;
  for (std::size_t i = 0; i + 2 < pages.size(); ++i) {
    if (pages[i].rfind(".KIN", 0) != 0) continue;
    std::string menu = pages[i + 1];
    const std::size_t open = menu.find('[');
    const std::size_t close = menu.find(']');
    if (open == std::string::npos || close == std::string::npos) continue;
    const std::string keyword = menu.substr(open + 1, close - open - 1);
    menu[open] = ' ';
    menu[close] = ' ';
    banners.push_back({trimmed(menu), keyword, trimmed(pages[i + 2])});
  }
  return banners;
}

// The keyword highlighted on row 3: the run of cells in the highlight colours.
std::string highlighted_keyword(const console::Screen& screen) {
  std::string word;
  for (int c = 1; c <= 80; ++c)
    if (screen.cell(3, c).attr == console::make_attribute(kHighlight, kHighlightBackground)) word.push_back(screen.char_at(3, c));
  return word;
}

class ScreensTest : public MaintenanceTest {
 protected:
  void SetUp() override {
    MaintenanceTest::SetUp();
    write_options_file();
  }
};

// Every menu banner of the demo's maintenance pages, reached by the keys a user presses to
// see it, shows the same keywords, highlight and description.
TEST_F(ScreensTest, EveryMenuOfTheDemoIsTheProgramsMenu) {
  const NamedKey m{console::char_key('m')}, a{console::char_key('a')}, s{console::char_key('s')};
  const std::vector<std::vector<NamedKey>> reached_by = {
      {Right},        // CHARTS [MAINTENANCE] REORG  INFO  PC-DOS
      {m},            // [ADD] CHANGE  DELETE
      {m, Right},     // ADD [CHANGE] DELETE
      {m, Right, Right},
      {m},
      {m, a},         // [NAME] SPOUSE  PARENTS
      {m, a},
      {m, a, Right},  // NAME [SPOUSE] PARENTS
      {m, a, s},      // [INDIVIDUAL-ID] SPOUSE-ID  JOIN
      {m, a, s},
      {m, a, s, Right},
      {m, a, s, Right, Right},
      {m, a, Right, Right},  // NAME  SPOUSE [PARENTS]
      {m, Right},
      {m, Right, Right},
  };
  const std::vector<Banner> banners = menu_banners(maintenance_pages());
  ASSERT_EQ(banners.size(), reached_by.size()) << "a banner of the demo has no keys to reach it here";
  for (std::size_t i = 0; i < banners.size(); ++i) {
    SCOPED_TRACE("banner " + std::to_string(i + 1) + ": " + banners[i].keywords);
    backend.keys.clear();
    for (const NamedKey& k : reached_by[i]) keys(k);
    EXPECT_TRUE(start_kinrol_m());
    EXPECT_EQ(row(3), banners[i].keywords);
    EXPECT_EQ(highlighted_keyword(console::screen()), banners[i].highlighted);
    EXPECT_EQ(row(4), banners[i].description);
  }
}

// The demo's boxes that list a menu's keywords with their descriptions ("NAME .......... Change
// the Name of an Individual") describe the keywords as the program's description line does.
TEST_F(ScreensTest, TheKeywordListsOfTheDemoAreTheProgramsDescriptions) {
  struct Case {
    std::vector<NamedKey> to_menu;
    std::string keyword;
  };
  const auto key = [](char c) { return NamedKey{console::char_key(c)}; };
  const std::vector<Case> cases = {
      {{key('m'), key('a'), Right, Right, Enter}, "CHILD-ID"},
      {{key('m'), key('a'), Right, Right, Enter, Right}, "PARENTS-ID"},
      {{key('m'), key('a'), Right, Right, Enter, Right, Right}, "JOIN"},
      {{key('m'), key('c')}, "NAME"},
      {{key('m'), key('c'), Right}, "PARENTS"},
      {{key('m'), key('c'), Right, Right}, "MARRIAGE-INFO"},
      {{key('m'), key('d')}, "NAME"},
      {{key('m'), key('d'), Right}, "SPOUSE"},
      {{key('m'), key('d'), Right, Right}, "PARENTS"},
  };
  // Each listed keyword with its description, as the demo's boxes give them, in their order:
  // "CHILD-ID .... Identify Child for Child/Parent Relationship".
  std::vector<std::pair<std::string, std::string>> listed;
  for (const std::string& line : maintenance_pages()) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || line[0] == '.') continue;
    const std::size_t end = line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ-", start);
    if (end == start || end == std::string::npos || line.compare(end, 2, " .") != 0) continue;
    const std::size_t description = line.find_first_not_of(". ", end);
    if (description == std::string::npos) continue;
    listed.emplace_back(line.substr(start, end - start), trimmed(line.substr(description)));
  }
  ASSERT_EQ(listed.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].keyword);
    EXPECT_EQ(listed[i].first, cases[i].keyword);
    backend.keys.clear();
    for (const NamedKey& k : cases[i].to_menu) keys(k);
    EXPECT_TRUE(start_kinrol_m());
    EXPECT_EQ(highlighted_keyword(console::screen()), cases[i].keyword);
    EXPECT_EQ(row(4), listed[i].second);
  }
}

// The demo's person window, empty (page 10) and with Axel Sjöberg typed in (page 12), is the
// program's window row by row.
TEST_F(ScreensTest, ThePersonWindowIsTheDemosRowByRow) {
  const Lines pages = maintenance_pages();
  std::vector<Lines> blocks;  // the text blocks that begin with the window's top row
  for (std::size_t i = 0; i + 1 < pages.size(); ++i) {
    if (pages[i].rfind(".ORG 06,01", 0) != 0 || pages[i + 1].rfind(cp("┌─ Individual"), 0) != 0) continue;
    Lines block;
    for (std::size_t j = i + 1; j < pages.size() && pages[j] != ".ORGEND"; ++j) block.push_back(pages[j]);
    blocks.push_back(block);
  }
  ASSERT_GE(blocks.size(), 2u);

  keys("m", "a", "n");
  EXPECT_TRUE(start_kinrol_m());
  ASSERT_EQ(blocks[0].size(), 18u);
  for (std::size_t r = 0; r < blocks[0].size(); ++r) {
    std::string expected = blocks[0][r];
    expected.resize(80, ' ');
    EXPECT_EQ(screen_row(6 + static_cast<int>(r)), expected) << "row " << 6 + r;
  }
  // The cursor waits in the name field.
  EXPECT_EQ(console::screen().cursor_row(), 7);
  EXPECT_EQ(console::screen().cursor_column(), 10);
  EXPECT_TRUE(console::screen().cursor_visible());

  backend.keys.clear();
  keys("m", "a", "n", cp("Axel Sjöberg"), Tab, "M", Tab, "09JAN1879");
  EXPECT_TRUE(start_kinrol_m());
  for (std::size_t r = 0; r < blocks[1].size(); ++r) {
    std::string expected = blocks[1][r];
    expected.resize(80, ' ');
    EXPECT_EQ(screen_row(6 + static_cast<int>(r)), expected) << "row " << 6 + r;
  }
}

// Tab and Down go on to the next field, Shift-Tab and Up back, round the window; typing a
// field full sends the cursor to its start, as in the charts' line editor.
TEST_F(ScreensTest, TheWindowsKeysMoveBetweenItsFields) {
  struct Case {
    std::vector<NamedKey> keys;
    int row;
    int column;
  } cases[] = {
      {{Tab}, 7, 47},
      {{Down, Down}, 8, 16},
      {{Tab, Tab, Tab}, 8, 38},
      {{ShiftTab}, 22, 5},  // from the name back round to the last note line
      {{Up, Up}, 21, 5},
      {{NamedKey{console::char_key('x')}, Backspace}, 7, 10},
      {{Tab, NamedKey{console::char_key('m')}}, 7, 47},  // a field of one column
  };
  for (const Case& c : cases) {
    backend.keys.clear();
    keys("m", "a", "n");
    for (const NamedKey& k : c.keys) keys(k);
    EXPECT_TRUE(start_kinrol_m());
    EXPECT_EQ(console::screen().cursor_row(), c.row) << c.keys.size() << " keys";
    EXPECT_EQ(console::screen().cursor_column(), c.column) << c.keys.size() << " keys";
  }
}

// Esc in the window stores nothing and goes back to the ADD menu with the window gone; so does
// Enter on the empty window.
TEST_F(ScreensTest, EscOrEnterOnAnEmptyWindowGoesBackToTheAddMenu) {
  for (const NamedKey& leave : {Esc, Enter}) {
    backend.keys.clear();
    keys("m", "a", "n", leave);
    EXPECT_TRUE(start_kinrol_m());
    EXPECT_EQ(row(3), "NAME  SPOUSE  PARENTS");
    for (int r = 6; r <= 24; ++r) EXPECT_EQ(row(r), "") << "row " << r;
  }
}

// Name and sex are required, and a wrong date is said on row 25; after the Esc the cursor is
// back in the field at fault, the typing kept.
TEST_F(ScreensTest, AProblemOfTheWindowIsSaidAndTheCursorGoesBackToItsField) {
  struct Case {
    std::vector<std::string> typed;  // name, then each further field after a Tab
    std::string row24;               // where a long problem begins
    std::string row25;
    int row;
    int column;
  } cases[] = {
      {{"", "M"}, "", "Name must be given ... Press [Esc] to continue", 7, 10},
      {{"Axel"}, "", "The sex must be given: M or F ... Press [Esc] to continue", 7, 47},
      {{"Axel", "X"}, "", "The sex must be given: M or F ... Press [Esc] to continue", 7, 47},
      {{"Axel", "m", "31FEB1879"}, "", "Birth date '31FEB1879': FEB 1879 has no day 31 ... Press [Esc] to continue", 8, 16},
      {{"Axel", "M", "", "", "1879X"}, "Death date '1879X' is not a date: write DDMMMYYYY", "(04JUL1776), MMMYYYY (JUL1776) or YYYY (1776) ... Press [Esc] to continue", 9, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed[0] + " " + (c.typed.size() > 1 ? c.typed[1] : ""));
    const auto type_window = [&] {
      backend.keys.clear();
      keys("m", "a", "n");
      for (std::size_t i = 0; i < c.typed.size(); ++i) {
        if (i > 0) keys(Tab);
        keys(c.typed[i]);
      }
      keys(Enter);
    };
    type_window();
    EXPECT_TRUE(start_kinrol_m());
    EXPECT_EQ(row(24), c.row24);
    EXPECT_EQ(row(25), c.row25);
    type_window();
    keys(Esc);
    EXPECT_TRUE(start_kinrol_m());
    EXPECT_EQ(console::screen().cursor_row(), c.row);
    EXPECT_EQ(console::screen().cursor_column(), c.column);
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(row(25), "");
    EXPECT_EQ(charts::read_field(7, 10, 4), (c.typed[0] + "    ").substr(0, 4));
  }
}

}  // namespace
}  // namespace kinroll_test
