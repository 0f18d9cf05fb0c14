// Row-25 messages, the Esc pause, and the generations prompt.
#include "charts/interaction/messages.h"
#include "charts/shell/settings.h"
#include "tests/support/harness.h"

namespace {

using namespace kinroll_test;
using charts::settings;

// Plays scripted keys into the row-25 message, the Esc pause and the generations prompt, then
// reads back the simulated screen and the settings. The run helper gives true when the code
// finishes and also when the script runs dry in the middle of a wait. A test can therefore look at
// a message that is still showing by leaving out the Esc that would end it. The looping test
// shares one key queue, screen and settings.generations between its cases, so it resets them
// before every pass.
class MessagesTest : public KinrollTest {
 protected:
  void SetUp() override {
    KinrollTest::SetUp();
    write_options_file();
    load_options();
  }
  std::string row25() const { return screen_row(25); }
  static std::string padded_to(const std::string& text, std::size_t n) { return text + std::string(n - text.size(), ' '); }
};

TEST_F(MessagesTest, AMessageAndItsPauseShareRow25InTheirColours) {
  // Without an Esc the script runs dry inside the pause, so row 25 keeps the whole text. The
  // message with its closing blank fills columns 1 to 33, the highlighted word 5 to 10; the prompt
  // starts at 34 and its [Esc] at 40.
  keys(Enter, Space, "x", Up);
  EXPECT_TRUE(run([] { charts::show_message("Use ", "SELECT", " option before RUN ... "); }));
  EXPECT_EQ(row25(), padded_to("Use SELECT option before RUN ... Press [Esc] to continue", 80));
  const std::uint8_t title = attr(kTitle, kBackground), high = attr(kHighlight, kHighlightBackground);
  EXPECT_EQ(cell(25, 1).attr, title);
  EXPECT_EQ(cell(25, 5).attr, high);
  EXPECT_EQ(cell(25, 10).attr, high);
  EXPECT_EQ(cell(25, 11).attr, title);
  EXPECT_EQ(cell(25, 39).attr, title);  // "Press "
  EXPECT_EQ(cell(25, 40).attr, high);   // "[Esc]"
  EXPECT_EQ(cell(25, 45).attr, title);
  EXPECT_EQ(backend.keys_read, 4);      // Enter, Space and other keys do not end it
}

TEST_F(MessagesTest, EscEndsThePauseAndBlanksColumnsOneTo79InTextColours) {
  // A mark in column 80 with colours of its own shows that the blanking stops at column 79.
  console::put_text(25, 80, "#", 7, 0);
  keys(Esc);
  EXPECT_TRUE(run([] { charts::show_message("Data Base empty, use ", "MAINTENANCE", " to create ... "); }));
  EXPECT_EQ(row25(), std::string(79, ' ') + "#");
  EXPECT_EQ(cell(25, 1).attr, attr(kText, kBackground));
  EXPECT_EQ(cell(25, 80).attr, attr(7, 0));
  EXPECT_EQ(console::screen().current_attribute(), attr(kText, kBackground));
}

TEST_F(MessagesTest, AnEmptyMessageLeavesTheTwentyThreeCharacterPause) {
  EXPECT_TRUE(run([] { charts::show_message("", "", ""); }));
  EXPECT_EQ(row25(), padded_to("Press [Esc] to continue", 80));
}

TEST_F(MessagesTest, ThePauseGoesToRow25OrFollowsWhatRow25AlreadyShows) {
  console::move_cursor(12, 30);
  EXPECT_TRUE(run([] { charts::wait_for_escape(); }));
  EXPECT_EQ(row25(), padded_to("Press [Esc] to continue", 80));
  console::move_cursor(25, 1);
  // These 14 characters leave the cursor at column 15 of row 25, and the pause carries on from
  // there instead of starting at column 1.
  console::write("[WAITING] ... ");
  EXPECT_TRUE(run([] { charts::wait_for_escape(); }));
  EXPECT_EQ(row25(), padded_to("[WAITING] ... Press [Esc] to continue", 80));
}

TEST_F(MessagesTest, GenerationsEntriesAreOvertypedAndCheckedForAValueAboveZero) {
  // The field is two columns wide and overtyped: 9 over "4" stores "9 ", but over "12" it stores
  // "92". A number at the start is enough, so 3x passes, while ab has none and is refused.
  struct Case {
    std::string start;
    std::string typed;
    std::string stored;
    bool rejected;
  } cases[] = {
      {"4", "9", "9 ", false}, {"12", "9", "92", false}, {"4", "99", "99", false}, {"4", "3x", "3x", false},
      {"4", ".4", ".4", false}, {"4", "0", "0 ", true},  {"4", "-1", "-1", true},  {"4", "  ", "  ", true},
      {"4", "ab", "ab", true},
  };
  for (const Case& c : cases) {
    settings.generations = c.start;
    backend.keys.clear();
    console::clear_screen();
    keys(c.typed, Enter);
    // A rejected entry shows its message and asks again; Esc there keeps the stored text.
    if (c.rejected) keys(Esc);
    // Needed because run is true both for a prompt that returned and for one still waiting.
    bool returned = false;
    EXPECT_TRUE(run([&] {
      charts::ask_generations();
      returned = true;
    }));
    EXPECT_EQ(returned, !c.rejected) << c.typed << ": an accepted entry ends the prompt, a rejected one asks again";
    EXPECT_EQ(settings.generations, c.stored) << c.typed;
    EXPECT_EQ(row25(), std::string(80, ' ')) << c.typed;
    if (c.rejected) {
      EXPECT_EQ(screen_row(3), padded_to("Specify Number of Generations", 80)) << c.typed;
      EXPECT_EQ(screen_row(4), padded_to(c.stored, 80)) << c.typed;
    }
  }
}

TEST_F(MessagesTest, ARejectedGenerationsEntryShowsItsMessageThenThePromptAgain) {
  settings.generations = "4";
  keys("0", Enter);
  EXPECT_TRUE(run([] { charts::ask_generations(); }));
  EXPECT_EQ(row25(), padded_to("Invalid Generation number ... Press [Esc] to continue", 80));
  backend.keys.clear();
  // The refused "0 " was stored by the run above, so the setting is put back first. In this run 7
  // overtypes that "0 " and gives "7 ".
  settings.generations = "4";
  keys("0", Enter, Esc, "7", Enter);
  EXPECT_TRUE(run([] { charts::ask_generations(); }));
  EXPECT_EQ(settings.generations, "7 ");
  EXPECT_EQ(row25(), std::string(80, ' '));
}

TEST_F(MessagesTest, EscAtTheFirstGenerationsPromptKeepsTheSetting) {
  settings.generations = "4";
  // The 8 reaches the field but not the setting, which also stays unpadded.
  keys("8", Esc);
  EXPECT_TRUE(run([] { charts::ask_generations(); }));
  EXPECT_EQ(settings.generations, "4");
}

}  // namespace
