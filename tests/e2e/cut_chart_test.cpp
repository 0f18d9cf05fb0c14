// The real charts program in a real terminal on a data base whose lines of descent join in
// every generation: the descendants chart of 99 generations ends at its bound with the line
// and the row-25 message that say why, the Diskette-File holding the chart to that line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"
#include "tests/support/joined_descent.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kCharts = std::string(KINROLL_BIN_DIR) + "/charts";
const std::string kMainMenu = "PEDIGREE  DESCENDANTS  ANCESTORS  FAMILY  RELATIONS  SCAN  OPTIONS  QUIT";
const std::string kDescendantsMenu = "SELECT  RUN  GENERATIONS  DATES  IDs  NOTES";
const std::string kOptionsMenu = "DISKETTE  PRINTER  WAITING";
const std::string kCut = "Chart cut: lines of descent join too often";

std::vector<std::string> crlf_lines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
    lines.push_back(text.substr(from, end - from));
  EXPECT_EQ(from, text.size()) << "the Diskette-File ends in half a line";
  return lines;
}

class CutChartTerminal : public ::testing::Test {
 protected:
  void press(const std::string& key, int r, const std::string& text) {
    session_->send_keys({key});
    ASSERT_TRUE(session_->wait_for_row(r, text)) << "after " << key << ":\n" << session_->screen_dump();
  }

  TempDir dir_;
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(CutChartTerminal, DescendantsOfJoinedLinesEndAtTheBoundSayingWhy) {
  fs::copy_file(fs::path(KINROLL_SAMPLE_DIR) / "KINROL.OPT", dir_.path() / "KINROL.OPT");
  kinroll_test::write_joined_descent(dir_.path().string());
  session_ = std::make_unique<TmuxSession>(program_line(kCharts), dir_.path());
  ASSERT_TRUE(session_->wait_for_row(3, kMainMenu)) << session_->screen_dump();
  session_->wait_until_settled();
  // WAITING NO and the Diskette-File open, then DESCENDANTS of Root Lund for 99 generations.
  press("o", 3, kOptionsMenu);
  press("w", 3, "YES  NO");
  press("n", 3, kOptionsMenu);
  press("d", 3, "OPEN  CLOSE  PRINT  ERASE");
  press("o", 4, "Start Writing to Diskette-File");
  press("Escape", 3, kOptionsMenu);
  press("Escape", 3, kMainMenu);
  press("d", 3, kDescendantsMenu);
  press("s", 3, "Specify Name of Individual");
  session_->send_text("Root");
  ASSERT_TRUE(session_->wait_for_row(4, "Root")) << session_->screen_dump();
  session_->send_keys({"Enter"});
  ASSERT_TRUE(session_->wait_for_text("Name: Root Lund")) << session_->screen_dump();
  press("Space", 4, "Select Individual to Chart");
  press("g", 3, "Specify Number of Generations");
  session_->send_text("99");
  ASSERT_TRUE(session_->wait_for_row(4, "99")) << session_->screen_dump();
  press("Enter", 4, "Set Number of Generations");
  session_->send_keys({"r"});

  ASSERT_TRUE(session_->wait_for_row(25, kCut + " ... Press [Esc] to continue", 60.0)) << session_->screen_dump();
  EXPECT_EQ(session_->row(23), kCut);
  EXPECT_EQ(session_->row(24), "");
  const std::vector<std::string> lines = crlf_lines(dir_.path() / "KINROL.RPT");
  ASSERT_EQ(lines.size(), 4u + 4u + 100000u);  // title block, ruler, 99 999 persons and the cut line
  EXPECT_EQ(lines[8], "|Root Lund");
  EXPECT_EQ(lines.back(), kCut);

  // Then the chart's own closing pause, and the menu as after any chart.
  press("Escape", 25, "Press [Esc] to continue");
  EXPECT_EQ(session_->row(23), kCut);
  EXPECT_EQ(session_->row(24), "");
  press("Escape", 3, kDescendantsMenu);
  press("Escape", 3, kMainMenu);
  session_->send_keys({"Escape"});
  ASSERT_TRUE(session_->wait_for_row(3, "CHARTS  MAINTENANCE  REORG  PC-DOS")) << session_->screen_dump();
  session_->send_keys({"p"});
  ASSERT_TRUE(session_->wait_until([](const std::vector<std::string>& rows) {
    for (const std::string& row : rows)
      if (row == ended_line(0)) return true;
    return false;
  })) << session_->screen_dump();
}

}  // namespace
}  // namespace e2e
