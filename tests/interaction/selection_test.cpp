// SELECT and the selection window: the lookup, the window's rows, the ring of fitting persons
// and end markers, the window keys, scan mode, selecting by number, and the window area.
#include <optional>
#include <string>
#include <vector>

#include "charts/database/person_table.h"
#include "charts/interaction/selection.h"
#include "charts/shell/settings.h"
#include "tests/support/harness.h"
#include "tests/support/selection_support.h"

namespace {

using namespace kinroll_test;
using charts::settings;

// Drives SELECT with scripted keys over a small family and compares the window, row 25 and the
// settings with rows built by the helpers below. Those helpers count bytes: cp turns a
// line-drawing character into a single byte, so an expected row is exactly 80 long. A recorder
// keeps a copy of the screen at the waits for a key, which lets a test follow the window from key
// to key and not just see its last state. Looping tests clear the keys, and where it matters the
// recorded waits, name text and screen, before the next case.
std::string repeat(const std::string& piece, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}
std::string rule(int n) { return repeat(cp("─"), n); }
// Cuts as well as pads: a text longer than the width loses its end.
std::string fill(const std::string& text, std::size_t width) {
  std::string s = text;
  s.resize(width, ' ');
  return s;
}
// A text of blanks alone gives an empty string, since there is no last character to keep.
std::string trimmed(const std::string& text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? "" : text.substr(0, last + 1);
}

const std::string kBlankRow(80, ' ');
// Written in the form shown() returns. On a marker the border covers the number, so three line
// characters stand where the digits would be; the marker text is 26 characters long and fills the
// name field exactly.
const std::string kTopShown = cp("───") + " -------TOP OF DATA--------";
const std::string kBottomShown = cp("───") + " ------BOTTOM OF DATA------";
// The legend is 62 characters between two margins of 9, so it occupies columns 10 to 71. The bytes
// 18 and 19 hex are the arrow glyphs of the PC character set.
const std::string kLegendRow = std::string(9, ' ') + "[\x18] - Up    [\x19] - Down    [Space Bar] - Select    [Esc] - Quit" +
                               std::string(9, ' ');

// Row 9 of the window as it shows a person (or, with empty values, a marker).
std::string person_row(const std::string& name, const std::string& sex, const std::string& born, const std::string& died) {
  // The name starts at column 11, the sex letter stands at 47, the birth date starts at 58 and the
  // death date at 70. The sex must be one character, a blank when there is none; an empty string
  // would make the row 79 long.
  return cp("│") + "   Name: " + fill(name, 26) + "     Sex: " + sex + std::string(8, ' ') + "b." + fill(born, 9) + " d." +
         fill(died, 9) + " " + cp("│");
}

// One labelled row of the window (10-12) with the name shown in it.
std::string family_row(const std::string& label, const std::string& name) {
  // The label must be seven characters long, as "Father:" is, to bring the name to column 11 and
  // the right border to column 80.
  return cp("│") + " " + label + " " + fill(name, 26) + std::string(43, ' ') + cp("│");
}

class SelectionTest : public KinrollTest {
 protected:
  void SetUp() override {
    KinrollTest::SetUp();
    write_options_file();
    load_options();
    console::clear_screen();
    // Must come after the base set-up, so that the key waits of the test pass through the
    // recorder.
    console::install_backend(&recorder);
  }

  // 1 Anna Lind and 2 Karl Lind, married; 3 Eva Lind their daughter; 4 in capitals; 5 without
  // a sex code; 6 Lena Lindberg, Anna's daughter.
  void write_family() {
    // The order of these calls gives the numbers 1 to 6 that the links refer to, so a person
    // inserted in the middle would shift spouses, parents and the expected results of many tests.
    Database db;
    db.person("Anna Lind", Sex::female).spouse(2).born("04JUL1776").died("12MAR1840");
    db.person("Karl Lind", Sex::male).spouse(1).born("01JAN1770");
    db.person("Eva Lind", Sex::female).parents(2, 1).born("15MAY1800");
    db.person("ERIK LINDQVIST", Sex::male);
    db.person("Olof Lind", Sex::unknown).parents(2, 1);
    db.person("Lena Lindberg", Sex::female).mother(1).died("01DEC1899");
    db.write();
  }

  // True also when the keys run out while SELECT is waiting; the screen then stays as it was at
  // that wait, which many tests below rely on.
  bool select() {
    return run([] { charts::select_person(); });
  }

  // What the window showed at each wait for a window key: "003 Eva Lind", or a marker.
  std::vector<std::string> shown() const {
    std::vector<std::string> seen;
    for (const console::Screen& s : recorder.waits) {
      // A visible cursor means the name prompt is waiting, perhaps with an earlier window still on
      // the screen; a missing corner at row 8 means there is no window, as in a message pause.
      // Both kinds of wait are left out.
      if (s.cursor_visible() || s.char_at(8, 1) != cp("┌")[0]) continue;
      // Offsets count from 0 while screen columns count from 1: 75 is column 76, where the number
      // begins, and 10 is column 11, where the name begins.
      seen.push_back(s.row_text(8).substr(75, 3) + " " + trimmed(s.row_text(9).substr(10, 26)));
    }
    return seen;
  }

  void expect_rows(int first, const std::vector<std::string>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int r = first + static_cast<int>(i);
      // Catches a badly built expected row before it is blamed on the screen. The assertion leaves
      // this helper only; the calling test goes on.
      ASSERT_EQ(rows[i].size(), 80u) << "expected row " << r << " is not 80 characters";
      EXPECT_EQ(screen_row(r), rows[i]) << "row " << r;
    }
  }

  // Wraps the fixture's scripted backend, so keys still come from the script.
  ScreenRecorder recorder{backend};
};

TEST_F(SelectionTest, TheWindowShowsThePersonWithFamilyNamesDatesAndTheLegend) {
  write_family();
  // The script ends at the window's first wait, so the window and its legend are still showing for
  // the checks.
  keys("Eva", Enter);
  EXPECT_TRUE(select());
  expect_rows(8, {
                     cp("┌") + rule(74) + "003" + cp("─┐"),
                     cp("│") + "   Name: Eva Lind                       Sex: F        b.15MAY1800 d.          " + cp("│"),
                     family_row("Spouse:", ""),
                     family_row("Father:", "Karl Lind"),
                     family_row("Mother:", "Anna Lind"),
                     cp("└") + rule(78) + cp("┘"),
                 });
  expect_rows(25, {kLegendRow});
  const std::uint8_t high = attr(kHighlight, kHighlightBackground);
  // Samples the borders, labels and values: the whole window uses the highlight colours, including
  // the number in the top border.
  for (int c : {1, 2, 11, 47, 76, 80}) EXPECT_EQ(cell(8, c).attr, high) << "row 8 column " << c;
  for (int c : {1, 3, 11, 47, 58, 70, 80}) EXPECT_EQ(cell(9, c).attr, high) << "row 9 column " << c;
  EXPECT_EQ(cell(13, 80).attr, high);
  // Columns 9 and 10 lie on either side of the legend's left edge, and 71 is its last character;
  // the margin keeps the text colours.
  EXPECT_EQ(cell(25, 9).attr, attr(kText, kBackground));
  EXPECT_EQ(cell(25, 10).attr, attr(kTitle, kBackground));
  EXPECT_EQ(cell(25, 71).attr, attr(kTitle, kBackground));
  EXPECT_EQ(cell(14, 1).attr, attr(kText, kBackground));
}

TEST_F(SelectionTest, AnEndMarkerBlanksTheValuesAndCoversTheNumber) {
  write_family();
  // Anna is the first to fit, so Up goes to the top marker. Her spouse Karl was showing and must
  // disappear along with her number.
  keys("Anna", Enter, Up);
  EXPECT_TRUE(select());
  EXPECT_EQ(shown(), (std::vector<std::string>{"001 Anna Lind", kTopShown}));
  expect_rows(8, {
                     cp("┌") + rule(78) + cp("┐"),
                     cp("│") + "   Name: -------TOP OF DATA--------     Sex:          b.          d.          " + cp("│"),
                     family_row("Spouse:", ""),
                     family_row("Father:", ""),
                     family_row("Mother:", ""),
                     cp("└") + rule(78) + cp("┘"),
                 });
  expect_rows(25, {kLegendRow});
}

TEST_F(SelectionTest, FittingPersonsComeInNumberOrderRoundTheRingOfEndMarkers) {
  write_family();
  // For "Lind" the ring is 1, 2, 3, 5, 6, bottom marker, top marker and back to 1. Person 4 is
  // missing because the comparison minds capitals. Seven Downs go round once.
  struct Case {
    std::string text;
    std::vector<NamedKey> moves;
    std::vector<std::string> seen;
  } cases[] = {
      {"Lind",
       {Down, Down, Down, Down, Down, Down, Down},
       {"001 Anna Lind", "002 Karl Lind", "003 Eva Lind", "005 Olof Lind", "006 Lena Lindberg", kBottomShown, kTopShown,
        "001 Anna Lind"}},
      {"Lind",
       {Up, Up, Up, Up},
       {"001 Anna Lind", kTopShown, kBottomShown, "006 Lena Lindberg", "005 Olof Lind"}},
      // Leaving a marker against the ring's order goes back the way it came.
      {"Lind", {Up, Down}, {"001 Anna Lind", kTopShown, "001 Anna Lind"}},
      {"Lindb", {Down, Up}, {"006 Lena Lindberg", kBottomShown, "006 Lena Lindberg"}},
      // Capitals fit capitals only.
      {"LIND", {Down, Down, Down}, {"004 ERIK LINDQVIST", kBottomShown, kTopShown, "004 ERIK LINDQVIST"}},
      {"f L", {Up, Up, Up}, {"005 Olof Lind", kTopShown, kBottomShown, "005 Olof Lind"}},
  };
  for (const Case& c : cases) {
    // A window left from the case before could pass for a new one in shown().
    console::clear_screen();
    recorder.waits.clear();
    backend.keys.clear();
    // The prompt starts from this text and typing overwrites it, so a leftover "LIND" would turn
    // "f L" into "f LD".
    settings.name_text.clear();
    keys(c.text, Enter);
    for (const NamedKey& k : c.moves) keys(k);
    EXPECT_TRUE(select());
    EXPECT_EQ(shown(), c.seen) << "text \"" << c.text << "\"";
  }
}

TEST_F(SelectionTest, OtherKeysDoNotMoveTheWindow) {
  write_family();
  // The first Enter answers the name prompt; the second is pressed in the window, where it does
  // nothing.
  keys("Karl", Enter, Left, Right, Enter, Tab, "x", F1, Down);
  EXPECT_TRUE(select());
  // Seven keys, each read while Karl is shown; only the Down moves on, to the bottom marker.
  std::vector<std::string> expected(7, "002 Karl Lind");
  expected.push_back(kBottomShown);
  EXPECT_EQ(shown(), expected);
}

TEST_F(SelectionTest, SpaceSelectsThePersonShownAndKeepsTheFullNameForTheNextPrompt) {
  write_family();
  keys("Lind", Enter, Down, Down, Space);
  EXPECT_TRUE(select());
  EXPECT_EQ(settings.selected_person, 3);
  // The full name replaces the "Lind" that was typed, which is what the second run below finds as
  // its starting value.
  EXPECT_EQ(settings.name_text, "Eva Lind");
  // The window stays; only row 25 is blanked, in the text colours.
  EXPECT_EQ(screen_row(8), cp("┌") + rule(74) + "003" + cp("─┐"));
  EXPECT_EQ(screen_row(25), kBlankRow);
  EXPECT_EQ(cell(25, 1).attr, attr(kText, kBackground));
  EXPECT_EQ(console::screen().current_attribute(), attr(kText, kBackground));

  // With no keys the second run stops at the name prompt, leaving rows 3 and 4 to be read.
  backend.keys.clear();
  EXPECT_TRUE(select());
  EXPECT_EQ(screen_row(3), fill("Specify Name of Individual", 79) + " ");
  EXPECT_EQ(screen_row(4), fill("Eva Lind", 79) + " ");
}

TEST_F(SelectionTest, SpaceOnAnEndMarkerSelectsNobodyAndLeavesTheWindow) {
  write_family();
  // One Up from the only fitting person reaches the top marker and a second one the bottom marker,
  // so the length of the list tells below which marker to expect.
  for (const auto& marker : {std::vector<NamedKey>{Up, Space}, std::vector<NamedKey>{Up, Up, Space}}) {
    // Starting from a real selection shows that it is reset to 0 and not merely left alone.
    settings.selected_person = 2;
    backend.keys.clear();
    keys("Anna", Enter);
    for (const NamedKey& k : marker) keys(k);
    EXPECT_TRUE(select());
    EXPECT_EQ(settings.selected_person, 0);
    EXPECT_EQ(settings.name_text, "Anna");
    EXPECT_EQ(screen_row(8), cp("┌") + rule(78) + cp("┐"));
    EXPECT_EQ(screen_row(9), person_row(marker.size() == 2 ? "-------TOP OF DATA--------" : "------BOTTOM OF DATA------",
                                        " ", "", ""));
    EXPECT_EQ(screen_row(25), kBlankRow);
  }
}

TEST_F(SelectionTest, EscInTheWindowBlanksItAndRow25AndSelectsNobody) {
  write_family();
  settings.selected_person = 2;
  // Rows 7 and 14 border the window area and must survive the blanking of rows 8 to 13.
  console::put_text(7, 1, "seven", 7, 0);
  console::put_text(14, 1, "fourteen", 7, 0);
  keys("Lind", Enter, Down, Esc);
  EXPECT_TRUE(select());
  EXPECT_EQ(settings.selected_person, 0);
  EXPECT_EQ(settings.name_text, "Lind");
  expect_rows(7, {fill("seven", 80), kBlankRow, kBlankRow, kBlankRow, kBlankRow, kBlankRow, kBlankRow,
                  fill("fourteen", 80)});
  expect_rows(25, {kBlankRow});
  for (int r = 8; r <= 13; ++r) EXPECT_EQ(cell(r, 80).attr, attr(kText, kBackground)) << "row " << r;
}

TEST_F(SelectionTest, EscAtTheNamePromptChangesNothing) {
  write_family();
  settings.selected_person = 2;
  settings.name_text = "Karl Lind";
  keys("Eva  ", Esc);
  EXPECT_TRUE(select());
  // Unlike Esc in the window, which sets the selection to 0, Esc at the prompt keeps both the old
  // selection and the old name text.
  EXPECT_EQ(settings.selected_person, 2);
  EXPECT_EQ(settings.name_text, "Karl Lind");
  EXPECT_TRUE(shown().empty());
}

TEST_F(SelectionTest, ATextThatFitsNobodyShowsItsMessageAndSelectsNobody) {
  write_family();
  // Trailing blanks are dropped before the lookup, so three blanks count as no text and give the
  // bare pause. With six persons, 6.5 is already above the count, while 0.4 is treated like zero
  // and looked up as a name.
  struct Case {
    std::string typed;
    std::string name_text;
    std::string row25;
  } cases[] = {
      {"lind", "lind", "Not in Data Base ... lind ... Press [Esc] to continue"},
      {"Anna Lindx", "Anna Lindx", "Not in Data Base ... Anna Lindx ... Press [Esc] to continue"},
      {"   ", "", "Press [Esc] to continue"},
      {"", "", "Press [Esc] to continue"},
      // Numbers above the person count, and huge ones, are no person.
      {"7", "7", "Not in Data Base ... 7 ... Press [Esc] to continue"},
      {"6.5", "6.5", "Not in Data Base ... 6.5 ... Press [Esc] to continue"},
      {"99999999999999", "99999999999999", "Not in Data Base ... 99999999999999 ... Press [Esc] to continue"},
      {"1e400", "1e400", "Not in Data Base ... 1e400 ... Press [Esc] to continue"},
      // Zero and negative numbers are looked up as names.
      {"-99999999999999", "-99999999999999", "Not in Data Base ... -99999999999999 ... Press [Esc] to continue"},
      {"0.4", "0.4", "Not in Data Base ... 0.4 ... Press [Esc] to continue"},
  };
  for (const Case& c : cases) {
    recorder.waits.clear();
    backend.keys.clear();
    settings.selected_person = 3;
    settings.name_text.clear();
    keys(c.typed, Enter, Esc);
    EXPECT_TRUE(select());
    ASSERT_FALSE(recorder.waits.empty());
    // The Esc blanks row 25 afterwards, so the message has to be read from the copy made at the
    // last wait.
    EXPECT_EQ(recorder.waits.back().row_text(25), fill(c.row25, 80)) << "typed \"" << c.typed << "\"";
    EXPECT_EQ(settings.selected_person, 0) << "typed \"" << c.typed << "\"";
    EXPECT_EQ(settings.name_text, c.name_text);
    EXPECT_TRUE(shown().empty()) << "typed \"" << c.typed << "\"";
  }
}

TEST_F(SelectionTest, ATypedPersonNumberIsTheOneFittingPerson) {
  write_family();
  // A number makes a ring of that person and the two markers, so three moves either way come back
  // to the start. Blanks inside it are ignored (" 0 5" is 5) and fractions are rounded: 5.5 gives
  // 6 and 0.6 gives 1. Without Space on a person the typed text stays as the name text.
  struct Case {
    std::string typed;
    std::vector<NamedKey> moves;
    std::vector<std::string> seen;
    int selected;
    std::string name_text;
  } cases[] = {
      {"3", {Down, Down, Down, Space}, {"003 Eva Lind", kBottomShown, kTopShown, "003 Eva Lind"}, 3, "Eva Lind"},
      {"3", {Up, Up, Up}, {"003 Eva Lind", kTopShown, kBottomShown, "003 Eva Lind"}, 0, "3"},
      {" 0 5", {Space}, {"005 Olof Lind"}, 5, "Olof Lind"},
      {"5.5", {Space}, {"006 Lena Lindberg"}, 6, "Lena Lindberg"},
      {"0.6", {Space}, {"001 Anna Lind"}, 1, "Anna Lind"},
      {"1", {Down, Space}, {"001 Anna Lind", kBottomShown}, 0, "1"},
  };
  for (const Case& c : cases) {
    console::clear_screen();
    recorder.waits.clear();
    backend.keys.clear();
    settings.selected_person = 0;
    settings.name_text.clear();
    keys(c.typed, Enter);
    for (const NamedKey& k : c.moves) keys(k);
    EXPECT_TRUE(select());
    EXPECT_EQ(shown(), c.seen) << "typed \"" << c.typed << "\"";
    EXPECT_EQ(settings.selected_person, c.selected) << "typed \"" << c.typed << "\"";
    EXPECT_EQ(settings.name_text, c.name_text) << "typed \"" << c.typed << "\"";
  }
}

TEST_F(SelectionTest, ASexCodeOtherThanOneOrTwoShowsAsABlankNotTheLetterShownBefore) {
  write_family();
  // Olof comes straight after Eva, so an F left in the sex column would show up here.
  keys("Lind", Enter, Down, Down, Down);
  EXPECT_TRUE(select());
  // Has to hold before the waits are counted from the end: the last is Olof, the one before it
  // Eva, and the third from the end Karl.
  ASSERT_EQ(shown(), (std::vector<std::string>{"001 Anna Lind", "002 Karl Lind", "003 Eva Lind", "005 Olof Lind"}));
  EXPECT_EQ(recorder.waits[recorder.waits.size() - 3].row_text(9), person_row("Karl Lind", "M", "01JAN1770", ""));
  EXPECT_EQ(recorder.waits[recorder.waits.size() - 2].row_text(9), person_row("Eva Lind", "F", "15MAY1800", ""));
  EXPECT_EQ(screen_row(9), person_row("Olof Lind", " ", "", ""));
}

TEST_F(SelectionTest, AnEndMarkerBlanksTheLetterForAPersonWithoutSexCode) {
  write_family();
  // A small l occurs just in Karl and Olof, so three Ups lead from Karl over both markers to Olof.
  keys("l", Enter, Up, Up, Up);
  EXPECT_TRUE(select());
  EXPECT_EQ(shown(), (std::vector<std::string>{"002 Karl Lind", kTopShown, kBottomShown, "005 Olof Lind"}));
  EXPECT_EQ(screen_row(9), person_row("Olof Lind", " ", "", ""));
}

TEST_F(SelectionTest, WithNineHundredNinetyNinePersonsThereIsNoPersonOneThousand) {
  Database db;
  // Persons 998, 999 and 1000 all carry the searched name. The count must stop at 999, so Down
  // from 999 meets the bottom marker and not a third person.
  for (int n = 1; n <= 1000; ++n) db.person(n >= 998 ? "Last " + std::to_string(n) : "Person " + std::to_string(n));
  db.write();
  keys("Last", Enter, Down, Down, Down, Down);
  EXPECT_TRUE(select());
  EXPECT_EQ(charts::person_count, 999);
  EXPECT_EQ(shown(), (std::vector<std::string>{"998 Last 998", "999 Last 999", kBottomShown, kTopShown, "998 Last 998"}));
}

TEST_F(SelectionTest, ScanModeOnlyRecordsTheTextAfterBlankingTheWindowArea) {
  write_family();
  settings.scan_mode = true;
  settings.selected_person = 4;
  // Filling the area beforehand makes its blanking visible, since no window is drawn in this mode.
  for (int r = 8; r <= 13; ++r) console::put_text(r, 1, std::string(80, 'X'), 7, 0);
  keys("nobody fits this  ", Enter);
  EXPECT_TRUE(select());
  // The text fits nobody, yet it is stored without its trailing blanks, no message appears and
  // person 4 stays selected.
  EXPECT_EQ(settings.name_text, "nobody fits this");
  EXPECT_EQ(settings.selected_person, 4);
  EXPECT_EQ(charts::person_count, 6);
  expect_rows(8, {kBlankRow, kBlankRow, kBlankRow, kBlankRow, kBlankRow, kBlankRow});
  expect_rows(25, {kBlankRow});
  EXPECT_TRUE(shown().empty());
}

TEST_F(SelectionTest, AnEmptyDataBaseGivesItsMessageAndAsksNothing) {
  settings.selected_person = 0;
  settings.name_text = "Anna";
  keys(Esc);
  EXPECT_TRUE(select());
  // A single wait means that the Esc pause was the only key read; a name prompt would have added
  // another. It also guards the index below.
  ASSERT_EQ(recorder.waits.size(), 1u);
  EXPECT_EQ(recorder.waits[0].row_text(25), fill("Data Base empty, use MAINTENANCE to create ... Press [Esc] to continue", 80));
  EXPECT_EQ(screen_row(3), kBlankRow) << "no name is asked for";
  EXPECT_EQ(settings.name_text, "Anna");
  EXPECT_EQ(settings.selected_person, 0);
}

TEST_F(SelectionTest, FindPersonGivesTheFirstNameThatContainsTheText) {
  write_family();
  // The lookup works on the loaded table, so the table has to be filled before find_person is
  // called directly.
  EXPECT_TRUE(run([] { charts::load_person_table(); }));
  // The lowest number wins when several names fit, as "Lind" gives 1. A leading blank counts in a
  // name, but "+2" is read as the number 2. The error text has no Esc prompt, because the pause
  // adds that.
  struct Case {
    std::string text;
    int person;
    std::string error;
  } cases[] = {
      {"Lind", 1, ""},          {"Lindb", 6, ""},        {"LIND", 4, ""},
      {"a L", 1, ""},           {" Lind", 1, ""},        {"lind", 0, "Not in Data Base ... lind ... "},
      {"", 0, ""},              {"6", 6, ""},            {"+2", 2, ""},
      {"7", 0, "Not in Data Base ... 7 ... "},           {"-1", 0, "Not in Data Base ... -1 ... "},
  };
  for (const Case& c : cases) {
    const charts::FoundPerson found = charts::find_person(c.text);
    EXPECT_EQ(found.person, c.person) << "text \"" << c.text << "\"";
    EXPECT_EQ(found.error_text, c.error) << "text \"" << c.text << "\"";
  }
}

TEST_F(SelectionTest, ReadWindowKeyWaitsForOneOfItsFourKeys) {
  keys(Left, Enter, "x", Tab, F1, Home, Down);
  // Stays empty if the keys run out before a window key, a case in which run would still give
  // true.
  std::optional<charts::WindowKey> key;
  EXPECT_TRUE(run([&] { key = charts::read_window_key(); }));
  EXPECT_EQ(key, charts::WindowKey::down);
  // Six keys are read and passed over before the Down, which is the seventh.
  EXPECT_EQ(backend.keys_read, 7);
  backend.keys.clear();
  keys(Up);
  EXPECT_TRUE(run([&] { key = charts::read_window_key(); }));
  EXPECT_EQ(key, charts::WindowKey::up);
}

TEST_F(SelectionTest, ClearWindowAreaBlanksSixRowsAndKeepsTheColours) {
  // Covers one row more on either side than the window has, in colours that differ from the text
  // colours.
  for (int r = 7; r <= 14; ++r) console::put_text(r, 1, std::string(80, 'X'), 2, 3);
  // This colour must still be current after the call although the blanks are written in the text
  // colours. The cursor is not put back: it ends at row 8, column 1.
  console::set_colour(3, 5);
  console::move_cursor(20, 20);
  charts::clear_window_area();
  expect_rows(7, {std::string(80, 'X'), kBlankRow, kBlankRow, kBlankRow, kBlankRow, kBlankRow, kBlankRow,
                  std::string(80, 'X')});
  EXPECT_EQ(cell(8, 1).attr, attr(kText, kBackground));
  EXPECT_EQ(cell(13, 80).attr, attr(kText, kBackground));
  EXPECT_EQ(console::cursor_row(), 8);
  EXPECT_EQ(console::cursor_column(), 1);
  EXPECT_EQ(console::screen().current_attribute(), attr(3, 5));
}

}  // namespace
