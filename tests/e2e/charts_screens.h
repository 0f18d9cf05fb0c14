// The charts program's screens as the end-to-end tests meet them: the rows its menus and
// prompts show, and a fixture that starts it in a tmux pane and walks its menus one key at a
// time, each key waiting (bounded) for the screen's answer.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace e2e {

using Rows = std::vector<std::string>;

// Inline, so that tables of cases built from them at start-up find them made.
inline const std::string kCharts = std::string(KINROLL_BIN_DIR) + "/charts";
inline const std::filesystem::path kSample = KINROLL_SAMPLE_DIR;

inline const std::string kMainMenu = "PEDIGREE  DESCENDANTS  ANCESTORS  FAMILY  RELATIONS  SCAN  OPTIONS  QUIT";
// Every chart's menu reads the same.
inline const std::string kPedigreeMenu = "SELECT  RUN  GENERATIONS  DATES  IDs  NOTES";
inline const std::string kDescendantsMenu = kPedigreeMenu;
inline const std::string kOptionsMenu = "DISKETTE  PRINTER  WAITING";
inline const std::string kDisketteMenu = "OPEN  CLOSE  PRINT  ERASE";
inline const std::string kQuitMenu = "CHARTS  MAINTENANCE  REORG  PC-DOS";
inline const std::string kNamePrompt = "Specify Name of Individual";
inline const std::string kIngridInWindow =
    "│   Name: Ingrid Sjöberg                 Sex: F        b.14FEB1938 d.          │";
// Row 25 at the end of a chart, and after every message.
inline const std::string kPause = "Press [Esc] to continue";

// Where a CR LF file's last line has no line end, crlf_lines ends it with this.
inline const std::string kNoLineEnd = "<no line end>";

std::string file_text(const std::filesystem::path& path);
// The lines of a CR LF text, line ends removed.
Rows crlf_lines(const std::string& text);
// A Diskette-File line as the screen shows it: its first 80 characters in UTF-8, the
// trailing blanks cut as capture-pane cuts them.
std::string as_on_screen(std::string cp437_line);

// The charts program in a pane, in a fresh folder of its own.
class ChartsTerminal : public ::testing::Test {
 protected:
  // Puts a copy of the sample family into the folder.
  void copy_sample();
  // The folder with the sample's options file and a person file whose lines of descent join
  // in every generation (kinroll_test::write_joined_descent).
  void make_joined_descent();

  // Starts `shell_line` in the folder and waits for the main menu, and for the screen to settle.
  void start_at_main_menu(const std::string& shell_line);

  // Sends one key and waits for row r to read `text`. Every key goes on its own, after the
  // screen has answered the one before: an Esc followed at once by another key would reach
  // the program as one Alt key.
  void press(const std::string& key, int r, const std::string& text);

  // From the OPTIONS menu and back to it: DISKETTE OPEN; PRINTER YES; WAITING NO.
  void open_diskette_file();
  void printer_yes();
  void waiting_no();

  // From the main menu: PEDIGREE, SELECT Ingrid Sjöberg, RUN; waits for row 25 to read `row25`.
  void chart_ingrid(const std::string& row25);
  // From the main menu on the joined-descent data base: WAITING NO and the Diskette-File
  // open, then DESCENDANTS of Root Lund for 99 generations and RUN, not waiting for the chart.
  void run_descendants_of_root_lund_for_99_generations();

  // Waits for the screen to become `expected`, then compares, so a failure shows the rows
  // that differ.
  void expect_screen(const Rows& expected);

  void signal_program(int signal);

  // A copy of the charts program in a folder of its own, without the maintenance programs
  // that are built beside it, for the hand-overs that are to find them on PATH, in the data
  // folder or not at all.
  std::string charts_alone();

  TempDir dir_;
  TempDir alone_;
  std::unique_ptr<TmuxSession> session_;
};

}  // namespace e2e
