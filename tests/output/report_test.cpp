// write_report_line: one line to the printer (cut to the chart width), the Diskette-File
// (without trailing blanks) and the screen (80 columns), and the pause at the bottom.
#include "charts/output/report.h"

#include <csignal>
#include <string>
#include <vector>

#include "charts/database/records.h"
#include "charts/shell/settings.h"
#include "console/console.h"
#include "tests/support/frame_support.h"
#include "tests/support/harness.h"

namespace kinroll_test {
namespace {

using charts::settings;

class ReportLineTest : public KinrollTest {
 protected:
  void SetUp() override {
    KinrollTest::SetUp();
    write_options_file();
    load_options();
  }

  static std::string label(int n) { return "Report line " + std::to_string(n); }
};

TEST_F(ReportLineTest, RoutesEachLineToPrinterDisketteFileAndScreen) {
  // A wide pedigree line: 8 name fields of 26 characters and 17 blanks, 225 in all.
  const std::string field = "|   Johan Anders Lind     ";
  const std::string pedigree = repeat(field, 8) + std::string(17, ' ');
  ASSERT_EQ(pedigree.size(), 225u);
  // A family group sheet line of 92 characters, the last 22 of them blanks.
  const std::string child = "  1 M Karl Johan Lind" + std::string(20, ' ') + "b. 04JUL1776 Stockholm Sweden";
  const std::string family = child + std::string(22, ' ');
  ASSERT_EQ(family.size(), 92u);

  struct Case {
    std::string text;
    int width;
    std::string printed;
    std::string filed;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"", 80, "", "", ""},
      {"     ", 80, "     ", "", ""},
      {" ", 80, " ", " ", ""},
      {pedigree, 132, repeat(field, 5) + "| ", repeat(field, 7) + "|   Johan Anders Lind", repeat(field, 3) + "| "},
      {family, 80, child + std::string(10, ' '), child, child},
  };

  printer_on();
  open_diskette_file();
  std::string printer;
  std::string diskette;
  for (const Case& c : cases) {
    charts::chart_width = c.width;
    charts::write_report_line(c.text);
    printer += c.printed + "\r\n";
    diskette += c.filed + "\r\n";
  }

  // The file is read while still open: every line is on the disk at once.
  EXPECT_EQ(printer_bytes(), printer);
  EXPECT_EQ(read_file("KINROL.RPT"), diskette);
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(screen_row(static_cast<int>(i) + 1), row80(cases[i].shown)) << "row " << i + 1;
  EXPECT_EQ(console::cursor_row(), 6);
  EXPECT_EQ(console::cursor_column(), 1);
  EXPECT_EQ(screen_row(6), row80(""));
}

TEST_F(ReportLineTest, NothingReachesPrinterOrFileWhenTheyAreOff) {
  charts::write_report_line("Only on the screen");
  EXPECT_EQ(printer_bytes(), "");
  EXPECT_TRUE(file_lines("KINROL.RPT").empty());
  EXPECT_EQ(screen_row(1), row80("Only on the screen"));
}

TEST_F(ReportLineTest, PausesAfterTwentyThreeLinesUntilEsc) {
  open_diskette_file();
  // Keys other than Esc do not end the first pause; the second pause waits at line 47.
  keys(Space, Enter, "x", Esc);
  EXPECT_TRUE(run([&] {
    for (int n = 1; n <= 47; ++n) charts::write_report_line(label(n));
  }));

  for (int row = 1; row <= 23; ++row) EXPECT_EQ(screen_row(row), row80(label(row + 23))) << "row " << row;
  EXPECT_EQ(screen_row(24), row80(""));
  EXPECT_EQ(screen_row(25), row80("[WAITING] ... Press [Esc] to continue"));
  for (int column = 1; column <= 20; ++column) EXPECT_EQ(cell(25, column).attr, attr(kTitle, kBackground)) << column;
  for (int column = 21; column <= 25; ++column)
    EXPECT_EQ(cell(25, column).attr, attr(kHighlight, kHighlightBackground)) << column;
  for (int column = 26; column <= 37; ++column) EXPECT_EQ(cell(25, column).attr, attr(kTitle, kBackground)) << column;
  EXPECT_EQ(cell(1, 1).attr, attr(kText, kBackground));
  EXPECT_EQ(console::screen().border(), kBackground);

  EXPECT_EQ(backend.bell_times.size(), 2u);
  EXPECT_TRUE(backend.keys.empty());
  // The line that met the pause is not yet written anywhere; every earlier one exactly once.
  std::vector<std::string> expected;
  for (int n = 1; n <= 46; ++n) expected.push_back(label(n));
  EXPECT_EQ(file_lines("KINROL.RPT"), expected);
}

TEST_F(ReportLineTest, WithoutThePauseLinesScrollAndNothingBeeps) {
  settings.pause_at_bottom = false;
  EXPECT_TRUE(run([&] {
    for (int n = 1; n <= 30; ++n) charts::write_report_line(label(n));
  }));
  // The 80th column of row 24 scrolls, so row 24 stays empty under the last line.
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(screen_row(row), row80(label(row + 7))) << "row " << row;
  EXPECT_EQ(screen_row(24), row80(""));
  EXPECT_EQ(screen_row(25), row80(""));
  EXPECT_TRUE(backend.bell_times.empty());
}

TEST_F(ReportLineTest, PauseDependsOnTheCursorRowAlone) {
  struct Case {
    int row;
    bool pauses;
  };
  for (const Case c : {Case{23, false}, Case{24, true}, Case{25, true}}) {
    SCOPED_TRACE("cursor on row " + std::to_string(c.row));
    console::clear_screen();
    backend.bell_times.clear();
    backend.keys.clear();
    keys(Esc);
    console::move_cursor(c.row, 1);
    EXPECT_TRUE(run([] { charts::write_report_line("After other output"); }));
    EXPECT_EQ(backend.bell_times.size(), c.pauses ? 1u : 0u);
    EXPECT_EQ(backend.keys.size(), c.pauses ? 0u : 1u);
    const int shown_on = c.pauses ? 1 : c.row;
    EXPECT_EQ(screen_row(shown_on), row80("After other output"));
    EXPECT_EQ(screen_row(25), row80(""));
  }
}

// An end signal ends a chart at its next line, before that line goes anywhere: the
// Diskette-File holds every line before it, whole, and the status is the signal's.
TEST_F(ReportLineTest, AnEndSignalEndsTheChartAtItsNextLine) {
  console::open_text(charts::kReportFile, "KINROL.RPT", console::TextMode::output);
  settings.diskette_file_open = true;
  settings.pause_at_bottom = false;
  int written = 0;
  EXPECT_FALSE(run([&] {
    for (; written < 100; ++written) {
      if (written == 3) backend.signal_received = SIGTERM;
      charts::write_report_line(label(written));
    }
  }));
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 128 + SIGTERM);
  EXPECT_EQ(written, 3);
  EXPECT_EQ(file_lines("KINROL.RPT"), (std::vector<std::string>{label(0), label(1), label(2)}));
  EXPECT_EQ(read_file("KINROL.RPT").substr(read_file("KINROL.RPT").size() - 2), "\r\n");
}

}  // namespace
}  // namespace kinroll_test
