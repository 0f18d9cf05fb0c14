// The line editor as a user meets it: overtype field, wrap to the start, answer from the cells.
#include "charts/interaction/line_editor.h"
#include "tests/support/harness.h"

namespace {

using namespace kinroll_test;

class LineEditorTest : public KinrollTest {
 protected:
  void SetUp() override {
    KinrollTest::SetUp();
    write_options_file();
    load_options();
  }
  // The editor's outcome; "(waiting)" when the key script ran out first.
  std::string edit(const std::string& value, int width) {
    std::string result = "(waiting)";
    run([&] {
      const auto answer = charts::edit_line("Specify Name of Individual", value, width);
      result = answer ? "[" + *answer + "]" : "(cancelled)";
    });
    return result;
  }
};

TEST_F(LineEditorTest, EnterFirstReturnsTheStartValuePaddedOrCutToTheWidth) {
  keys(Enter);
  EXPECT_EQ(edit("Anna", 26), "[Anna" + std::string(22, ' ') + "]");
  keys(Enter);
  EXPECT_EQ(edit("123", 2), "[12]");
  EXPECT_EQ(screen_row(3), "Specify Name of Individual" + std::string(54, ' '));
  EXPECT_EQ(screen_row(4), "123" + std::string(77, ' '));
  EXPECT_FALSE(console::screen().cursor_visible());
}

TEST_F(LineEditorTest, TheQuestionAndAnswerLeaveColumn80Alone) {
  console::put_text(3, 1, std::string(79, 'x') + "#", 7, 0);
  console::put_text(4, 1, std::string(79, 'x') + "#", 7, 0);
  keys(Enter);
  edit(std::string(100, 'v'), 26);
  EXPECT_EQ(screen_row(3), "Specify Name of Individual" + std::string(53, ' ') + "#");
  EXPECT_EQ(screen_row(4), std::string(79, 'v') + "#");
}

TEST_F(LineEditorTest, TheCharacterPastTheWidthWrapsToColumnOneAndOverwrites) {
  keys(std::string(26, 'a'));
  EXPECT_EQ(edit("", 26), "(waiting)");
  EXPECT_EQ(console::cursor_column(), 1);
  EXPECT_TRUE(console::screen().cursor_visible());
  keys(std::string(26, 'a'), "XY", Enter);
  EXPECT_EQ(edit("", 26), "[XY" + std::string(24, 'a') + "]");
  keys(Right, Right, Right, "Z", Enter);
  EXPECT_EQ(edit("abc", 3), "[Zbc]");
}

TEST_F(LineEditorTest, BackspaceAndLeftOnlyMoveAndDoNothingAtColumnOne) {
  keys(Backspace, Left, "ab", Backspace, Left, "X", Enter);
  EXPECT_EQ(edit("hello", 5), "[Xbllo]");
  keys("ab", Tab, "C", "x", ShiftTab, "D", Enter);
  EXPECT_EQ(edit("", 4), "[Dx  ]");
}

TEST_F(LineEditorTest, UnderscoresComeBackAsBlanks) {
  keys(Right, "_", Enter);
  EXPECT_EQ(edit("a__b", 4), "[a  b]");
}

TEST_F(LineEditorTest, EscCancelsWhileRowFourStillShowsWhatWasTyped) {
  keys("Bob", Esc);
  EXPECT_EQ(edit("Anna", 26), "(cancelled)");
  EXPECT_EQ(screen_row(4), "Boba" + std::string(76, ' '));
  EXPECT_FALSE(console::screen().cursor_visible());
}

TEST_F(LineEditorTest, UpDownAndFunctionKeysDoNothing) {
  keys(Up, Down, F1, Home, "x", Enter);
  EXPECT_EQ(edit("ab", 2), "[xb]");
}

}  // namespace
