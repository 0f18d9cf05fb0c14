// The CGA attribute on 16-colour, 8-colour and monochrome terminals.
#include "console/terminal/colours.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "console/screen.h"

namespace console::terminal {
namespace {

// Checks how a CGA attribute byte becomes a terminal look in 16-colour, 8-colour and monochrome
// modes, and how the mode is chosen from what a terminal offers. Expected looks are built by
// colour() and mono(), then compared as text through shown(), so a failed check prints the fields
// that are set instead of raw bytes. The last test runs through every attribute value to bound the
// colour pairs needed.
std::string shown(const Look& l) {
  return "fg " + std::to_string(l.foreground) + " bg " + std::to_string(l.background) + (l.bold ? " bold" : "") +
         (l.reverse ? " reverse" : "") + (l.blink ? " blink" : "") + (l.blank ? " blank" : "");
}

// Takes terminal colour numbers in ANSI order, not CGA ones, so yellow on blue is expected as 11
// on 4.
Look colour(int fg, int bg, bool bold = false, bool blink = false) {
  Look l;
  l.foreground = fg;
  l.background = bg;
  l.bold = bold;
  l.blink = blink;
  return l;
}

// The colours keep Look's defaults, and shown() prints them too, so a monochrome look must leave
// them untouched to match.
Look mono(bool bold, bool reverse, bool blink = false) {
  Look l;
  l.bold = bold;
  l.reverse = reverse;
  l.blink = blink;
  return l;
}

TEST(Colours, CgaOrderBecomesAnsiOrder) {
  // CGA: black blue green cyan red magenta brown grey, then the bright ones.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // The mapping swaps the bits worth 1 and 4 and keeps the other two: CGA 14 is 1110 and becomes
  // 1011, which is 11.
  for (int cga = 0; cga < 16; ++cga) EXPECT_EQ(terminal_colour(cga), ansi[cga]) << "CGA " << cga;
}

TEST(Colours, MonochromeShowsCellsOffTheScreenBackgroundInReverse) {
  // Title yellow on blue and highlight white on red, on a blue screen.
  EXPECT_EQ(shown(look_of(make_attribute(14, 1), ColourMode::monochrome, 1)), shown(mono(true, false)));
  // The third argument is the screen's background. White on red differs from blue and is reversed
  // without bold, although bright text on red without that argument, as in the table below, is
  // bold and not reversed.
  EXPECT_EQ(shown(look_of(make_attribute(15, 4), ColourMode::monochrome, 1)), shown(mono(false, true)));
  EXPECT_EQ(shown(look_of(make_attribute(7, 1), ColourMode::monochrome, 1)), shown(mono(false, false)));
}

TEST(Colours, LookOfAttribute) {
  struct Case {
    int fg, bg;
    ColourMode mode;
    Look look;
  };
  // Foreground and background are CGA numbers, while the look holds terminal ones. In 8-colour
  // mode yellow on blue first maps to 11 on 4, and the bright 11 then becomes 3 with bold. A
  // foreground of 16 or more adds blink: 30 is 16 + 14, so it looks like 14 but blinking.
  const Case cases[] = {
      {7, 0, ColourMode::colours16, colour(7, 0)},
      {14, 1, ColourMode::colours16, colour(11, 4)},         // yellow on blue
      {4, 6, ColourMode::colours16, colour(1, 3)},           // red on brown
      {15, 4, ColourMode::colours16, colour(15, 1)},
      {30, 1, ColourMode::colours16, colour(11, 4, false, true)},  // 16-31 blink
      {14, 1, ColourMode::colours8, colour(3, 4, true)},     // bright as bold
      {8, 0, ColourMode::colours8, colour(0, 0, true)},      // dark grey on black
      {2, 7, ColourMode::colours8, colour(2, 7)},
      {23, 0, ColourMode::colours8, colour(7, 0, false, true)},
      {7, 0, ColourMode::monochrome, mono(false, false)},
      {15, 1, ColourMode::monochrome, mono(true, false)},    // bright text on a dark ground
      {0, 7, ColourMode::monochrome, mono(false, true)},     // the highlight bar
      {1, 3, ColourMode::monochrome, mono(false, true)},     // blue on cyan: ground is lighter
      {14, 4, ColourMode::monochrome, mono(true, false)},
      {9, 7, ColourMode::monochrome, mono(false, true)},     // light blue is darker than grey
      {16 + 15, 0, ColourMode::monochrome, mono(true, false, true)},
  };
  for (const Case& c : cases) {
    const std::uint8_t attribute = make_attribute(c.fg, c.bg);
    EXPECT_EQ(shown(look_of(attribute, c.mode)), shown(c.look))
        << "fg " << c.fg << " bg " << c.bg << " mode " << static_cast<int>(c.mode);
  }
}

TEST(Colours, TextInItsOwnBackgroundIsBlankInEveryMode) {
  for (ColourMode mode : {ColourMode::colours16, ColourMode::colours8, ColourMode::monochrome}) {
    for (int c = 0; c < 8; ++c) {
      const Look look = look_of(make_attribute(c, c), mode);
      EXPECT_TRUE(look.blank) << "colour " << c;
      // Invisible text must look exactly like the border in the same colour, so the two cannot be
      // told apart on screen.
      EXPECT_EQ(shown(look), shown(border_look(c, mode))) << "colour " << c;
      if (mode != ColourMode::monochrome) {
        EXPECT_EQ(look.background, terminal_colour(c));
        EXPECT_NE(look.foreground, look.background) << "a blank must not need a pair of its own";
      }
    }
  }
}

TEST(Colours, MonochromeBorderIsReverseOnlyWhenLight) {
  // Indexed by CGA colour: green, cyan, brown and grey (2, 3, 6, 7) count as light, which are the
  // ones containing green, the bit worth 2.
  const bool reverse[8] = {false, false, true, true, false, false, true, true};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(border_look(c, ColourMode::monochrome).reverse, reverse[c]) << c;
}

TEST(Colours, ModeOfTerminal) {
  struct Case {
    const char* what;
    bool no_color, has_colours;
    int colours, pairs;
    ColourMode mode;
  };
  // Sixteen colours need enough pairs as well: 16 colours with 256 pairs qualify, but with 64
  // pairs they fall back to 8-colour mode. The no_color flag wins over any number of colours, and
  // two colours are too few for either colour mode.
  const Case cases[] = {
      {"xterm-256color", false, true, 256, 65536, ColourMode::colours16},
      {"16 colours", false, true, 16, 256, ColourMode::colours16},
      {"16 colours, 64 pairs", false, true, 16, 64, ColourMode::colours8},
      {"xterm / linux", false, true, 8, 64, ColourMode::colours8},
      {"NO_COLOR", true, true, 256, 65536, ColourMode::monochrome},
      {"vt100", false, false, 0, 0, ColourMode::monochrome},
      {"too few colours", false, true, 2, 4, ColourMode::monochrome},
  };
  for (const Case& c : cases)
    EXPECT_EQ(choose_mode(c.no_color, c.has_colours, c.colours, c.pairs), c.mode) << c.what;
}

TEST(Colours, SixteenColourModeFitsItsPairs) {
  // Every look a 16-colour screen can ask for, counted as distinct colour pairs.
  std::set<std::pair<int, int>> pairs;
  // Covers all byte values, blinking ones included. Bold, blink and blank stay out of the set
  // because only foreground and background make up a pair; 14 on 1 and 30 on 1 both count once as
  // 11 on 4.
  for (int attribute = 0; attribute < 256; ++attribute) {
    const Look look = look_of(static_cast<std::uint8_t>(attribute), ColourMode::colours16);
    pairs.insert({look.foreground, look.background});
  }
  // An upper bound only: pairs_needed() may reserve more than the looks use, but not fewer.
  EXPECT_LE(static_cast<int>(pairs.size()), pairs_needed(ColourMode::colours16));
}

}  // namespace
}  // namespace console::terminal
