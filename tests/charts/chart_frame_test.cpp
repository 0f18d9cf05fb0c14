// The chart frame and its building blocks: run check, title block, chart end, person texts,
// note pad block, ancestor table with its slot order, and the generation ruler.
#include "charts/charts/chart_frame.h"

#include <algorithm>
#include <string>
#include <vector>

#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "charts/output/report.h"
#include "charts/shell/menu.h"
#include "charts/shell/settings.h"
#include "console/console.h"
#include "tests/support/frame_support.h"
#include "tests/support/harness.h"

namespace kinroll_test {
namespace {

using charts::settings;

// 71 signs, a blank and the eight characters of the date fill the 80 columns exactly.
const std::string kDateRule = std::string(71, '=') + " 02-25-86";
const std::string kRule(80, '=');
// A 26-character name, the widest the data base holds.
const std::string kLongName = "Maximilian Alexander Brown";
// Opening and closing line are equally wide: 4 blanks and 72 characters, the closing one as 8
// times 9.
const std::string kNoteOpening = "    " + std::string(72, '-');
const std::string kNoteClosing = "    " + repeat("---- ----", 8);

class ChartFrameTest : public KinrollTest {
 protected:
  // The options are written before they are loaded, and the printer codes are set last, or loading
  // could replace them. The codes are five groups of decimal numbers, each ended by a slash, and
  // blanks fill the text up to 80 characters. The print tests below expect these very numbers as
  // bytes: 27 and 64 for group 1, then 18, 15, 18 and 12.
  void SetUp() override {
    KinrollTest::SetUp();
    write_options_file();
    load_options();
    settings.printer_codes = std::string("27,64/18/15/18/12/").append(62, ' ');
  }

  // Persons 1-122 and person 123 with the long name.
  void write_123_persons() {
    // The 122 persons before the long name are there to give it a three-digit number, so that the
    // ID suffix is ten characters long.
    Database db;
    for (int n = 1; n <= 122; ++n) db.person("Person " + std::to_string(n));
    db.person(kLongName);
    db.write();
    charts::load_person_table();
  }

  // Rows 1 to `count` of the screen.
  std::vector<std::string> rows(std::size_t count) const {
    // Screen rows count from 1, so r[0] is row 1.
    std::vector<std::string> r;
    for (std::size_t i = 1; i <= count; ++i) r.push_back(screen_row(static_cast<int>(i)));
    return r;
  }
  // Expected lines go through row80 to be comparable with what rows() reads from the screen.
  static std::vector<std::string> as_rows(const std::vector<std::string>& lines) {
    std::vector<std::string> r;
    for (const auto& l : lines) r.push_back(row80(l));
    return r;
  }

  // The printout of a title block for person 123, IDs on, at the given chart width, followed
  // by the chart's end on the printer.
  std::string printed_title_block(int width) {
    // The width must stand before the title block is written, because the bytes sent depend on it,
    // as the tests with 80 and 132 show. The person table is loaded first, since the title takes
    // the name of person 123 from the data base.
    write_123_persons();
    settings.selected_person = 123;
    settings.print_ids = true;
    printer_on();
    charts::chart_width = width;
    charts::chart_title_block("PEDIGREE of ");
    charts::end_printed_chart();
    return printer_bytes();
  }
};

// ---- run check ----

TEST_F(ChartFrameTest, RunCheckRefusesAnEmptyDataBase) {
  Database().write();
  // No key is given yet, so the message of the pause can be read from row 25. The second call
  // below gets Esc and shows what the check returns.
  EXPECT_TRUE(run([] { charts::require_selection(); }));
  EXPECT_EQ(screen_row(25), row80("Data Base empty, use MAINTENANCE to create ... Press [Esc] to continue"));

  keys(Esc);
  // It starts as true, so that false can only have come from the check.
  bool go = true;
  EXPECT_TRUE(run([&] { go = charts::require_selection(); }));
  EXPECT_FALSE(go);
  EXPECT_EQ(charts::person_count, 0);
}

TEST_F(ChartFrameTest, RunCheckInsistsOnASelectionAndShowsTheChosenRun) {
  Database db;
  db.person("Anna Lind", Sex::female);
  db.write();
  // The table is loaded already, so only the check itself can redraw the bar.
  charts::load_person_table();
  // An empty screen and a last choice of entry 2 in the pedigree menu make the start: the bar
  // found in row 3 afterwards must have been drawn by the check.
  console::clear_screen();
  charts::load_menu_table();
  charts::menu_table.last_menu = charts::kPedigreeMenu;
  charts::menu_table.last_result = 2;

  EXPECT_TRUE(run([] { charts::require_selection(); }));
  EXPECT_EQ(screen_row(25), row80("Use SELECT option before RUN ... Press [Esc] to continue"));
  // Columns 5 to 10 are the word SELECT within the message. Columns 4 and 11, the blanks around
  // it, pin down where the highlight starts and ends.
  for (int column = 5; column <= 10; ++column)
    EXPECT_EQ(cell(25, column).attr, attr(kHighlight, kHighlightBackground)) << column;
  EXPECT_EQ(cell(25, 4).attr, attr(kTitle, kBackground));
  EXPECT_EQ(cell(25, 11).attr, attr(kTitle, kBackground));
  // The bar shows RUN as the keyword that was chosen.
  EXPECT_EQ(screen_row(3), row80("SELECT  RUN  GENERATIONS  DATES  IDs  NOTES  "));
  // SELECT takes columns 1 to 6 and two blanks follow, so RUN starts in column 9. The keyword in
  // column 1 must have kept the plain text colours.
  EXPECT_EQ(cell(3, 9).attr, attr(kHighlight, kHighlightBackground));
  EXPECT_EQ(cell(3, 1).attr, attr(kText, kBackground));

  keys(Esc);
  bool go = true;
  EXPECT_TRUE(run([&] { go = charts::require_selection(); }));
  EXPECT_FALSE(go);
  EXPECT_EQ(charts::person_count, 1);
  EXPECT_EQ(screen_row(25), row80(""));
}

TEST_F(ChartFrameTest, RunCheckLetsASelectedPersonThrough) {
  Database db;
  db.person("Anna Lind", Sex::female);
  db.write();
  settings.selected_person = 1;
  // It starts as false here, the other way round from the refusals above, so that only the check
  // can make it true. No key is given, as no pause is expected.
  bool go = false;
  EXPECT_TRUE(run([&] { go = charts::require_selection(); }));
  EXPECT_TRUE(go);
  EXPECT_EQ(charts::person_count, 1);
  EXPECT_EQ(screen_row(25), row80(""));
}

// ---- title block ----

TEST_F(ChartFrameTest, TitleBlockCentresTitleAndPersonText) {
  write_123_persons();
  settings.selected_person = 123;
  settings.print_ids = true;
  charts::chart_width = 80;
  charts::chart_title_block("PEDIGREE of ");

  // The title has 12 characters, the name 26 and the suffix 10, 48 in all: (80 - 48) / 2 gives the
  // 16 blanks.
  EXPECT_EQ(rows(5), as_rows({kDateRule, std::string(16, ' ') + "PEDIGREE of " + kLongName + "  (ID=123)", kRule, "", ""}));
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(cell(row, 1).attr, attr(kTitle, kBackground)) << row;
  EXPECT_EQ(cell(4, 1).attr, attr(kText, kBackground));
  // The title colours must not leak into the chart body: after the block the current colours are
  // those of text again, and the cursor stands in row 5, below the empty fourth line.
  EXPECT_EQ(console::screen().current_attribute(), attr(kText, kBackground));
  EXPECT_EQ(console::screen().border(), kBackground);
  EXPECT_EQ(console::cursor_row(), 5);
  EXPECT_EQ(console::cursor_column(), 1);
}

TEST_F(ChartFrameTest, TitleLineCentringRoundsHalvesUpAndNeverGoesNegative) {
  write_123_persons();
  settings.selected_person = 123;
  settings.print_ids = true;
  struct Case {
    std::string title;
    std::string line;
  };
  // 60 characters of title and 36 of person text exceed the screen, so the centring would come to
  // -8 blanks without a lower limit. Of the name, 20 characters still fit.
  const std::string long_title = repeat("=-", 30);
  const std::vector<Case> cases = {
      // 51 characters: (80 - 51) / 2 = 14.5 gives 15 blanks.
      {"DESCENDANTS of ", std::string(15, ' ') + "DESCENDANTS of " + kLongName + "  (ID=123)"},
      // 96 characters: no blanks, the screen shows the first 80.
      {long_title, long_title + kLongName.substr(0, 20)},
  };
  // Nothing clears the screen between the cases, so finding the title in row 2 each time also
  // shows that a title block starts at the top again.
  for (const Case& c : cases) {
    charts::chart_title_block(c.title);
    EXPECT_EQ(screen_row(2), row80(c.line)) << c.title;
  }
}

TEST_F(ChartFrameTest, TitleBlockDatesLine) {
  Database db;
  db.person("Anna Lind", Sex::female);
  db.person("Erik Lind").born("04JUL1776").died("12MAR1840");
  db.write();
  charts::load_person_table();
  settings.print_dates = true;
  struct Case {
    int person;
    std::string title_line;
    std::string dates_line;
  };
  // The dates line is 25 characters long with or without dates, as a missing date keeps its nine
  // blanks: (80 - 25) / 2 = 27.5 gives 28 blanks. The title line has 22 characters and gets 29.
  const std::vector<Case> cases = {
      {1, std::string(29, ' ') + "ANCESTORS of Anna Lind", std::string(28, ' ') + "(b." + std::string(9, ' ') + " d." + std::string(9, ' ') + ")"},
      {2, std::string(29, ' ') + "ANCESTORS of Erik Lind", std::string(28, ' ') + "(b.04JUL1776 d.12MAR1840)"},
  };
  for (const Case& c : cases) {
    settings.selected_person = c.person;
    charts::chart_title_block("ANCESTORS of ");
    // The dates line pushes the closing rule down to row 4, hence six rows instead of five.
    EXPECT_EQ(rows(6), as_rows({kDateRule, c.title_line, c.dates_line, kRule, "", ""})) << c.person;
    // After 28 blanks the bracket stands in column 29, so column 30 lies inside the dates text.
    EXPECT_EQ(cell(3, 30).attr, attr(kTitle, kBackground));
  }
}

TEST_F(ChartFrameTest, TitleBlockWithNobodySelectedHasNoNameAndNoDatesLine) {
  write_123_persons();
  // Person 0 means nobody is selected. Dates and IDs are switched on all the same, to show that
  // neither adds anything without a person.
  settings.selected_person = 0;
  settings.print_dates = true;
  settings.print_ids = true;
  // 23 characters: (80 - 23) / 2 = 28.5 gives 29 blanks.
  charts::chart_title_block("NAMES Containing 'Lind'");
  EXPECT_EQ(rows(5), as_rows({kDateRule, std::string(29, ' ') + "NAMES Containing 'Lind'", kRule, "", ""}));
  EXPECT_EQ(console::cursor_row(), 5);
}

TEST_F(ChartFrameTest, PrintedTitleBlockOfANarrowChart) {
  const std::string title = std::string(16, ' ') + "PEDIGREE of " + kLongName + "  (ID=123)";
  // Page step (an empty line first), groups 1 and 2, the four lines, then the chart's end
  // (group 5 at the second page step).
  EXPECT_EQ(printed_title_block(80), "\r\n\x1b@\x12" + kDateRule + "\r\n" + title + "\r\n" + kRule + "\r\n\r\n\x0c");
}

TEST_F(ChartFrameTest, PrintedTitleBlockOfAWideChartAddsGroupsThreeAndFour) {
  const std::string title = std::string(16, ' ') + "PEDIGREE of " + kLongName + "  (ID=123)";
  // Compared with the narrow chart, only the bytes 15 and 18 are new. No chart body was written
  // between the block and the chart's end, so they stand side by side ahead of the closing 12.
  EXPECT_EQ(printed_title_block(132),
            "\r\n\x1b@\x12" + kDateRule + "\r\n" + title + "\r\n" + kRule + "\r\n\r\n\x0f\x12\x0c");
}

TEST_F(ChartFrameTest, NothingIsPrintedWithPrinterReportsOff) {
  write_123_persons();
  settings.selected_person = 123;
  charts::chart_width = 132;
  charts::chart_title_block("PEDIGREE of ");
  charts::end_printed_chart();
  EXPECT_EQ(printer_bytes(), "");
  // With the printer off, even the wide chart and the chart's end leave this flag set.
  EXPECT_TRUE(settings.blank_line_next);
}

// ---- chart end ----

class ChartEndTest : public ChartFrameTest {
 protected:
  // The note pad is made within the same data base as its person, and the table is loaded before
  // anyone is selected. Printer and Diskette-File are both on when the body line is written, so
  // the tests can compare three outputs of one chart: screen, printer and file.
  void SetUp() override {
    ChartFrameTest::SetUp();
    Database db;
    db.person("Anna Lind", Sex::female).notes(db.note_pad({"Born at Lund", "Moved to Uppsala"}));
    db.write();
    charts::load_person_table();
    settings.selected_person = 1;
    settings.print_notes = true;
    charts::chart_width = 80;
    printer_on();
    open_diskette_file();
    // The chart's title block would have cleared the loading message away.
    console::clear_screen();
    charts::write_report_line("Chart body");
  }
};

TEST_F(ChartEndTest, NotePadAndPrinterEndComeBeforeTheEscPause) {
  // Again no key is given, so that the screen is seen as it stands at the pause.
  EXPECT_TRUE(run([] { charts::finish_chart(); }));
  EXPECT_EQ(rows(6), as_rows({"Chart body", kNoteOpening, "    Born at Lund", "    Moved to Uppsala", kNoteClosing, ""}));
  EXPECT_EQ(screen_row(25), row80("Press [Esc] to continue"));
  // The printer has the block and the page step (an empty line) before the pause.
  EXPECT_EQ(printer_bytes(), "Chart body\r\n" + kNoteOpening + "\r\n" + "    Born at Lund" + std::string(60, ' ') + "\r\n" +
                                 "    Moved to Uppsala" + std::string(56, ' ') + "\r\n" + kNoteClosing + "\r\n\r\n");
  // The empty screen line after the block does not reach the Diskette-File.
  EXPECT_EQ(file_lines("KINROL.RPT"),
            (std::vector<std::string>{"Chart body", kNoteOpening, "    Born at Lund", "    Moved to Uppsala", kNoteClosing}));
}

TEST_F(ChartEndTest, EscClearsTheScreenInTextColours) {
  // Enter must not end the pause, only Esc does. The empty key list afterwards shows that both
  // keys were taken.
  keys(Enter, Esc);
  EXPECT_TRUE(run([] { charts::finish_chart(); }));
  EXPECT_TRUE(backend.keys.empty());
  // The whole screen is looked at, so neither the chart nor the message in row 25 may be left
  // over.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen_row(row), row80("")) << row;
  EXPECT_EQ(cell(1, 1).attr, attr(kText, kBackground));
  EXPECT_EQ(cell(25, 80).attr, attr(kText, kBackground));
  EXPECT_EQ(console::screen().border(), kBackground);
  EXPECT_EQ(console::cursor_row(), 1);
  EXPECT_EQ(console::cursor_column(), 1);
}

// ---- person texts ----

TEST_F(ChartFrameTest, LifeYearsAndIdSuffix) {
  Database db;
  db.person("Anna Lind", Sex::female).born("04JUL1776");
  db.person("Erik Lind").born("01JAN1800").died("12MAR1840");
  for (int n = 3; n <= 7; ++n) db.person("Person " + std::to_string(n));
  db.write();
  charts::load_person_table();

  struct Case {
    bool dates;
    bool ids;
    int person;
    std::string text;
  };
  // The name in the text is fixed while the years and the ID follow the person number, which is
  // why Anna Lind appears with the years of person 2. Number 123 lies beyond the seven persons
  // written: with dates off, the suffix is made from the number alone.
  const std::vector<Case> cases = {
      {true, false, 1, "Anna Lind (1776-    )"},
      {true, false, 2, "Anna Lind (1800-1840)"},
      {false, false, 1, "Anna Lind"},
      {false, true, 7, "Anna Lind  (ID=7)"},
      {false, true, 123, "Anna Lind  (ID=123)"},
      {true, true, 2, "Anna Lind (1800-1840)  (ID=2)"},
  };
  for (const Case& c : cases) {
    settings.print_dates = c.dates;
    settings.print_ids = c.ids;
    std::string text = "Anna Lind";
    charts::append_life_years(text, c.person);
    charts::append_id_suffix(text, c.person);
    EXPECT_EQ(text, c.text);
  }
  // The life years leave their person record in the buffer.
  settings.print_dates = true;
  std::string text;
  charts::append_life_years(text, 2);
  // The name field comes back at its full 26 characters, 9 of name and 17 blanks. A caller that
  // still needs another person's record must fetch it again after asking for life years.
  EXPECT_EQ(charts::field_text(charts::person_record(), charts::person_field::name), "Erik Lind" + std::string(17, ' '));
}

// ---- note pad block ----

TEST_F(ChartFrameTest, NotePadBlock) {
  Database db;
  // A chain that points back to its start: records 1 and 2.
  const int loop = db.note_record(2, "Loop A");
  db.note_record(1, "Loop B");
  std::vector<std::string> twelve;
  for (int i = 1; i <= 12; ++i) twelve.push_back("Note line " + std::to_string(i));
  // Ten lines are the most a block shows. Persons 3 and 4 therefore expect the same block, one by
  // having just ten and the other by being cut.
  const std::vector<std::string> ten(twelve.begin(), twelve.begin() + 10);
  const int damaged = db.note_pad({"Damaged link"});

  db.person("No Notes");
  db.person("One Line").notes(db.note_pad({"Born at Lund"}));
  db.person("Ten Lines").notes(db.note_pad(ten));
  db.person("Twelve Lines").notes(db.note_pad(twelve));
  // The four characters at position 83 are where the note pad starts. A blank and a negative
  // number are both written raw, and for both only the opening line is expected, without notes or
  // a closing line.
  db.person("Blank Start").raw(83, "    ");
  db.person("Negative Start").raw(83, "-001");
  db.person("Looping").notes(loop);
  db.person("Damaged").notes(damaged);
  db.write();
  // A next note number far beyond any file ends the chain.
  std::string notes = read_file("KINROL.DB4");
  // Note records are 80 bytes long and counted from 1, and the next number is their first four
  // bytes: record 3 would start at byte 160. The file must have been written before it can be
  // changed here.
  notes.replace(static_cast<std::size_t>(damaged - 1) * 80, 4, "1E99");
  write_file("KINROL.DB4", notes);
  charts::load_person_table();
  settings.print_notes = true;

  // The last, empty entry is the screen line after the block; it counts in the cursor check below.
  auto block = [&](const std::vector<std::string>& lines) {
    std::vector<std::string> b{kNoteOpening};
    for (const auto& l : lines) b.push_back("    " + l);
    b.push_back(kNoteClosing);
    b.push_back("");
    return b;
  };
  // Two records read in turn five times make the ten lines at which the block stops, so a chain
  // without an end does not hang the chart.
  std::vector<std::string> looped;
  for (int i = 0; i < 5; ++i) looped.insert(looped.end(), {"Loop A", "Loop B"});

  struct Case {
    int person;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {1, {}},
      {2, block({"Born at Lund"})},
      {3, block(ten)},
      {4, block(ten)},
      {5, {kNoteOpening}},
      {6, {kNoteOpening}},
      {7, block(looped)},
      {8, block({"Damaged link"})},
  };
  for (const Case& c : cases) {
    console::clear_screen();
    settings.selected_person = c.person;
    charts::write_note_pad_block();
    // One row more than expected is read and must be blank, so a line too many is noticed.
    EXPECT_EQ(rows(c.rows.size() + 1), as_rows([&] {
                auto r = c.rows;
                r.push_back("");
                return r;
              }()))
        << "person " << c.person;
    // The cursor stands under the block, one row lower after the empty screen line.
    EXPECT_EQ(console::cursor_row(), static_cast<int>(c.rows.size()) + 1) << "person " << c.person;
  }

  // Person 2 does have notes, so the empty screen and the unmoved cursor come from the setting
  // alone.
  settings.print_notes = false;
  console::clear_screen();
  settings.selected_person = 2;
  charts::write_note_pad_block();
  EXPECT_EQ(screen_row(1), row80(""));
  EXPECT_EQ(console::cursor_row(), 1);
}

// ---- ancestor table and slot order ----

std::vector<int> slots(int first, int last) {
  // Both ends are included, hence the + 1. The index into the table is the slot number itself.
  return std::vector<int>(charts::ancestor_table.begin() + first, charts::ancestor_table.begin() + last + 1);
}

TEST_F(ChartFrameTest, AncestorTableFathersAndMothers) {
  // Parents stand before their children, as a data base in sequence has them.
  Database db;
  db.person("Great-grandfather");
  db.person("Great-grandmother", Sex::female);
  db.person("Grandfather").parents(1, 2);
  db.person("Grandmother", Sex::female);
  db.person("Father").parents(3, 4);
  db.person("Mother", Sex::female);
  db.person("Child").parents(5, 6);
  db.write();
  charts::load_person_table();

  charts::build_ancestor_table(7, 3);
  // Slots 8 and 9 lie beyond the 7 that a chart of 3 generations shows, but are filled.
  EXPECT_EQ(slots(1, 10), (std::vector<int>{7, 5, 6, 3, 4, 0, 0, 1, 2, 0}));

  // Person 6 has no parents. The zeros also show that nothing of the table just built for person 7
  // is left.
  charts::build_ancestor_table(6, 4);
  EXPECT_EQ(slots(1, 17), (std::vector<int>{6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // With no generations asked for, the person still stands in slot 1, but no parents are looked
  // up.
  for (int g : {0, -3}) {
    charts::build_ancestor_table(7, g);
    EXPECT_EQ(slots(1, 3), (std::vector<int>{7, 0, 0})) << g;
  }
}

TEST_F(ChartFrameTest, AncestorTableOfElevenGenerationsFillsEverySlot) {
  // Each person's father and mother are both the person before: slot s of generation g
  // holds person 12 - g, so every slot up to 2049 (the parents of slot 1024) is filled.
  Database db;
  db.person("Person 1");
  for (int n = 2; n <= 12; ++n) db.person("Person " + std::to_string(n)).parents(n - 1, n - 1);
  db.write();
  charts::load_person_table();

  // Asking for 40 generations must give the same table as 11 and not write past its end.
  for (int g : {11, 40}) {
    charts::build_ancestor_table(12, g);
    for (int s = 1, generation = 0; s <= charts::kAncestorSlots; ++s) {
      // Generation g starts at slot 2 to the power g, so the count goes up at slots 2, 4, 8 and so
      // on: slot 4 is in generation 2 and holds person 10.
      if (s == 2 << generation) ++generation;
      ASSERT_EQ(charts::ancestor_table[static_cast<std::size_t>(s)], 12 - generation) << "slot " << s << ", G " << g;
    }
  }
  // A smaller table leaves nothing of the larger one behind.
  charts::build_ancestor_table(1, 1);
  EXPECT_EQ(slots(1, 4), (std::vector<int>{1, 0, 0, 0}));
  EXPECT_EQ(charts::ancestor_table[charts::kAncestorSlots], 0);
}

// The order rests on counters that live on between calls, so they are reset first and n goes up
// from 1 without gaps. A chart of g generations has 2^g - 1 slots: 7 calls for 3 generations.
std::vector<int> walk(int generations) {
  std::vector<int> order;
  charts::reset_level_counters();
  for (int n = 1; n < (1 << generations); ++n) order.push_back(charts::next_ancestor_slot(n, generations));
  return order;
}

TEST(AncestorSlotOrder, InOrderWalkOfTheSlots) {
  charts::reset_level_counters();
  EXPECT_EQ(walk(1), (std::vector<int>{1}));
  // A father's side comes before the person and the mother's side after: slot 4, its child 2, then
  // 5, and only then 1. This gives the order of lines from the top of the chart down.
  EXPECT_EQ(walk(3), (std::vector<int>{4, 2, 5, 1, 6, 3, 7}));
  EXPECT_EQ(walk(4), (std::vector<int>{8, 4, 9, 2, 10, 5, 11, 1, 12, 6, 13, 3, 14, 7, 15}));

  // Eleven generations show every slot from 1 to 2047 once.
  std::vector<int> all = walk(11);
  // The order is dropped by sorting, since only the set matters here: a slot missed or given twice
  // would show as a difference.
  std::sort(all.begin(), all.end());
  std::vector<int> expected(2047);
  for (int s = 1; s <= 2047; ++s) expected[static_cast<std::size_t>(s - 1)] = s;
  EXPECT_EQ(all, expected);
}

TEST(AncestorSlotOrder, ResetStartsTheWalkAgain) {
  charts::reset_level_counters();
  // The walk is left after three of its fifteen steps, with the counters in the middle, and the
  // next one has another number of generations.
  for (int n = 1; n <= 3; ++n) charts::next_ancestor_slot(n, 4);
  EXPECT_EQ(walk(3), (std::vector<int>{4, 2, 5, 1, 6, 3, 7}));
}

TEST(AncestorSlotOrder, StaysInsideTheTableWhateverTheArguments) {
  charts::reset_level_counters();
  for (int g : {11, 12, 0, -5}) {
    // The counters are reset only once before these loops, and n runs from below 1 to far beyond
    // the 2047 steps of the largest chart. Whatever they have grown to, the result must stay
    // usable as an index.
    for (int n = -3; n <= 5000; ++n) {
      const int s = charts::next_ancestor_slot(n, g);
      ASSERT_GE(s, 1) << n << " " << g;
      ASSERT_LT(s, 2048) << n << " " << g;
    }
  }
}

// ---- generation ruler ----

TEST_F(ChartFrameTest, GenerationRuler) {
  // Both lines are 80 columns wide: 24 blanks and seven words of 8 columns, and 16 blanks and
  // eight words. Each word stands above the column of its generation.
  const std::string great = std::string(24, ' ') + "Great   GG      GGG     GGGG    GGGGG   GGGGGG  GGGGGGG ";
  const std::string grand = std::string(16, ' ') + repeat("Grand   ", 8);
  struct Case {
    std::string word;
    int generations;
    std::vector<std::string> lines;
  };
  // The word given is repeated once for each generation after the first. The line with Grand
  // appears from 3 generations on and the one with Great from 4, so the ruler grows from two lines
  // to four. For 0 or fewer generations the two lines remain, but empty.
  const std::vector<Case> cases = {
      {"Parents ", 0, {"", ""}},
      {"Parents ", -2, {"", ""}},
      {"Parents ", 1, {"Person  ", "|-------"}},
      {"Child   ", 2, {"Person  Child   ", "|-------+-------"}},
      {"Parents ", 3, {std::string(16, ' ') + "Grand   ", "Person  Parents Parents ", "|-------+-------+-------"}},
      {"Parents ",
       4,
       {std::string(24, ' ') + "Great   ", std::string(16, ' ') + "Grand   Grand   ", "Person  Parents Parents Parents ",
        "|-------+-------+-------+-------"}},
      {"Parents ", 11, {great, grand, "Person  " + repeat("Parents ", 9), "|-------" + repeat("+-------", 9)}},
  };
  charts::chart_width = 80;
  for (const Case& c : cases) {
    // Printer and screen start empty in each case, so that only the lines of this ruler are
    // compared.
    fresh_printer();
    console::clear_screen();
    charts::write_generation_ruler(c.word, c.generations);
    EXPECT_EQ(printed_lines(), c.lines) << "G " << c.generations;
    EXPECT_EQ(rows(c.lines.size()), as_rows(c.lines)) << "G " << c.generations;
    // The chart body goes on directly below the ruler, with no empty line between.
    EXPECT_EQ(console::cursor_row(), static_cast<int>(c.lines.size()) + 1);
  }
}

}  // namespace
}  // namespace kinroll_test
