// The real charts program in a real terminal (tmux, 80 x 25) handing over: QUIT starts
// KINROL-M or KINROL-R on a restored terminal with every file closed and the charts written
// to the Diskette-File on disk; and the cursor, shown only while the line editor waits.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/charts_screens.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
// The program QUIT starts: it writes down what it was given and what it found (argument
// count, whether standard input is a terminal, the terminal's modes, its blocked and ignored
// signals, its open files, a copy
// of the Diskette-File as it lay on disk), says that it runs, and reads one line from the
// terminal as a maintenance menu would, answering with what it read.
std::string started_program_script(const std::string& name) {
  return "#!/bin/sh\n"
         "{\n"
         // Read by the shell itself, before it starts any command: a shell blocks every
         // signal while it starts one (a grep started to read the shell's status would catch
         // that), and dash clears its mask for good once it has started one (after it, the
         // mask charts handed over is no longer there to see).
         "  while read -r line; do case $line in SigBlk:*|SigIgn:*) echo \"$line\";; esac; done < /proc/$$/status\n"
         "  echo \"ARGS=$#\"\n"
         "  if [ -t 0 ]; then echo STDIN=terminal; else echo STDIN=other; fi\n"
         "  stty -a\n"
         "  ls -l /proc/$$/fd\n"
         "} > proof.txt 2>&1\n"
         "if [ -f KINROL.RPT ]; then cp KINROL.RPT seen.rpt; fi\n"
         "echo \"" + name + " RUNNING\"\n"
         "read answer\n"
         "echo \"" + name + " READ $answer\"\n"
         "exit 5\n";
}

std::set<std::string> words_of(const std::string& text) {
  std::istringstream in(text);
  std::set<std::string> words;
  for (std::string w; in >> w;) words.insert(w);
  return words;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The files of the charts program that `ls -l /proc/PID/fd` shows still open.
Rows charts_files_among(const std::string& fd_listing) {
  Rows open;
  std::istringstream in(fd_listing);
  for (std::string line; std::getline(in, line);) {
    const std::size_t arrow = line.find(" -> ");
    if (arrow == std::string::npos) continue;
    const std::string file = lower(fs::path(line.substr(arrow + 4)).filename().string());
    if (file.rfind("kinrol.", 0) == 0 || file == "lpt1.prn") open.push_back(line);
  }
  return open;
}

// The signal set of a /proc status line such as "SigIgn:\t0000000000001000"; 0 when absent.
unsigned long long signal_set(const std::string& status, const std::string& field) {
  const std::size_t at = status.find(field + ":");
  if (at == std::string::npos) return 0;
  return std::stoull(status.substr(at + field.size() + 1), nullptr, 16);
}

std::string describe(const TmuxSession::Cursor& c) {
  if (!c.shown) return "hidden";
  return "shown at row " + std::to_string(c.row) + ", column " + std::to_string(c.column);
}

class HandoverTerminal : public ChartsTerminal {
 protected:
  void SetUp() override { copy_sample(); }

  void start(const std::string& shell_line) { start_at_main_menu(shell_line); }

  // Waits (bounded) for the terminal's cursor to be `expected` (the place counts only when
  // it is shown), then compares, so that a failure names both.
  void expect_cursor(const TmuxSession::Cursor& expected, const std::string& where) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    TmuxSession::Cursor now = session_->cursor();
    while (describe(now) != describe(expected) && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      now = session_->cursor();
    }
    EXPECT_EQ(describe(now), describe(expected)) << where << "\n" << session_->screen_dump();
  }

  void chart_ingrid_and_quit(const std::string& quit_key, Rows& chart);

  void write_file(const std::string& name, const std::string& text, fs::perms permissions) {
    const fs::path path = dir_.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, permissions);
  }

  // After QUIT: `name` runs on the shell's own screen, given nothing, reading a cooked,
  // echoing terminal; its end is the end of the run, with the terminal as before it.
  // `blocked` and `ignored` are the signal sets the shell gave charts.
  void expect_handed_over_to(const std::string& name, unsigned long long blocked = 0, unsigned long long ignored = 0) {
    expect_screen(screen_of({name + " RUNNING"}));
    expect_cursor({2, 1, true}, "while " + name + " waits for a line");

    const std::string proof = file_text(dir_.path() / "proof.txt");
    EXPECT_NE(proof.find("ARGS=0\n"), std::string::npos) << proof;
    EXPECT_NE(proof.find("STDIN=terminal\n"), std::string::npos) << proof;
    const std::set<std::string> modes = words_of(proof);
    for (const std::string mode : {"icanon", "echo", "isig", "icrnl", "opost"}) {
      EXPECT_TRUE(modes.count(mode) == 1 && modes.count("-" + mode) == 0) << mode << " is not on:\n" << proof;
    }
    EXPECT_EQ(joined(charts_files_among(proof)), "") << "files of charts left open in " << name;
    // Blocked and ignored signals outlive exec: the started program must get them as the
    // shell gave them to charts, neither more (Ctrl-C would not end it) nor fewer.
    ASSERT_NE(proof.find("SigBlk:"), std::string::npos) << proof;
    EXPECT_EQ(signal_set(proof, "SigBlk"), blocked) << "signals blocked in " << name << ":\n" << proof;
    const unsigned long long handled = ignored | 1ull << (SIGPIPE - 1) | 1ull << (SIGINT - 1) |
                                       1ull << (SIGTERM - 1) | 1ull << (SIGHUP - 1);
    EXPECT_EQ(signal_set(proof, "SigIgn") & handled, ignored) << "signals ignored in " << name << ":\n" << proof;

    session_->send_text("hello");
    session_->send_keys({"Enter"});
    expect_screen(screen_of({name + " RUNNING", "hello", name + " READ hello", ended_line(5)}));
  }
};

// From the main menu: PEDIGREE, SELECT Ingrid Sjöberg, RUN; the chart's screen is kept in
// `chart`; then back to the main menu, QUIT and `quit_key`.
void HandoverTerminal::chart_ingrid_and_quit(const std::string& quit_key, Rows& chart) {
  ASSERT_NO_FATAL_FAILURE(chart_ingrid(kPause));
  chart = session_->rows();
  press("Escape", 3, kPedigreeMenu);
  press("Escape", 3, kMainMenu);
  press("Escape", 3, kQuitMenu);
  session_->send_keys({quit_key});
}

TEST_F(HandoverTerminal, MaintenanceAfterAChartStartsKinrolMWithTheDisketteFileOnDisk) {
  write_file("KINROL-M", started_program_script("KINROL-M"), fs::perms::owner_all);
  start(program_line(charts_alone()));

  press("o", 3, kOptionsMenu);
  open_diskette_file();
  press("Escape", 3, kMainMenu);
  Rows chart;
  ASSERT_NO_FATAL_FAILURE(chart_ingrid_and_quit("m", chart));
  expect_handed_over_to("KINROL-M");

  // The Diskette-File as KINROL-M found it holds the whole chart, line for line as it was
  // on the screen, the title block's first line at its head.
  const Rows seen = crlf_lines(file_text(dir_.path() / "seen.rpt"));
  ASSERT_FALSE(seen.empty()) << "KINROL-M found no Diskette-File lines";
  EXPECT_EQ(seen[0], std::string(71, '=') + " 02-25-86");
  ASSERT_LE(seen.size(), 23u) << "the chart is expected on one screen";
  Rows shown(chart.begin(), chart.begin() + 24);
  Rows written;
  for (const std::string& line : seen) written.push_back(as_on_screen(line));
  written.resize(24);
  EXPECT_EQ(joined(written), joined(shown));
}

// A printer pipe is closed, so its job is done, before KINROL-M starts; the SIGPIPE that
// charts keeps from ending it while the pipe is open is not handed on.
TEST_F(HandoverTerminal, PipedPrinterIsDoneAndLeavesNoTraceInKinrolM) {
  write_file("KINROL-M", started_program_script("KINROL-M"), fs::perms::owner_all);
  const fs::path printed = dir_.path() / "printed";
  start(program_line(charts_alone(), {"KINROLL_PRINTER=|cat > " + shell_quote(printed.string())}));
  press("o", 3, kOptionsMenu);
  printer_yes();
  press("Escape", 3, kMainMenu);
  Rows chart;
  ASSERT_NO_FATAL_FAILURE(chart_ingrid_and_quit("m", chart));
  expect_handed_over_to("KINROL-M");
  EXPECT_NE(file_text(printed).find(std::string(71, '=') + " 02-25-86\r\n"), std::string::npos)
      << "the chart did not reach the printer command";
}

// What the shell gave charts is given back, not merely cleared: a blocked SIGQUIT stays
// blocked, and an ignored SIGPIPE stays ignored after a printer pipe was open; the end
// signals charts catches, ignored by the shell as under nohup, are ignored again.
TEST_F(HandoverTerminal, SignalsAreHandedOnAsTheShellGaveThem) {
  write_file("KINROL-M", started_program_script("KINROL-M"), fs::perms::owner_all);
  const fs::path printed = dir_.path() / "printed";
  // env sets them last, right before charts: a shell in between would clear the mask.
  write_file("charts-as-given",
             "#!/bin/sh\nexec env --block-signal=QUIT --ignore-signal=PIPE --ignore-signal=HUP " + shell_quote(charts_alone()) +
                 "\n",
             fs::perms::owner_all);
  start(program_line((dir_.path() / "charts-as-given").string(),
                     {"KINROLL_PRINTER=|cat > " + shell_quote(printed.string())}));
  press("o", 3, kOptionsMenu);
  printer_yes();
  press("Escape", 3, kMainMenu);
  Rows chart;
  ASSERT_NO_FATAL_FAILURE(chart_ingrid_and_quit("m", chart));
  expect_handed_over_to("KINROL-M", 1ull << (SIGQUIT - 1), 1ull << (SIGPIPE - 1) | 1ull << (SIGHUP - 1));
}

TEST_F(HandoverTerminal, ReorgStartsKinrolR) {
  write_file("KINROL-R", started_program_script("KINROL-R"), fs::perms::owner_all);
  start(program_line(charts_alone()));
  press("Escape", 3, kQuitMenu);
  session_->send_keys({"r"});
  expect_handed_over_to("KINROL-R");
}

// QUIT finds no KINROL-M: row 25 says so, the QUIT menu stays, and the session goes on with
// every file as it was: the next chart is the same on the screen and reaches the open
// Diskette-File after the first.
TEST_F(HandoverTerminal, MaintenanceThatIsNotThereIsSaidOnRow25AndTheSessionGoesOn) {
  start(program_line(charts_alone()));
  press("o", 3, kOptionsMenu);
  open_diskette_file();
  press("Escape", 3, kMainMenu);
  Rows chart;
  ASSERT_NO_FATAL_FAILURE(chart_ingrid_and_quit("m", chart));
  ASSERT_TRUE(session_->wait_for_row(25, "KINROL-M not found in the data folder or on PATH ... Press [Esc] to continue"))
      << session_->screen_dump();
  EXPECT_EQ(session_->row(3), kQuitMenu);
  press("Escape", 25, "");
  EXPECT_EQ(session_->row(3), kQuitMenu);
  EXPECT_EQ(session_->row(4), "Exit Charts - Go to Maintenance Menu");

  press("Escape", 3, kMainMenu);
  press("p", 3, kPedigreeMenu);
  press("r", 25, kPause);
  EXPECT_EQ(joined(session_->rows()), joined(chart));
  press("Escape", 3, kPedigreeMenu);
  press("Escape", 3, kMainMenu);
  press("Escape", 3, kQuitMenu);
  session_->send_keys({"p"});
  expect_screen(screen_of({ended_line(0)}));

  const Rows written = crlf_lines(file_text(dir_.path() / "KINROL.RPT"));
  ASSERT_EQ(written.size() % 2, 0u) << joined(written);
  const Rows first(written.begin(), written.begin() + static_cast<long>(written.size() / 2));
  const Rows second(written.begin() + static_cast<long>(written.size() / 2), written.end());
  EXPECT_EQ(joined(second), joined(first));
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first[0], std::string(71, '=') + " 02-25-86");
}

// A data folder's file that is no program (no #! line) is not read by a shell: the run ends
// with the reason and the shell's status for a file that cannot be executed.
TEST_F(HandoverTerminal, ADataFolderScriptWithoutHashBangIsNotRun) {
  write_file("KINROL-M", "echo \"a shell ran me\"\nexit 0\n", fs::perms::owner_all);
  start(program_line(charts_alone()));
  press("Escape", 3, kQuitMenu);
  session_->send_keys({"m"});
  expect_screen(screen_of({"KINROL-M: ./KINROL-M is neither a program nor a script that begins with #!", ended_line(126)}));
}

// PATH comes before the data folder: a KINROL-R there runs, not the one the data folder brought.
TEST_F(HandoverTerminal, ReorgOnPathIsPreferredToTheDataFoldersOwn) {
  write_file("KINROL-R", started_program_script("KINROL-R-OF-THE-DATA-FOLDER"), fs::perms::owner_all);
  const fs::path bin = dir_.path() / "bin";
  fs::create_directories(bin);
  std::ofstream(bin / "kinrol-r") << started_program_script("KINROL-R");
  fs::permissions(bin / "kinrol-r", fs::perms::owner_all);
  start(program_line(charts_alone(), {"PATH=" + bin.string() + ":/usr/bin:/bin"}));
  press("Escape", 3, kQuitMenu);
  session_->send_keys({"r"});
  expect_handed_over_to("KINROL-R");
}

// The last cursor shape request (DECSCUSR, "ESC [ n SP q") among the bytes sent to the
// terminal, -1 when there is none.
int last_cursor_shape(const std::string& bytes) {
  int shape = -1;
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 2)) {
    std::size_t i = at + 2;
    int n = 0;
    bool digits = false;
    while (i < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i]))) {
      n = n * 10 + (bytes[i++] - '0');
      digits = true;
    }
    if (bytes.compare(i, 2, " q") == 0) shape = digits ? n : 0;
  }
  return shape;
}

TEST_F(HandoverTerminal, CursorShowsAsABlockOnlyWhileTheLineEditorWaits) {
  // tmux cannot report the cursor's shape, so the pane's output is recorded to see it asked for.
  const fs::path output = dir_.path() / "pane-output";
  start("tmux -S \"${TMUX%%,*}\" pipe-pane -o " + shell_quote("cat > " + shell_quote(output.string())) + "; " +
        program_line(kCharts));
  expect_cursor({}, "at the main menu");
  press("p", 3, kPedigreeMenu);
  expect_cursor({}, "at the pedigree menu");

  press("s", 3, kNamePrompt);
  EXPECT_EQ(session_->row(4), "");
  expect_cursor({4, 1, true}, "when the name is asked for");
  session_->send_text("Ing");
  ASSERT_TRUE(session_->wait_for_row(4, "Ing")) << session_->screen_dump();
  expect_cursor({4, 4, true}, "after typing three letters");
  session_->send_keys({"Left"});
  expect_cursor({4, 3, true}, "after Left");
  session_->send_keys({"BTab"});
  expect_cursor({4, 1, true}, "after Shift-Tab");

  // 0 and 1 are the blinking block, 2 the steady one; the program has not ended, so this is
  // its own request, not the shape given back at its end.
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  int shape = last_cursor_shape(file_text(output));
  while ((shape < 0 || shape > 2) && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    shape = last_cursor_shape(file_text(output));
  }
  EXPECT_TRUE(shape >= 0 && shape <= 2) << "cursor shape " << shape << " is not a block";

  press("Enter", 9, kIngridInWindow);
  expect_cursor({}, "while the selection window waits");
  press("Escape", 3, kPedigreeMenu);
  expect_cursor({}, "back at the pedigree menu");
}

// tmux's and screen's own terminal types have a "very visible" cursor sequence that does not
// undo "invisible"; the cursor must show under them all the same.
TEST_F(HandoverTerminal, CursorShowsUnderTheTerminalTypesOfTmuxAndScreen) {
  for (const std::string term : {"tmux-256color", "screen"}) {
    start(program_line(kCharts, {"TERM=" + term}));
    expect_cursor({}, "at the main menu under " + term);
    press("p", 3, kPedigreeMenu);
    press("s", 3, kNamePrompt);
    expect_cursor({4, 1, true}, "when the name is asked for under " + term);
    press("Escape", 3, kPedigreeMenu);
    expect_cursor({}, "back at the pedigree menu under " + term);
    session_.reset();
  }
}

}  // namespace
}  // namespace e2e
