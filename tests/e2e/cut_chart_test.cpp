// The real charts program in a real terminal on a data base whose lines of descent join in
// every generation: the descendants chart of 99 generations ends at its bound with the line
// and the row-25 message that say why, the Diskette-File holding the chart to that line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/charts_screens.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kCut = "Chart cut: lines of descent join too often";

// The Diskette-File's whole lines.
std::vector<std::string> diskette_file_lines(const fs::path& path) {
  std::vector<std::string> lines = crlf_lines(file_text(path));
  const bool half_line = !lines.empty() && lines.back().ends_with(kNoLineEnd);
  EXPECT_FALSE(half_line) << "the Diskette-File ends in half a line";
  if (half_line) lines.pop_back();
  return lines;
}

using CutChartTerminal = ChartsTerminal;

TEST_F(CutChartTerminal, DescendantsOfJoinedLinesEndAtTheBoundSayingWhy) {
  make_joined_descent();
  ASSERT_NO_FATAL_FAILURE(start_at_main_menu(program_line(kCharts)));
  ASSERT_NO_FATAL_FAILURE(run_descendants_of_root_lund_for_99_generations());

  ASSERT_TRUE(session_->wait_for_row(25, kCut + " ... " + kPause, 60.0)) << session_->screen_dump();
  EXPECT_EQ(session_->row(23), kCut);
  EXPECT_EQ(session_->row(24), "");
  const std::vector<std::string> lines = diskette_file_lines(dir_.path() / "KINROL.RPT");
  ASSERT_EQ(lines.size(), 4u + 4u + 100000u);  // title block, ruler, 99 999 persons and the cut line
  EXPECT_EQ(lines[8], "|Root Lund");
  EXPECT_EQ(lines.back(), kCut);

  // Then the chart's own closing pause, and the menu as after any chart.
  press("Escape", 25, kPause);
  EXPECT_EQ(session_->row(23), kCut);
  EXPECT_EQ(session_->row(24), "");
  press("Escape", 3, kDescendantsMenu);
  press("Escape", 3, kMainMenu);
  session_->send_keys({"Escape"});
  ASSERT_TRUE(session_->wait_for_row(3, kQuitMenu)) << session_->screen_dump();
  session_->send_keys({"p"});
  ASSERT_TRUE(session_->wait_until([](const std::vector<std::string>& rows) {
    for (const std::string& row : rows)
      if (row == ended_line(0)) return true;
    return false;
  })) << session_->screen_dump();
}

}  // namespace
}  // namespace e2e
