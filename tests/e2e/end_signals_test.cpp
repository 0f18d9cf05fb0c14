// The real charts program in a real terminal ended by a signal while it works rather than
// waits: a chart that computes, a PRINT to a printer command that never reads, a printer
// FIFO that no one opens. It ends at once with the terminal restored and the signal's status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/charts_screens.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The processes whose working folder is `dir` and whose command line is `command`.
int processes_running_in(const fs::path& dir, const std::string& command) {
  int found = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    std::error_code e;
    if (fs::read_symlink(entry.path() / "cwd", e) != dir || e) continue;
    std::string line = file_text(entry.path() / "cmdline");
    for (char& c : line)
      if (c == '\0') c = ' ';
    if (line == command + " ") ++found;
  }
  return found;
}

class EndSignalTerminal : public ChartsTerminal {
 protected:
  void start(const std::vector<std::string>& environment = {}) {
    start_at_main_menu(program_line(kCharts, environment));
  }
};

// A descendants chart of 99 generations where the lines of descent join in every one: it
// writes lines for seconds, without waiting for a key.
TEST_F(EndSignalTerminal, SigtermDuringAChartThatComputesEndsWithinASecond) {
  make_joined_descent();
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(run_descendants_of_root_lund_for_99_generations());

  const fs::path report = dir_.path() / "KINROL.RPT";
  const auto started = Clock::now();
  while (fs::file_size(report) < 100000 && seconds_since(started) < 5)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GE(fs::file_size(report), 100000u) << "the chart did not get going";
  ASSERT_EQ(session_->row(25), "") << "the chart is expected still to run:\n" << session_->screen_dump();

  const auto signalled = Clock::now();
  signal_program(SIGTERM);
  ASSERT_TRUE(session_->wait_for_row(1, ended_line(143), 5.0)) << session_->screen_dump();
  EXPECT_LT(seconds_since(signalled), 1.0);
  EXPECT_EQ(joined(session_->rows()), joined(screen_of({ended_line(143)})));

  // Every line written is whole: the file ends with its line end.
  const std::string written = file_text(report);
  ASSERT_GE(written.size(), 2u);
  EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
  EXPECT_EQ(written.substr(0, 82), std::string(71, '=') + " 02-25-86\r\n");
}

// PRINT of a Diskette-File larger than a pipe holds, to a command that never reads: the
// terminal is given back at once, the command gets its end of input and 5 seconds, then it
// is ended, and the restored terminal says so.
TEST_F(EndSignalTerminal, SigtermDuringAPrintToACommandThatNeverReadsEndsWithinSixSeconds) {
  dir_.copy_files_from(kSample);
  {
    std::ofstream rpt(dir_.path() / "KINROL.RPT", std::ios::binary);
    for (int i = 0; i < 2000; ++i) rpt << std::string(78, 'a' + i % 26) << "\r\n";
  }
  ASSERT_NO_FATAL_FAILURE(start({"KINROLL_PRINTER=|sleep 60"}));
  press("o", 3, kOptionsMenu);
  press("d", 3, kDisketteMenu);
  press("p", 3, "Specify Printer Width (Characters)");
  session_->send_keys({"Enter"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_EQ(processes_running_in(dir_.path(), "sleep 60"), 1) << "the printer command is not running";

  const auto signalled = Clock::now();
  signal_program(SIGTERM);
  ASSERT_TRUE(session_->wait_until([](const Rows& rows) { return rows == screen_of({}); }, 2.0))
      << "the terminal was not given back before the wait for the printer command:\n"
      << session_->screen_dump();
  EXPECT_LT(seconds_since(signalled), 1.0);
  ASSERT_TRUE(session_->wait_for_text(ended_line(143), 8.0)) << session_->screen_dump();
  EXPECT_LT(seconds_since(signalled), 6.0);
  EXPECT_EQ(joined(session_->rows()),
            joined(screen_of({"Printer (|sleep 60): the command was ended 5 seconds after its end of input",
                              ended_line(143)})));
  EXPECT_EQ(processes_running_in(dir_.path(), "sleep 60"), 0) << "the printer command lives on";
}

// A FIFO as the printer blocks its open until someone reads it; an end signal ends the wait.
TEST_F(EndSignalTerminal, SigtermWhileAPrinterFifoWaitsForItsReaderEndsAtOnce) {
  dir_.copy_files_from(kSample);
  ASSERT_EQ(::mkfifo((dir_.path() / "lp0").c_str(), 0600), 0);
  ASSERT_NO_FATAL_FAILURE(start({"KINROLL_PRINTER=lp0"}));
  press("o", 3, kOptionsMenu);
  press("d", 3, kDisketteMenu);
  press("p", 3, "Specify Printer Width (Characters)");
  session_->send_keys({"Enter"});
  session_->wait_until_settled();

  const auto signalled = Clock::now();
  signal_program(SIGTERM);
  ASSERT_TRUE(session_->wait_for_row(1, ended_line(143), 5.0)) << session_->screen_dump();
  EXPECT_LT(seconds_since(signalled), 1.0);
}

}  // namespace
}  // namespace e2e
