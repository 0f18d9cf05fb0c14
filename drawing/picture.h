// A chart's picture as geometry only, in points (1/72 inch) from the top left: the boxes with
// their text, and the connectors between them. Rendering (render.h) knows nothing of charts;
// the layouts (pedigree_layout.h, descendants_layout.h) know nothing of cairo.
#pragma once
#include <string>
#include <vector>

namespace drawing {

enum class BoxKind {
  person,      // a person of the chart
  unrecorded,  // an ancestor the data base does not record: empty and dashed
  spouse,      // the spouse of a marriage in the descendants tree
  reference,   // a person drawn in full elsewhere in the picture, named again
};

struct Point {
  double x = 0;
  double y = 0;
};

struct Box {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  BoxKind kind = BoxKind::person;
  int person = 0;                  // the record the box stands for; 0 for an unrecorded one
  std::vector<std::string> lines;  // code page 437; the first in the name size, the rest smaller

  double right() const { return x + width; }
  double bottom() const { return y + height; }
};

// A line from one box's edge to another's, through its corner points.
struct Connector {
  std::vector<Point> points;
};

struct Picture {
  double width = 0;
  double height = 0;
  std::string title;  // code page 437, set above the boxes
  std::vector<Box> boxes;
  std::vector<Connector> connectors;
  std::string footnote;  // code page 437, set below the boxes (a cut chart says so)
  std::string family;    // the font the text was measured in, and is to be set in
};

// The text sizes and spacing every picture is laid out with.
namespace layout {
inline constexpr double kMargin = 18;
inline constexpr double kTitleSize = 14;
inline constexpr double kTitleHeight = 28;
inline constexpr double kNameSize = 9;
inline constexpr double kDetailSize = 8;
inline constexpr double kPadding = 4;
inline constexpr double kNameLine = 11;
inline constexpr double kDetailLine = 10;
inline constexpr double kFootnoteHeight = 20;
}  // namespace layout

// How line `index` of a box of `kind` is set: the name line larger, a person's name bold.
struct LineStyle {
  double size;
  bool bold;
};
inline LineStyle line_style(BoxKind kind, std::size_t index) {
  if (index == 0) return {layout::kNameSize, kind == BoxKind::person};
  return {layout::kDetailSize, false};
}

// The height of a box holding `lines` text lines (at least the name line).
double box_height(std::size_t lines);

}  // namespace drawing
