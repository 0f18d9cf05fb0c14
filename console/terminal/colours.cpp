// The CGA palette on the terminal: colour order, brightness, and the monochrome rendering.
#include "console/terminal/colours.h"

#include <array>

#include "console/screen.h"

namespace console::terminal {
namespace {

constexpr int kBlack = 0;
constexpr int kWhite = 7;

// Perceived lightness of a CGA colour in thousandths, from its red, green and blue guns
// (two thirds each, one third more when bright; brown has its green at one third).
int lightness(int cga) {
  const int bright = (cga & 8) ? 333 : 0;
  const int red = (cga & 4) ? 667 + bright : bright;
  int green = (cga & 2) ? 667 + bright : bright;
  if (cga == 6) green = 333;
  const int blue = (cga & 1) ? 667 + bright : bright;
  return (299 * red + 587 * green + 114 * blue) / 1000;
}

// Light backgrounds (green, cyan, brown, light grey) show as reverse video on a blank area.
bool light_background(int cga) { return lightness(cga) > lightness(kWhite) / 2; }

Look blank_look(int background, ColourMode mode) {
  Look look;
  look.blank = true;
  if (mode == ColourMode::monochrome) {
    look.reverse = light_background(background);
    return look;
  }
  look.background = terminal_colour(background);
  // Any foreground but the background itself: a blank needs no colour pair of its own.
  look.foreground = look.background == kWhite ? kBlack : kWhite;
  return look;
}

}  // namespace

int terminal_colour(int cga_colour) {
  const int c = cga_colour & 0x0F;
  return (c & 8) | ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2);
}

Look look_of(std::uint8_t attribute, ColourMode mode, int screen_background) {
  const int fg = foreground_of(attribute);
  const int bg = background_of(attribute);
  if (fg == bg) {
    Look look = blank_look(bg, mode);
    look.blink = blinks(attribute);
    return look;
  }
  Look look;
  look.blink = blinks(attribute);
  switch (mode) {
    case ColourMode::colours16:
      look.foreground = terminal_colour(fg);
      look.background = terminal_colour(bg);
      break;
    case ColourMode::colours8:
      look.foreground = terminal_colour(fg & 7);
      look.background = terminal_colour(bg);
      look.bold = (fg & 8) != 0;
      break;
    case ColourMode::monochrome:
      look.reverse = lightness(bg) > lightness(fg) || (screen_background >= 0 && bg != (screen_background & 7));
      look.bold = !look.reverse && (fg & 8) != 0;
      break;
  }
  return look;
}

Look border_look(int colour, ColourMode mode) { return blank_look(colour & 7, mode); }

int pairs_needed(ColourMode mode) {
  switch (mode) {
    case ColourMode::colours16:
      return 16 * 8 - 8;
    case ColourMode::colours8:
      return 8 * 8;  // a bright foreground on its own dark colour needs the equal pair
    case ColourMode::monochrome:
      break;
  }
  return 0;
}

ColourMode choose_mode(bool no_color, bool has_colours, int colours, int colour_pairs) {
  if (no_color || !has_colours || colours < 8 || colour_pairs < 2) return ColourMode::monochrome;
  const int usable_pairs = colour_pairs - 1;  // pair 0 is the terminal's own default colours
  if (colours >= 16 && usable_pairs >= pairs_needed(ColourMode::colours16)) return ColourMode::colours16;
  return ColourMode::colours8;
}

}  // namespace console::terminal
