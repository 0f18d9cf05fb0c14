// How a cell's PC attribute (CGA foreground 0-15, background 0-7, blink) looks on a terminal
// that has 16 colours, 8 colours, or none. Pure: no terminal is needed to ask.
#pragma once
#include <cstdint>

namespace console::terminal {

enum class ColourMode { colours16, colours8, monochrome };

// Terminal colour numbers are in ANSI order (0 black, 1 red, 2 green, 3 yellow, 4 blue,
// 5 magenta, 6 cyan, 7 white; 8-15 the bright ones); CGA has blue in bit 0 and red in bit 2.
int terminal_colour(int cga_colour);

struct Look {
  int foreground = 7;  // terminal colour numbers; unused in monochrome
  int background = 0;
  bool bold = false;
  bool reverse = false;
  bool blink = false;
  bool blank = false;  // the character cannot be seen (foreground = background): draw a blank
  bool operator==(const Look&) const = default;
};

// The look of a cell with this attribute byte (background x 16 + foreground, 128 blink).
// With 8 colours a bright foreground is the normal colour in bold. In monochrome a cell whose
// background is lighter than its foreground is reverse video and a bright foreground is bold;
// given the screen's own background (0-7), a cell on any other background is reverse video
// too, so that highlighted words stand out from titles that are only bright.
Look look_of(std::uint8_t attribute, ColourMode mode, int screen_background = -1);

// The look of the blank cells around the 80 x 25 screen in the border colour (0-7).
Look border_look(int colour, ColourMode mode);

// The most colour pairs look_of and border_look can ask for in one mode.
int pairs_needed(ColourMode mode);

// The mode for a terminal: NO_COLOR set (not empty) or a terminal without 8 colours is
// monochrome; 16 colours where the terminal has them and a pair for every combination
// besides pair 0, else 8 colours with bold for bright.
ColourMode choose_mode(bool no_color, bool has_colours, int colours, int colour_pairs);

}  // namespace console::terminal
