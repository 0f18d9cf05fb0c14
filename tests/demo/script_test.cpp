// The built-in demonstration script: its composition, its fit on the screen, the pages the
// player draws from it, and its chart pages against the charts program's own output.
#include "demo/script.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "demo/player.h"
#include "tests/support/frame_support.h"
#include "tests/support/harness.h"

namespace {

using namespace kinroll_test;
namespace fs = std::filesystem;

// The path is taken from this source file's own place, two folders up, so it does not depend on
// the working directory as long as __FILE__ resolves from there.
const fs::path kSample = fs::path(__FILE__).parent_path() / ".." / ".." / "examples" / "sample";
// 71 signs, a blank and the 8-character date make exactly 80 columns. A report line equal to this
// string marks the start of a new chart.
const std::string kHeading = std::string(71, '=') + " 02-25-86";

bool begins_with(const std::string& line, const std::string& word) { return line.compare(0, word.size(), word) == 0; }

// The command a script line is, as the player tests it; empty for a text line.
std::string command_of(const std::string& line) {
  // A pause is returned whole, so ".PA3" and ".PA.2" are counted as different commands in the
  // composition test.
  if (begins_with(line, ".PA")) return line;
  // This has to come before the prefix tests: ".ORGEND" also begins with ".ORG" and would
  // otherwise be taken for the start of a block.
  if (line == ".ORGEND") return line;
  // Only the command word is returned and its arguments are dropped, so boxes at different places
  // share the one key ".BOX".
  for (const char* word : {".KIN", ".BOX", ".CLS", ".ORG", ".TBY", ".END"})
    if (begins_with(line, word)) return word;
  return "";
}

// Reads the two-character number at a one-based column, so column 6 takes the characters at
// indexes 5 and 6. A line that ends before the column makes substr throw std::out_of_range.
int argument(const std::string& line, int column) {
  return console::whole(console::number_of(line.substr(static_cast<std::size_t>(column - 1), 2)));
}

// Loads the script afresh for each test. The page tests then replay it from the top with show_page
// and compare numbered screen rows from rows() with literals from expected_rows().
class ShippedScriptTest : public KinrollTest {
 protected:
  void SetUp() override {
    KinrollTest::SetUp();
    demo::reset_demo_state();
    try {
      script_ = demo::shipped_script();
    } catch (const console::ProgramEnd& end) {
      // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
      // script that could not be loaded.
      FAIL() << end.message;
    }
  }

  // Plays the built-in script from its start to the key pause that ends page `page`.
  void show_page(int page) {
    // A test may call this several times, so the keys, the key count and the clock are all set
    // back. Each play then starts alike, and the clock afterwards holds the time of that play
    // alone.
    demo::reset_demo_state();
    backend.keys.clear();
    backend.keys_read = 0;
    backend.clock = 0.0;
    // One key is supplied for each page before the wanted one: page 45 needs 44 keys, and the play
    // then stops at the 45th pause because no key is left.
    for (int i = 1; i < page; ++i) keys(" ");
    ASSERT_TRUE(run([this] { demo::play_script(script_); }));
    // Fewer keys read would mean that the play stopped before reaching the wanted page.
    ASSERT_EQ(backend.keys_read, page - 1) << "the script has fewer pages";
  }

  // Both ends are included. The row number before each line shows in a failure message which
  // screen row differs.
  std::string rows(int from, int to) const {
    std::string text;
    for (int r = from; r <= to; ++r) text += std::to_string(r) + "|" + screen_row(r) + "\n";
    return text;
  }
  // The literals are UTF-8 and may leave out trailing blanks; cp and row80 bring them to the form
  // of a screen row, so "" stands for a blank row.
  static std::string expected_rows(int from, const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += std::to_string(from++) + "|" + row80(cp(row)) + "\n";
    return text;
  }

  std::vector<std::string> script_;
};

// The counts check each other: 484 text lines and 276 commands make the 760 lines. Lines inside
// boxes and blocks are sorted by the same command_of as those outside them.
TEST_F(ShippedScriptTest, HasTheCompositionOfTheDemonstration) {
  std::map<std::string, int> commands;
  int text_lines = 0;
  int empty_lines = 0;
  for (const std::string& line : script_) {
    const std::string command = command_of(line);
    if (!command.empty()) {
      ++commands[command];
    } else {
      ++text_lines;
      if (line.empty()) ++empty_lines;
    }
  }
  EXPECT_EQ(script_.size(), 760u);
  EXPECT_EQ(text_lines, 484);
  EXPECT_EQ(empty_lines, 16);
  // The maps are compared whole, so a pause of a new length or a command that has vanished fails
  // as surely as a wrong count. The 76 ".PA3" agree with the 76 keys of the full play.
  const std::map<std::string, int> expected = {{".PA3", 76}, {".BOX", 67},    {".KIN", 45},  {".CLS", 36},
                                               {".ORG", 17}, {".ORGEND", 17}, {".PA.2", 7},  {".PA.3", 4},
                                               {".PA.5", 2}, {".TBY", 4},     {".END", 1}};
  EXPECT_EQ(commands, expected);
  int dot_lines = 0;
  for (const auto& [command, count] : commands) dot_lines += count;
  EXPECT_EQ(dot_lines, 276);
  // Calling back() on an empty vector is undefined, hence the fatal check first.
  ASSERT_FALSE(script_.empty());
  EXPECT_EQ(script_.back(), ".END");
}

// Walks the script as the player reads it and checks what the player does not: that every
// command stays on rows 1-24 and columns 1-80, every block ends with ".ORGEND" before
// row 25, and no explanation is cut at its box's edge.
TEST_F(ShippedScriptTest, EveryCommandStaysOnTheScreenAndNoLineIsCut) {
  ASSERT_FALSE(script_.empty()) << "nothing to walk";
  for (const std::string& line : script_) EXPECT_LE(line.size(), 80u) << line;
  // Equal corners are allowed, which lets ".ORG" pass its single starting cell as both corners.
  auto inside = [](int r1, int c1, int r2, int c2) { return 1 <= r1 && r1 <= r2 && r2 <= 24 && 1 <= c1 && c1 <= c2 && c2 <= 80; };
  std::size_t i = 0;
  // After each call i is the one-based number of the line just read, which is what the failure
  // text uses. at() throws if a box or block lacks its last lines, so the walk cannot run past the
  // script.
  auto next = [&]() -> const std::string& { return script_.at(i++); };
  while (i < script_.size()) {
    const std::string& line = next();
    const std::string command = command_of(line);
    const std::string where = "script line " + std::to_string(i) + " \"" + line + "\"";
    if (command == ".KIN") {
      // The two lines after ".KIN" belong to it and are consumed here, so they are not examined as
      // commands.
      for (int k = 0; k < 2; ++k) EXPECT_LE(next().size(), 79u) << where;
    } else if (command == ".BOX" || command == ".CLS") {
      const int r1 = argument(line, 6), c1 = argument(line, 9), r2 = argument(line, 12), c2 = argument(line, 15);
      ASSERT_TRUE(inside(r1, c1, r2, c2)) << where;
      if (command == ".BOX") {
        // A box takes one line for each row between its edges. For rows 13-17 and columns 9-24
        // that is three lines of at most 14 characters, which "MARRIAGE-INFO" with its leading
        // blank fills exactly.
        for (int r = r1 + 1; r < r2; ++r) EXPECT_LE(next().size(), static_cast<std::size_t>(c2 - c1 - 1)) << where;
      }
    } else if (command == ".ORG") {
      const int row = argument(line, 6), column = argument(line, 9);
      ASSERT_TRUE(inside(row, column, row, column)) << where;
      int r = row;
      // The end mark is tested before the row, so a block starting on row 22 may hold three lines:
      // r is 25 when ".ORGEND" is read, and the row check is not reached.
      for (std::string text = next(); text != ".ORGEND"; text = next(), ++r) {
        ASSERT_LE(r, 24) << where << " runs past row 24";
        // An empty line counts as 80 characters wide, so it passes only in a block that starts in
        // column 1. From column 11 a text may have up to 70 characters.
        EXPECT_LE(column - 1 + static_cast<int>(text.empty() ? 80 : text.size()), 80) << where << ": " << text;
      }
    } else if (command == ".ORGEND") {
      // The ".ORG" branch consumes its own end mark, so one that arrives here has no open block.
      ADD_FAILURE() << where << " ends no block";
    }
  }
}

TEST_F(ShippedScriptTest, PlaysSeventySixPagesOneKeyEachAndEndsOnAClearScreen) {
  keys(std::string(76, ' '));
  // Reaching ".END" ends the program, so run gives false and sets ended, unlike the plays in
  // show_page that stop at a pause. Exactly 76 keys read means that none was left over.
  EXPECT_FALSE(run([this] { demo::play_script(script_); }));
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 0);
  EXPECT_EQ(backend.keys_read, 76);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(screen_row(r), std::string(80, ' ')) << "row " << r;
}

TEST_F(ShippedScriptTest, PageOnesPromptLiesInTheBottomEdgeOfItsBox) {
  show_page(1);
  // The box spans rows 19-23, and the prompt overwrites only part of its bottom edge, leaving the
  // corners standing. Row 24 lies below the box.
  EXPECT_EQ(rows(19, 25),
            expected_rows(19, {"╔════════════════════════════════════════════════════════════════════════╗",
                               "║  This is a demonstration of the Kinroll genealogy system: what its     ║",
                               "║  maintenance program and its charts program do for you. For complete   ║",
                               "║  instructions see the Kinroll User's Manual, or ask Tarrowby.          ║",
                               "╚══════════════════Press any key to continue to the next page ... ═══════╝",
                               "                                                               Kinroll",
                               ""}));
}

// Each box starts two rows lower and two columns further right than the one before, and its top
// edge covers all but the first two characters of the earlier bottom edge. The picture therefore
// depends on the boxes being drawn in order.
TEST_F(ShippedScriptTest, PageFortyFiveIsAStaircaseOfSixBoxes) {
  show_page(45);
  EXPECT_EQ(rows(6, 20), expected_rows(6, {"",
                                           "         ╔═════════════════════════════════════════════════════╗",
                                           "         ║ PEDIGREE ..... Standard Pedigree Chart              ║",
                                           "         ╚═╔═════════════════════════════════════════════════════╗",
                                           "           ║ DESCENDANTS .. Indented Free-Form Descendants Chart ║",
                                           "           ╚═╔═════════════════════════════════════════════════════╗",
                                           "             ║ ANCESTORS .... Indented Free-Form Ancestors Chart   ║",
                                           "             ╚═╔═════════════════════════════════════════════════════╗",
                                           "               ║ FAMILY ....... Family Group Charts                  ║",
                                           "               ╚═╔═════════════════════════════════════════════════════╗",
                                           "                 ║ RELATIONS .... Family Relationships                 ║",
                                           "                 ╚═╔═════════════════════════════════════════════════════╗",
                                           "                   ║ SCAN ......... Partial Name Scan/Search             ║",
                                           "                   ╚═════════════════════════════════════════════════════╝",
                                           ""}));
}

// Wide and narrow boxes share their upper left corner and their rows, so a right edge left over
// from the narrow box would show up inside the wide one, in column 24 on page 36. The blank rows
// above and below are compared too.
TEST_F(ShippedScriptTest, TheWideKeywordBoxesReplaceTheNarrowOnesCompletely) {
  show_page(35);
  EXPECT_EQ(rows(12, 18), expected_rows(12, {"",
                                             "        ╔══════════════╗",
                                             "        ║ NAME         ║",
                                             "        ║ PARENTS      ║",
                                             "        ║ MARRIAGE-INFO║",
                                             "        ╚══════════════╝",
                                             ""}));
  show_page(36);
  EXPECT_EQ(rows(12, 18), expected_rows(12, {"",
                                             "        ╔═══════════════════════════════════════════════════════════════╗",
                                             "        ║ NAME .......... Change the Name of an Individual              ║",
                                             "        ║ PARENTS ....... Change Parent Relationship of Individual      ║",
                                             "        ║ MARRIAGE-INFO . Change Marriage Date/Place of Individual      ║",
                                             "        ╚═══════════════════════════════════════════════════════════════╝",
                                             ""}));
  show_page(38);
  EXPECT_EQ(rows(11, 17), expected_rows(11, {"",
                                             "        ╔═════════════╗",
                                             "        ║ NAME        ║",
                                             "        ║ SPOUSE      ║",
                                             "        ║ PARENTS     ║",
                                             "        ╚═════════════╝",
                                             ""}));
  show_page(39);
  EXPECT_EQ(rows(11, 17), expected_rows(11, {"",
                                             "        ╔═══════════════════════════════════════════════════════════════╗",
                                             "        ║ NAME ...... Delete Individual from Data Base                  ║",
                                             "        ║ SPOUSE .... Delete Spouse Relationship of Individual          ║",
                                             "        ║ PARENTS ... Delete Parent Relationship of Individual          ║",
                                             "        ╚═══════════════════════════════════════════════════════════════╝",
                                             ""}));
}

TEST_F(ShippedScriptTest, TypingIsImitatedByBannersWhoseAnswerGrowsALetterAtATime) {
  show_page(21);
  // Both plays start at clock zero, so subtracting this value leaves only the time spent between
  // the pauses of pages 21 and 22, about 0.765 seconds.
  const double page_21 = backend.clock;
  show_page(22);
  EXPECT_EQ(rows(3, 4), expected_rows(3, {" Specify Name of Individual", " Axel█"}));
  // Three ".PA.2" between the four banners; each first lets the one-tick tone that ended
  // the pause before it run out.
  EXPECT_NEAR(backend.clock - page_21, 3 * (0.2 + 1 / 18.2), 0.001);
}

// The chart pages are the charts program's own output for the sample family, heading date
// 02-25-86: the charts are run here on the sample data base into the Diskette-File, and
// each chart page must show the chart's lines as the screen shows them (80 columns).
TEST_F(ShippedScriptTest, ChartPagesAreTheChartsProgramsOwnOutputForTheSampleFamily) {
  // The charts program runs on copies in the test's own folder, not on the sample files
  // themselves.
  for (const char* name : {"KINROL.OPT", "KINROL.DB1", "KINROL.DB2", "KINROL.DB4"}) {
    ASSERT_TRUE(fs::exists(kSample / name)) << kSample / name;
    fs::copy_file(kSample / name, dir / name, fs::copy_options::overwrite_existing);
  }
  // Pads a name to 26 characters, so "Axel" gets 22 blanks. The text must not be longer than that,
  // because the subtraction is unsigned.
  auto name = [](const std::string& text) { return text + std::string(26 - text.size(), ' '); };
  keys("o", "d", "o", Esc, Esc);                                                                   // Diskette-File open
  // The five chart runs must keep the order of the page list below, since the charts in the report
  // are matched to pages by position.
  keys("a", "s", name("Axel"), Enter, Space, "g", "7", Enter, "r", Esc, Esc);                      // 52 Axel
  keys("p", "s", name("Ingrid"), Enter, Space, "g", "4", Enter, "r", Esc, Esc);                    // 68 Ingrid
  keys("d", "s", name("Erik Ek"), Enter, Space, "g", "9", Enter, "r", Esc, Esc);                   // 11 Erik
  keys("f", "s", name("Gunnar"), Enter, Space, "r", Esc, Esc);                                     // 63 Gunnar
  keys("r", "s", "1", name("Ingrid"), Enter, Space, "2", name("Gustav Sj"), Enter, Space, Esc, "r", Esc);
  ASSERT_TRUE(start_charts());
  console::shutdown_devices();

  std::vector<std::vector<std::string>> charts;
  for (const std::string& line : file_lines("KINROL.RPT")) {
    // The heading opens a new chart and is also kept as its first line, because the page shows it
    // too.
    if (line == kHeading) charts.emplace_back();
    // Text before the first heading has no chart to go to, and back() needs at least one.
    ASSERT_FALSE(charts.empty()) << "KINROL.RPT begins with no chart heading";
    charts.back().push_back(line);
  }
  struct ChartPage {
    int page;
    std::size_t lines;  // shown on the page
  };
  // A page may show fewer lines than its chart has. The loop below accepts this only if the
  // remaining lines are blank: page 75 shows 6, so the seventh and later must be empty.
  const std::vector<ChartPage> pages = {{61, 23}, {68, 19}, {71, 22}, {73, 21}, {75, 6}};
  ASSERT_EQ(charts.size(), pages.size());
  for (std::size_t k = 0; k < pages.size(); ++k) {
    SCOPED_TRACE("page " + std::to_string(pages[k].page));
    const std::vector<std::string>& chart = charts[k];
    ASSERT_GE(chart.size(), pages[k].lines);
    for (std::size_t i = pages[k].lines; i < chart.size(); ++i)
      EXPECT_EQ(row80(chart[i]), std::string(80, ' ')) << "the page leaves out a chart line that is not blank";
    show_page(pages[k].page);
    std::string expected;
    // Builds the same "number|row" form as rows(), but without cp, which expected_rows applies to
    // its UTF-8 literals: these lines come straight from the report.
    for (std::size_t i = 0; i < pages[k].lines; ++i) expected += std::to_string(i + 1) + "|" + row80(chart[i]) + "\n";
    EXPECT_EQ(rows(1, static_cast<int>(pages[k].lines)), expected);
  }
}

}  // namespace
