// The real charts program in a real terminal (tmux, 80 x 25): what is painted, how keys are
// decoded, and that every way out leaves the terminal as it was.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/charts_screens.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kRow1 = "Kinroll";
const std::string kRow2 = std::string(71, '-') + " Ver 3.02";
const std::string kRule = std::string(80, '=');

std::string horizontal_line(int length) {
  std::string line;
  for (int i = 0; i < length; ++i) line += "─";
  return line;
}

class ChartsInTerminal : public ChartsTerminal {
 protected:
  // Starts charts in a fresh directory holding the sample family (or nothing at all).
  void start(bool with_sample = true) {
    if (with_sample) {
      ASSERT_NO_FATAL_FAILURE(copy_sample());
    }
    session_ = std::make_unique<TmuxSession>(program_line(kCharts), dir_.path());
  }

  using ChartsTerminal::start_at_main_menu;
  void start_at_main_menu() {
    ASSERT_NO_FATAL_FAILURE(copy_sample());
    start_at_main_menu(program_line(kCharts));
  }

  void write_script(const std::string& name, const std::string& body) {
    const fs::path path = dir_.path() / name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
  }
};

TEST_F(ChartsInTerminal, StartsWithBannerAndMainMenu) {
  start();
  expect_screen(screen_of({kRow1, kRow2, kMainMenu, "Standard Pedigree Chart", kRule}));
  EXPECT_FALSE(session_->cursor().shown) << "the cursor is hidden outside the line editor";
}

TEST_F(ChartsInTerminal, ArrowsTabAndShiftTabMoveTheHighlight) {
  start_at_main_menu();
  struct Step {
    const char* key;
    const char* description;
  };
  const Step steps[] = {
      {"Right", "Indented Free-Form Descendants Chart"},
      {"Tab", "Indented Free-Form Ancestors Chart"},
      {"BTab", "Indented Free-Form Descendants Chart"},
      {"Left", "Standard Pedigree Chart"},
      {"BTab", "Exit CHARTS program"},  // from the first keyword round to the last
      {"Right", "Standard Pedigree Chart"},
      // Keys no menu uses change nothing: the Right after them moves on by one.
      {"Down", "Standard Pedigree Chart"},
      {"F1", "Standard Pedigree Chart"},
      {"Home", "Standard Pedigree Chart"},
      {"Right", "Indented Free-Form Descendants Chart"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string("after ") + step.key);
    session_->send_keys({step.key});
    expect_screen(screen_of({kRow1, kRow2, kMainMenu, step.description, kRule}));
  }
  // A key sequence the terminal's description does not know is dropped whole: neither Esc
  // (which would open the QUIT menu) nor its letters reach the menu.
  session_->send_text("\x1b[99~");
  session_->send_keys({"Right"});
  expect_screen(screen_of({kRow1, kRow2, kMainMenu, "Indented Free-Form Ancestors Chart", kRule}));
}

// The sample's colours: text 7, title 14, background 1, highlight 15 on 4 (CGA numbers).
TEST_F(ChartsInTerminal, ColoursOfTheOptionsFileInCgaOrder) {
  start_at_main_menu();
  const std::vector<TmuxSession::Style> banner = session_->row_styles(1);
  const std::vector<TmuxSession::Style> menu = session_->row_styles(3);
  ASSERT_GE(banner.size(), 1u);
  ASSERT_GE(menu.size(), 11u);
  // Terminal colours are in ANSI order: CGA blue 1 is 4 there, CGA red 4 is 1.
  EXPECT_EQ(banner[0], (TmuxSession::Style{11, 4}));  // bright yellow on blue
  EXPECT_EQ(menu[0], (TmuxSession::Style{15, 1}));    // "PEDIGREE" highlighted: white on red
  EXPECT_EQ(menu[10], (TmuxSession::Style{7, 4}));    // "DESCENDANTS": grey on blue
}

TEST_F(ChartsInTerminal, NoColorGivesBoldForBrightReverseForHighlightsAndNoColours) {
  dir_.copy_files_from(kSample);
  ASSERT_NO_FATAL_FAILURE(start_at_main_menu(program_line(kCharts, {"NO_COLOR=1"})));
  TmuxSession::Style bold;
  bold.bold = true;
  TmuxSession::Style reverse;
  reverse.reverse = true;
  // The bright title is bold; the highlighted keyword, off the screen's background, reverse.
  EXPECT_EQ(session_->row_styles(1).at(0), bold);
  EXPECT_EQ(session_->row_styles(3).at(0), reverse);
  EXPECT_EQ(session_->row_styles(3).at(10), TmuxSession::Style{});
}

TEST_F(ChartsInTerminal, WaitingForAKeyTakesNoProcessorTime) {
  start_at_main_menu();
  const int pid = session_->program_pid();
  ASSERT_GT(pid, 0);
  const double before = TmuxSession::cpu_seconds(pid);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const double after = TmuxSession::cpu_seconds(pid);
  ASSERT_GE(before, 0);
  // A program that polled would use most of the second; a blocked one uses none of it.
  EXPECT_LT(after - before, 0.1);
}

TEST_F(ChartsInTerminal, QuitToPcDosEndsWithStatusZeroAndTheTerminalRestored) {
  start_at_main_menu();
  session_->send_keys({"Escape"});
  expect_screen(screen_of({kRow1, kRow2, kQuitMenu, "Cancel Quit - Stay in CHARTS", kRule}));
  session_->send_keys({"p"});
  // The program's screen is gone; the shell's own screen is back, with the status under it.
  expect_screen(screen_of({ended_line(0)}));
}

TEST_F(ChartsInTerminal, CtrlCEndsWithStatus130AndTheTerminalRestored) {
  start_at_main_menu();
  session_->send_keys({"C-c"});
  expect_screen(screen_of({ended_line(130)}));
}

TEST_F(ChartsInTerminal, SigtermEndsWithStatus143AndTheTerminalRestored) {
  start_at_main_menu();
  signal_program(SIGTERM);
  expect_screen(screen_of({ended_line(143)}));
}

TEST_F(ChartsInTerminal, SighupEndsWithStatus129AndTheTerminalRestored) {
  start_at_main_menu();
  signal_program(SIGHUP);
  expect_screen(screen_of({ended_line(129)}));
}

TEST_F(ChartsInTerminal, QuitToMaintenanceStartsKinrolMFoundWhateverItsCase) {
  write_script("kinrol-m", "echo \"maintenance program running\"\nexit 7\n");
  ASSERT_NO_FATAL_FAILURE(copy_sample());
  start_at_main_menu(program_line(charts_alone()));
  // Esc on its own: with a letter in the same breath the terminal sends an Alt-key.
  session_->send_keys({"Escape"});
  ASSERT_TRUE(session_->wait_for_row(3, kQuitMenu)) << session_->screen_dump();
  session_->send_keys({"m"});
  // The status is the started program's own: it ran in the place of charts.
  expect_screen(screen_of({"maintenance program running", ended_line(7)}));
}

TEST_F(ChartsInTerminal, QuitToReorganisationWithoutTheProgramSaysWhy) {
  ASSERT_NO_FATAL_FAILURE(copy_sample());
  start_at_main_menu(program_line(charts_alone()));
  // Esc on its own: with a letter in the same breath the terminal sends an Alt-key.
  session_->send_keys({"Escape"});
  ASSERT_TRUE(session_->wait_for_row(3, kQuitMenu)) << session_->screen_dump();
  session_->send_keys({"r"});
  ASSERT_TRUE(session_->wait_for_row(25, "KINROL-R not found in the data folder or on PATH ... Press [Esc] to continue"))
      << session_->screen_dump();
  session_->send_keys({"Escape"});
  ASSERT_TRUE(session_->wait_for_row(25, "")) << session_->screen_dump();
  EXPECT_EQ(session_->row(3), kQuitMenu);
  session_->send_keys({"p"});
  expect_screen(screen_of({ended_line(0)}));
}

TEST_F(ChartsInTerminal, MissingOptionsFileIsReportedOnTheRestoredTerminal) {
  start(/*with_sample=*/false);
  expect_screen(screen_of({"ERROR ... Invalid and/or missing KINROL.OPT file - Unable to continue", ended_line(1)}));
  EXPECT_TRUE(fs::exists(dir_.path() / "KINROL.OPT")) << "the open leaves an empty options file";
}

// An options file cut off before its colours would show a blank screen: the failure, said
// on the restored terminal together with the record at fault.
TEST_F(ChartsInTerminal, OptionsFileCutBeforeItsColoursIsReportedWithTheRecord) {
  std::ofstream(dir_.path() / "KINROL.OPT", std::ios::binary) << std::string(38, ' ') << "3.02" << std::string(38, ' ');
  start(/*with_sample=*/false);
  expect_screen(screen_of({"ERROR ... Invalid and/or missing KINROL.OPT file - Unable to continue",
                           "KINROL.OPT: record 3, the screen colours, is missing", ended_line(1)}));
}

TEST_F(ChartsInTerminal, SmallTerminalAsksToBeEnlargedAndIgnoresKeysUntilItIs) {
  start_at_main_menu();
  session_->resize(60, 20);
  const Rows message = screen_of({"", "", "", "", "", "", "", "",
                                  std::string(16, ' ') + "Please enlarge the terminal",
                                  std::string(20, ' ') + "to at least 80 x 25.",
                                  std::string(23, ' ') + "It is 60 x 20."},
                                 20);
  expect_screen(message);
  session_->send_keys({"Right"});  // not seen by the user, so not acted on
  session_->wait_until_settled(0.2);
  session_->resize(80, 25);
  expect_screen(screen_of({kRow1, kRow2, kMainMenu, "Standard Pedigree Chart", kRule}));
}

TEST_F(ChartsInTerminal, TypedLettersReachTheLineEditorAndBoxLinesShow) {
  start_at_main_menu();
  session_->send_keys({"p", "s"});
  session_->wait_for_row(3, "Specify Name of Individual");
  session_->send_text("Sjö");
  session_->wait_for_row(4, "Sjö");
  const TmuxSession::Cursor at = session_->cursor();
  EXPECT_TRUE(at.shown) << "the line editor shows the cursor";
  EXPECT_EQ(at.row, 4);
  EXPECT_EQ(at.column, 4);

  // The erasing keys arrive from a real terminal: Ctrl-U blanks the field, Delete and
  // Ctrl-K blank it from the cursor.
  session_->send_keys({"C-u"});
  ASSERT_TRUE(session_->wait_for_row(4, "")) << session_->screen_dump();
  session_->send_text("Sjöberg");
  ASSERT_TRUE(session_->wait_for_row(4, "Sjöberg")) << session_->screen_dump();
  session_->send_keys({"Left", "DC"});
  ASSERT_TRUE(session_->wait_for_row(4, "Sjöber")) << session_->screen_dump();
  session_->send_keys({"Left", "Left", "Left", "C-k"});
  ASSERT_TRUE(session_->wait_for_row(4, "Sjö")) << session_->screen_dump();

  session_->send_keys({"Enter", "Down"});
  const Rows window = {
      "┌" + horizontal_line(74) + "003─┐",
      "│   Name: Nils Sjöberg                   Sex: M        b.02FEB1728 d.19DEC1790 │",
      "│ Spouse: Karin Persdotter                                                     │",
      "│ Father: Anders Sjöberg                                                       │",
      "│ Mother: Brita Olsdotter                                                      │",
      "└" + horizontal_line(78) + "┘",
  };
  session_->wait_for_row(9, window[1]);
  const Rows rows = session_->rows();
  EXPECT_EQ(joined(Rows(rows.begin() + 7, rows.begin() + 13)), joined(window));
  EXPECT_EQ(rows[24], "         [↑] - Up    [↓] - Down    [Space Bar] - Select    [Esc] - Quit");

  session_->send_keys({"Up"});
  EXPECT_TRUE(session_->wait_for_row(
      9, "│   Name: Anders Sjöberg                 Sex: M        b.12MAR1702 d.03NOV1771 │"))
      << session_->screen_dump();
}

}  // namespace
}  // namespace e2e
