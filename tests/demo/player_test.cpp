// The demonstration player: its start, each dot command, the two kinds of pause, and how a
// script ends. Small scripts, whole screen rows.
#include "demo/player.h"

#include <string>
#include <utility>
#include <vector>

#include "tests/support/frame_support.h"
#include "tests/support/harness.h"

namespace {

using namespace kinroll_test;

using Script = std::vector<std::string>;

const std::string kBlankRow(80, ' ');

// Most scripts here end in ".PA3" with no key waiting. Playing stops at that line, which leaves
// the screen standing for the checks.
class PlayerTest : public KinrollTest {
 protected:
  void SetUp() override {
    KinrollTest::SetUp();
    // The player keeps its position in the global demo::player, which would otherwise carry over
    // from one test to the next.
    demo::reset_demo_state();
  }

  // Plays `script` until the key script runs out at a key pause (true) or the program ends
  // (false, `ended` set).
  bool play(Script script) {
    script_ = std::move(script);
    return run([this] { demo::play_script(script_); });
  }

  // Rows `from` to `to` as one text, so that a failure shows every row that differs.
  std::string rows(int from, int to) const {
    // Each row is written as its number, a bar and its 80 cells. expected_rows builds the same
    // form, so a change to one must be made to the other.
    std::string text;
    for (int r = from; r <= to; ++r) text += std::to_string(r) + "|" + screen_row(r) + "\n";
    return text;
  }
  // Takes the rows without their trailing blanks and numbers them upwards from `from`; an empty
  // string stands for a blank row.
  static std::string expected_rows(int from, const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += std::to_string(from++) + "|" + row80(row) + "\n";
    return text;
  }

  Script script_;
};

// A text block that fills rows `from` to `to` with "x", for commands that must wipe cells.
Script filled_rows(int from, int to) {
  // Keep `to` at 24 or below, since a text block ends at row 24. When it does reach row 24, the
  // closing .ORGEND is read at the top level, where it draws nothing.
  Script lines = {".ORG " + padded(from, 2) + ",01"};
  for (int r = from; r <= to; ++r) lines.push_back(std::string(80, 'x'));
  lines.push_back(".ORGEND");
  return lines;
}

Script joined(Script first, const Script& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

TEST_F(PlayerTest, StartsOnAClearedScreenWithTheCursorHiddenAndShowsNoPlainTextLine) {
  // Old text in other colours and a visible cursor are set first, so that the checks can tell a
  // cleared screen from one that was blank all along.
  console::put_text(1, 1, "left over from before", 15, 4);
  console::show_cursor(true);
  EXPECT_TRUE(play({"Hello, this line is no dot command", ".PA3"}));
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(screen_row(r), kBlankRow) << "row " << r;
  EXPECT_EQ(cell(1, 1).attr, attr(7, 0));
  EXPECT_FALSE(console::screen().cursor_visible());
  EXPECT_EQ(demo::player.current_row, 1);
  EXPECT_EQ(demo::player.current_column, 1);
}

// The 80 blanks run on into the next row. From row 4, column 41 they cover columns 41 to 80 of row
// 4 and then columns 1 to 40 of row 5.
TEST_F(PlayerTest, AnEmptyLineInATextBlockBlanksEightyCellsFromTheBlocksColumn) {
  EXPECT_TRUE(play(joined(filled_rows(1, 6), {".ORG 02,01", "", ".ORGEND", ".ORG 04,41", "", ".ORGEND", ".PA3"})));
  EXPECT_EQ(rows(1, 6), expected_rows(1, {std::string(80, 'x'), "", std::string(80, 'x'),
                                          std::string(40, 'x') + std::string(40, ' '),
                                          std::string(40, ' ') + std::string(40, 'x'), std::string(80, 'x')}));
}

// A line that is not empty gets no padding: "short" fills columns 75 to 79 and leaves the x in
// column 80. The nine digits put six on row 2 and the other three at the start of row 3.
TEST_F(PlayerTest, TextBlockLinesArePutAsTheyAreAndRunOnPastColumnEighty) {
  EXPECT_TRUE(play(joined(filled_rows(1, 3), {".ORG 01,75", "short", "123456789", ".ORGEND", ".PA3"})));
  EXPECT_EQ(rows(1, 3), expected_rows(1, {std::string(74, 'x') + "shortx", std::string(74, 'x') + "123456",
                                          "789" + std::string(77, 'x')}));
}

// A key pause ends the playing here (the key script is empty); a timed pause passes on
// the virtual clock and leads to the side banner behind it.
struct PauseCase {
  // Also becomes part of the generated test's name, so it may hold only letters and digits.
  const char* name;
  Script pause;
  bool waits_for_key;
  // Virtual time on the clock once the whole script has stopped, so two pauses of a half count as
  // 1.0.
  double seconds;
};

// A failing case is named by its name, not by a dump of its bytes.
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PauseTest : public PlayerTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseTest, OnlyTheExactLinePa3WaitsForAKeyEveryOtherPauseWaitsItsTime) {
  const PauseCase& c = GetParam();
  // The side banner is the probe. play returns true in both cases, but if the pause under test
  // waits for a key, playing stops there and row 1 stays blank; after a timed pause the banner is
  // drawn and the last .PA3 stops the script.
  EXPECT_TRUE(play(joined(c.pause, {".TBY", ".PA3"})));
  EXPECT_EQ(screen_row(1) != kBlankRow, !c.waits_for_key) << screen_row(1);
  // The margin is well below the shortest pause of 0.2, so a pause that was skipped cannot pass
  // for it.
  EXPECT_NEAR(backend.clock, c.seconds, 0.06);
  EXPECT_TRUE(backend.bell_times.empty()) << "a timed pause makes no sound";
}

// The key pause is recognised by its exact text. One blank or a leading zero more, and the same 3
// is a number of seconds; a missing or unreadable value counts as 0 and playing goes straight on.
INSTANTIATE_TEST_SUITE_P(Pauses, PauseTest,
                         ::testing::Values(PauseCase{"KeyPause", {".PA3"}, true, 0.0},
                                           PauseCase{"WithATrailingBlank", {".PA3 "}, false, 3.0},
                                           PauseCase{"WithALeadingZero", {".PA03"}, false, 3.0},
                                           PauseCase{"AFifth", {".PA.2"}, false, 0.2},
                                           PauseCase{"TwoHalves", {".PA.5", ".PA.5"}, false, 1.0},
                                           PauseCase{"WithoutValue", {".PA"}, false, 0.0},
                                           PauseCase{"NoNumber", {".PAxy"}, false, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two keys end two pauses, and neither does anything else: "q" does not quit. The banner shows
// that playing went on, and the third pause finds no key left.
TEST_F(PlayerTest, AKeyPauseTakesAnyKeyAndDropsIt) {
  keys(Down, "q");
  EXPECT_TRUE(play({".PA3", ".PA3", ".TBY", ".PA3"}));
  EXPECT_EQ(screen_row(3), row80(std::string(62, ' ') + "Tarrowby"));
  EXPECT_EQ(backend.keys_read, 2);
}

// Keys typed while the player sleeps through a timed pause.
struct TypingDuringPauses : console::HeadlessBackend {
  int keys_to_type = 0;
  void sleep_until(double t) override {
    HeadlessBackend::sleep_until(t);
    for (; keys_to_type > 0; --keys_to_type) keys.push_back(console::char_key('x'));
  }
};

TEST_F(PlayerTest, KeysTypedDuringATimedPauseEndTheNextKeyPausesOneEach) {
  TypingDuringPauses typing;
  typing.keys_to_type = 3;
  // Stands in for the fixture's backend from here on, so the key count and the clock below are
  // read from this object.
  console::install_backend(&typing);
  // The half second queues three keys. Each of the first three key pauses takes one, row 10 is
  // drawn, and the fourth pause finds none, which keeps row 11 blank.
  EXPECT_TRUE(play({".PA.5", ".PA3", ".PA3", ".PA3", ".ORG 10,01", "after three key pauses", ".ORGEND", ".PA3",
                    ".ORG 11,01", "after four", ".ORGEND"}));
  EXPECT_EQ(typing.keys_read, 3);
  EXPECT_EQ(screen_row(10), row80("after three key pauses"));
  EXPECT_EQ(screen_row(11), kBlankRow);
  EXPECT_NEAR(typing.clock, 0.5, 0.01);
}

TEST_F(PlayerTest, ABoxOverwritesEveryCellItCoversCuttingAndPaddingItsRows) {
  // The arguments are top row, left column, bottom row and right column. Rows 2 to 6 and columns 3
  // to 12 leave an inside of three rows by eight columns, so the box takes exactly three script
  // lines: the first is cut to eight characters, the others are filled up with blanks.
  EXPECT_TRUE(play(joined(filled_rows(1, 7), {".BOX 02,03,06,12", "0123456789AB", "abc", "", ".PA3"})));
  const std::string x(80, 'x');
  EXPECT_EQ(rows(1, 7), expected_rows(1, {x, cp("xx╔════════╗") + x.substr(12), cp("xx║01234567║") + x.substr(12),
                                          cp("xx║abc     ║") + x.substr(12), cp("xx║        ║") + x.substr(12),
                                          cp("xx╚════════╝") + x.substr(12), x}));
  for (int c = 3; c <= 12; ++c) EXPECT_EQ(cell(4, c).attr, attr(7, 0)) << "column " << c;
}

TEST_F(PlayerTest, ABoxOfTwoRowsReadsNoLineAndOneOfTwoColumnsHasNoInside) {
  // Rows 3 and 4 are all border, so the line after the first box must be played as a command; had
  // the box taken it as text, the second box would be missing. That one has two inside rows and
  // uses up "ab" and "cd", though there is no column to show them in.
  EXPECT_TRUE(play({".BOX 03,05,04,10", ".BOX 06,05,09,06", "ab", "cd", ".ORG 11,01", "read at the top level",
                    ".ORGEND", ".PA3"}));
  EXPECT_EQ(rows(3, 11), expected_rows(3, {cp("    ╔════╗"), cp("    ╚════╝"), "", cp("    ╔╗"), cp("    ║║"),
                                           cp("    ║║"), cp("    ╚╝"), "", "read at the top level"}));
}

TEST_F(PlayerTest, ClearRectangleBlanksItsCellsInThePlainColours) {
  // Both corners belong to the rectangle: rows 2 and 3, columns 3 to 5.
  EXPECT_TRUE(play(joined(filled_rows(1, 4), {".CLS 02,03,03,05", ".PA3"})));
  const std::string x(80, 'x');
  EXPECT_EQ(rows(1, 4), expected_rows(1, {x, "xx   " + x.substr(5), "xx   " + x.substr(5), x}));
  EXPECT_EQ(cell(2, 3).attr, attr(7, 0));
}

// Both names fill eight columns and ten blanks follow, which makes the 18 columns from 63 to 80.
// The x in the first 62 columns shows that nothing to the left is touched.
TEST_F(PlayerTest, SideBannerCoversColumns63To80OfRows1To24) {
  EXPECT_TRUE(play(joined(filled_rows(1, 24), {".TBY", ".PA3"})));
  const std::string x62(62, 'x');
  for (int r = 1; r <= 24; ++r)
    EXPECT_EQ(screen_row(r), x62 + (r == 3 ? "Tarrowby" : " Kinroll") + std::string(10, ' ')) << "row " << r;
  EXPECT_EQ(screen_row(25), kBlankRow);
}

// The title banner: rows 1, 2 and 5 fixed, the menu line with its keyword highlighted on
// row 3 and the description on row 4; column 80 of rows 3 and 4 is left as it was.
struct BannerCase {
  const char* name;
  std::string menu;
  std::string row3;  // columns 1 to 79
  // Columns count from 1, and the brackets themselves lie outside the range. With 0 in both fields
  // no column from 1 to 79 matches, so the whole row is expected in plain colours.
  int first_highlighted;
  int last_highlighted;  // 0 when nothing is highlighted
};

void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.name; }

class BannerTest : public PlayerTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerTest, DrawsTheTitleRowsAndHighlightsTheBracketedKeyword) {
  const BannerCase& c = GetParam();
  // The two "#" mark column 80 of rows 3 and 4, to show that the banner stops at column 79. .KIN
  // takes the two script lines after it as menu and description.
  EXPECT_TRUE(play({".ORG 03,80", "#", "#", ".ORGEND", ".KIN", c.menu,
                    " Standard Pedigree Chart, and a description far too long to fit on the one row it has", ".PA3"}));
  EXPECT_EQ(rows(1, 5),
            expected_rows(1, {" Kinroll" + std::string(54, ' ') + "Tarrowby", " " + std::string(71, '-') + "Ver DEMO",
                              row80(c.row3).substr(0, 79) + "#",
                              " Standard Pedigree Chart, and a description far too long to fit on the one row #",
                              " " + std::string(79, '=')}));
  for (int col = 1; col <= 79; ++col) {
    const bool highlighted = col >= c.first_highlighted && col <= c.last_highlighted;
    EXPECT_EQ(cell(3, col).attr, highlighted ? attr(0, 7) : attr(7, 0)) << "column " << col;
  }
  EXPECT_EQ(cell(4, 2).attr, attr(7, 0));
}

// A pair needs an open bracket with a close bracket somewhere behind it; its two brackets become
// blanks, while unpaired ones stay as text. In "[PEDIGREE]" the bracket takes column 1 and the
// keyword columns 2 to 9. The menu is cut to 79 columns before the pair is looked for, so a close
// bracket beyond the cut no longer counts.
INSTANTIATE_TEST_SUITE_P(
    Banners, BannerTest,
    ::testing::Values(
        BannerCase{"FirstKeyword", "[PEDIGREE] DESCENDANTS  ANCESTORS", " PEDIGREE  DESCENDANTS  ANCESTORS", 2, 9},
        BannerCase{"LastKeyword", " ADD  CHANGE [DELETE]", " ADD  CHANGE  DELETE", 15, 20},
        BannerCase{"PromptWithoutBrackets", " Specify Name of Individual", " Specify Name of Individual", 0, 0},
        BannerCase{"OpenBracketOnly", " ADD [CHANGE DELETE", " ADD [CHANGE DELETE", 0, 0},
        BannerCase{"CloseBracketBeforeTheOpenOne", " ] ADD [CHANGE] DELETE", " ] ADD  CHANGE  DELETE", 9, 14},
        BannerCase{"CloseBracketCutAway", std::string(75, '-') + "[LONG]", std::string(75, '-') + "[LON", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, ATextBlockThatReachesRow24EndsThereAndLeavesItsRestToTheTopLevel) {
  // Row 24 ends the block, so "never shown" and .ORGEND are read at the top level and draw
  // nothing. The .PA3 behind them then works as a command; inside a block it would have been text.
  EXPECT_TRUE(play({".ORG 23,01", "row 23", "row 24", "never shown", ".ORGEND", ".PA3", ".ORG 01,01", "after the pause",
                    ".ORGEND"}));
  EXPECT_EQ(rows(22, 25), expected_rows(22, {"", "row 23", "row 24", ""}));
  EXPECT_EQ(screen_row(1), kBlankRow) << "the key pause after the block is reached";
  EXPECT_FALSE(ended);
}

TEST_F(PlayerTest, EndClearsTheScreenAndEndsTheProgram) {
  // The second .TBY must not be played: the blank screen checked below shows that nothing follows
  // .END.
  EXPECT_FALSE(play({".TBY", ".END", ".TBY"}));
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 0);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(screen_row(r), kBlankRow) << "row " << r;
}

TEST_F(PlayerTest, AScriptThatRunsOutWithoutEndStopsWithAnError) {
  // Rows 2 to 5 need two inside lines and the script has only one, so it runs out in the middle of
  // a command, not just between two.
  EXPECT_FALSE(play({".TBY", ".BOX 02,02,05,20", "only one row"}));
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 1);
  EXPECT_EQ(ended->message, "demo: the demonstration script ends without .END");
}

TEST_F(PlayerTest, CommandsWithWrongArgumentsDrawNothingOutsideTheScreenAndGoOn) {
  // With its corners swapped, the first box still draws its top border at row 5 and its bottom
  // border at row 3, both from column 20 and with no width between the corners; the swapped .CLS
  // clears nothing. The box at negative rows still uses up its two inside lines. The block at row
  // 99 is over before the next .ORG, which therefore works as a command.
  EXPECT_TRUE(play({".BOX 05,20,03,10", ".CLS 05,20,04,10", ".BOX -5,-9,-2,-1", "inner row", "inner row",
                    ".ORG 99,99", "off the screen", ".ORG 01,01", "after the block", ".ORGEND", ".PA3"}));
  EXPECT_EQ(rows(1, 6), expected_rows(1, {"after the block", "", std::string(19, ' ') + cp("╚╝"), "",
                                          std::string(19, ' ') + cp("╔╗"), ""}));
}

}  // namespace
