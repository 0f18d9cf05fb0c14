// The real demo program in a real terminal (tmux, 80 x 25): the whole demonstration played
// one key per page in parts side by side, the pages arriving in order, and the terminal
// restored at the end.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

const std::string kDemo = std::string(KINROLL_BIN_DIR) + "/demo";

using Rows = std::vector<std::string>;

// Rows that show which page is on the screen, by the page's number.
const std::map<int, std::pair<int, std::string>> kPageMarks = {
    {2, {6, "                   ║  M A I N T E N A N C E   ║                Kinroll"}},
    {22, {4, " Axel█"}},
    {42, {6, "                   ║       C H A R T S        ║                Kinroll"}},
    {61, {2, "                            ANCESTORS of Axel Sjöberg"}},
    {75, {5, "Ingrid Sjöberg is Gustav Sjöberg's Great-Grand Daughter"}},
    {76, {7, "                 ║  D E M O N S T R A T I O N   ║              Kinroll"}},
};

// The demo in a fresh terminal, its first page checked whole where it matters.
std::unique_ptr<TmuxSession> start_demo(const TempDir& dir) {
  auto session = std::make_unique<TmuxSession>(program_line(kDemo), dir.path());
  EXPECT_TRUE(session->wait_for_row(
      23, "╚══════════════════Press any key to continue to the next page ... ═══════╝"))
      << session->screen_dump();
  EXPECT_EQ(session->row(3), "                                                              Tarrowby");
  EXPECT_EQ(session->row(6), " │  ╬╬   ╬╬  ╬╬╬╬╬╬  ╬╬   ╬╬  ╬╬╬╬╬╬    ╬╬╬╬╬   ╬╬       │     Kinroll");
  EXPECT_EQ(session->row(25), "");
  EXPECT_FALSE(session->cursor().shown);
  session->wait_until_settled();
  return session;
}

// Brings the demo from page 1 to page `page`, which must have a mark: the keys go in one
// breath and wait in the keyboard buffer, one for each page's key pause.
void skip_to(TmuxSession& session, int page) {
  session.send_keys(std::vector<std::string>(static_cast<std::size_t>(page - 1), "Space"));
  const auto& [row, text] = kPageMarks.at(page);
  ASSERT_TRUE(session.wait_for_row(row, text)) << session.screen_dump();
  // Longer than the longest timed pause, so the page is whole and no key is left waiting.
  session.wait_until_settled(0.8);
  ASSERT_EQ(session.row(row), text) << session.screen_dump();
}

// Pages `first` to `last`, one key each: every key brings a new screen, and the pages with
// a mark show it.
void play_pages(TmuxSession& session, int first, int last) {
  for (int page = first; page <= last; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const Rows before = session.rows();
    session.send_keys({"Space"});
    ASSERT_TRUE(session.wait_until([&](const Rows& rows) { return rows != before; })) << session.screen_dump();
    if (const auto mark = kPageMarks.find(page); mark != kPageMarks.end()) {
      const auto& [row, text] = mark->second;
      EXPECT_TRUE(session.wait_for_row(row, text)) << session.screen_dump();
    }
    session.wait_until_settled();
  }
}

// The whole demonstration is played in parts that run side by side, each from a page mark.
TEST(DemoInTerminal, PagesTwoToTwentyTwoOneKeyEach) {
  TempDir dir;
  const auto session = start_demo(dir);
  play_pages(*session, 2, 22);
}

TEST(DemoInTerminal, PagesTwentyThreeToFortyTwoOneKeyEach) {
  TempDir dir;
  const auto session = start_demo(dir);
  ASSERT_NO_FATAL_FAILURE(skip_to(*session, 22));
  play_pages(*session, 23, 42);
}

TEST(DemoInTerminal, PagesFortyThreeToSixtyOneOneKeyEach) {
  TempDir dir;
  const auto session = start_demo(dir);
  ASSERT_NO_FATAL_FAILURE(skip_to(*session, 42));
  play_pages(*session, 43, 61);
}

TEST(DemoInTerminal, PagesSixtyTwoToTheEndAndTheTerminalRestored) {
  TempDir dir;
  const auto session = start_demo(dir);
  ASSERT_NO_FATAL_FAILURE(skip_to(*session, 61));
  play_pages(*session, 62, 76);

  session->send_keys({"Space"});
  Rows ended(25);
  ended[0] = ended_line(0);
  EXPECT_TRUE(session->wait_until([&](const Rows& rows) { return rows == ended; })) << session->screen_dump();
}

// The title banner's keyword is the one thing not drawn in light grey on black.
TEST(DemoInTerminal, TheChosenKeywordStandsInBlackOnLightGrey) {
  TempDir dir;
  TmuxSession session(program_line(kDemo), dir.path());
  ASSERT_TRUE(session.wait_for_text("Press any key to continue")) << session.screen_dump();
  session.wait_until_settled();
  session.send_keys({"Space"});
  ASSERT_TRUE(session.wait_for_text("M A I N T E N A N C E")) << session.screen_dump();
  session.wait_until_settled();
  session.send_keys({"Space"});
  ASSERT_TRUE(session.wait_for_row(3, " CHARTS  MAINTENANCE  REORG  INFO  PC-DOS")) << session.screen_dump();
  session.wait_until_settled();
  const std::vector<TmuxSession::Style> styles = session.row_styles(3);
  ASSERT_GE(styles.size(), 21u);
  for (int column = 1; column <= 21; ++column) {
    const bool keyword = column >= 10 && column <= 20;
    EXPECT_EQ(styles[static_cast<std::size_t>(column - 1)].background == 7, keyword) << "column " << column;
  }
  EXPECT_EQ(styles[9].foreground, 0);
  session.send_keys({"C-c"});
  Rows ended(25);
  ended[0] = ended_line(130);
  EXPECT_TRUE(session.wait_until([&](const Rows& rows) { return rows == ended; })) << session.screen_dump();
}

}  // namespace
}  // namespace e2e
