// The screen model's write, wrap, scroll and put_text rules.
#include <gtest/gtest.h>

#include "console/screen.h"

namespace {

using console::Screen;

// Checks a screen of 25 rows by 80 columns, both counted from 1, by writing to it and reading back
// rows, cells and the cursor. write and write_line move the cursor and may scroll rows 1 to 24,
// while put_text stores cells at a given place and does neither. Each test makes its own Screen,
// so no state passes between them.
TEST(ScreenTest, EightyCharactersFillOneRowAndLeaveTheCursorOnTheNext) {
  Screen s;
  s.move_cursor(5, 1);
  s.write(std::string(80, 'x'));
  EXPECT_EQ(s.row_text(5), std::string(80, 'x'));
  EXPECT_EQ(s.cursor_row(), 6);
  EXPECT_EQ(s.cursor_column(), 1);
}

TEST(ScreenTest, LineEndOnRow24ScrollsRowsOneTo24AndKeepsRow25) {
  Screen s;
  s.move_cursor(1, 1);
  s.write("top");
  s.move_cursor(2, 1);
  s.write("second");
  s.move_cursor(25, 1);
  s.write("status");
  s.move_cursor(24, 1);
  s.write_line("last");
  EXPECT_EQ(s.row_text(1), "second" + std::string(74, ' '));
  EXPECT_EQ(s.row_text(23), "last" + std::string(76, ' '));
  EXPECT_EQ(s.row_text(24), std::string(80, ' '));
  EXPECT_EQ(s.row_text(25), "status" + std::string(74, ' '));
  EXPECT_EQ(s.cursor_row(), 24);
  EXPECT_EQ(s.cursor_column(), 1);
}

TEST(ScreenTest, PassingColumn80OnRow25ScrollsAboveAndLeavesTheCursorOnRow24) {
  Screen s;
  s.move_cursor(1, 1);
  s.write("gone");
  s.move_cursor(25, 75);
  s.write("123456");
  // The six characters fill columns 75 to 80 exactly; the scroll that follows spares row 25 but
  // pushes "gone" off row 1.
  EXPECT_EQ(s.row_text(25), std::string(74, ' ') + "123456");
  EXPECT_EQ(s.row_text(1), std::string(80, ' '));
  EXPECT_EQ(s.cursor_row(), 24);
  EXPECT_EQ(s.cursor_column(), 1);
}

TEST(ScreenTest, PutTextRunsThroughTheCellsWithoutMovingTheCursorOrScrolling) {
  Screen s;
  s.move_cursor(3, 7);
  s.put_text(1, 78, "abcde", 0, 7);
  EXPECT_EQ(s.row_text(1), std::string(77, ' ') + "abc");
  EXPECT_EQ(s.row_text(2), "de" + std::string(78, ' '));
  // Foreground 0 on background 7: the background sits in the high four bits, giving 0x70.
  EXPECT_EQ(s.cell(1, 78).attr, 0x70);
  EXPECT_EQ(s.cursor_row(), 3);
  EXPECT_EQ(s.cursor_column(), 7);
  // Past row 25, column 80 nothing is stored and nothing scrolls.
  s.put_text(25, 79, std::string(1, '\x01') + "\x02zzz", 7, 0);
  EXPECT_EQ(s.row_text(25), std::string(78, ' ') + "\x01\x02");
  EXPECT_EQ(s.row_text(1), std::string(77, ' ') + "abc");
}

TEST(ScreenTest, AttributesCarryBackgroundForegroundAndBlink) {
  EXPECT_EQ(console::make_attribute(7, 1), 0x17);
  // Adding 16 to the foreground sets the blink bit: 0x80 + 0x10 for background 1 + 0x0E for
  // foreground 14 = 0x9E.
  EXPECT_EQ(console::make_attribute(14 + 16, 1), 0x9E);
  EXPECT_EQ(console::make_attribute(15, 4), 0x4F);
  Screen s;
  s.set_colour(23, 1);
  // clear gives the cells the current colour; 23 is 7 + 16, foreground 7 blinking.
  s.clear();
  EXPECT_TRUE(console::blinks(s.cell(10, 10).attr));
  EXPECT_EQ(console::foreground_of(s.cell(10, 10).attr), 7);
  EXPECT_EQ(console::background_of(s.cell(10, 10).attr), 1);
}

}  // namespace
