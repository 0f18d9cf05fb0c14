// The line editor as a user meets it: overtype field, wrap to the start, answer from the cells.
#include "charts/interaction/line_editor.h"
#include "tests/support/harness.h"

#include <string>
#include <vector>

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

std::vector<NamedKey> then(std::vector<NamedKey> keys, const NamedKey& last) {
  keys.push_back(last);
  return keys;
}
std::vector<NamedKey> rights(int n) { return std::vector<NamedKey>(static_cast<std::size_t>(n), Right); }

// Ctrl-U blanks the whole field and starts again at its first column, so a shorter name
// typed over a longer one leaves no tail; Delete and Ctrl-K blank from the cursor on.
TEST_F(LineEditorTest, ErasingKeysBlankTheFieldWholeOrFromTheCursor) {
  const std::string axel = cp("Axel Ekström Sjöberg");  // 20 of the field's 26 columns
  const std::string blanks(80, ' ');
  struct Case {
    const char* what;
    std::vector<NamedKey> keys;
    std::string row4;    // while the editor waits after the keys
    int column;          // the cursor's column then
    std::string answer;  // when Enter follows
  } cases[] = {
      {"Ctrl-U", then(rights(3), CtrlU), blanks, 1, std::string(26, ' ')},
      {"Delete", then(rights(5), Delete), "Axel" + std::string(76, ' '), 6, "Axel" + std::string(22, ' ')},
      {"Ctrl-K", then(rights(4), CtrlK), "Axel" + std::string(76, ' '), 5, "Axel" + std::string(22, ' ')},
      {"Delete at the first column", {Delete}, blanks, 1, std::string(26, ' ')},
      {"Ctrl-K at the last letter", then(rights(19), CtrlK), cp("Axel Ekström Sjöber") + std::string(61, ' '), 20,
       cp("Axel Ekström Sjöber") + std::string(7, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const NamedKey& k : c.keys) keys(k);
    EXPECT_EQ(edit(axel, 26), "(waiting)");
    EXPECT_EQ(screen_row(4), c.row4);
    EXPECT_EQ(console::cursor_column(), c.column);
    for (const NamedKey& k : c.keys) keys(k);
    keys(Enter);
    EXPECT_EQ(edit(axel, 26), "[" + c.answer + "]");
  }
  // The name typed after Ctrl-U stands alone.
  keys(CtrlU, cp("ström"), Enter);
  EXPECT_EQ(edit(axel, 26), "[" + cp("ström") + std::string(21, ' ') + "]");
  // Only the field is blanked: a longer starting value keeps what lies beyond it.
  keys(CtrlU);
  EXPECT_EQ(edit("0123456789", 3), "(waiting)");
  EXPECT_EQ(screen_row(4), "   3456789" + std::string(70, ' '));
}

TEST_F(LineEditorTest, UpDownAndFunctionKeysDoNothing) {
  keys(Up, Down, F1, Home, "x", Enter);
  EXPECT_EQ(edit("ab", 2), "[xb]");
}

}  // namespace
