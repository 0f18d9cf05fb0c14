// The SVG of a picture, written as text: one rectangle and a few text lines for each box, one
// path for all connectors, and the look in a stylesheet by class name, so that each box costs
// its own words and little more.
#include "drawing/svg_picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "console/markup.h"
#include "drawing/font.h"
#include "drawing/typesetter.h"

namespace drawing {
namespace {

// A length in tenths of a point, without a trailing ".0".
void append_tenths(std::string& out, long tenths) {
  // The sign is written first, because the division below would lose it: -5 / 10 is 0, yet the
  // length must read "-0.5". With 120 the remainder is 0 and only "12" is written; 125 gives
  // "12.5".
  if (tenths < 0) {
    out += '-';
    tenths = -tenths;
  }
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, tenths / 10).ptr);
  if (tenths % 10 != 0) {
    out += '.';
    out += static_cast<char>('0' + tenths % 10);
  }
}


// These names must match the selectors in svg_style. A spouse box with person 0 gets two classes,
// "s e": the fill comes from one and the dashed outline from the other.
const char* box_class(const Box& box) {
  switch (box.kind) {
    case BoxKind::person: return "p";
    case BoxKind::unrecorded: return "u";
    case BoxKind::spouse: return box.person == 0 ? "s e" : "s";
    case BoxKind::reference: return "r";
  }
  return "p";
}

// Appends to a string it does not own, so the order of calls is the order in the document, and
// picture_svg can add its own text between them. Both the picture and the string have to outlive
// it.
class Writer {
 public:
  Writer(const Picture& picture, std::string& out) : picture_(picture), out_(out) {}

  // A text line whose baseline starts at (x, y), fitted to its measured width.
  void text(const char* css_class, double x, double y, const std::string& cp437, double size, bool bold) {
    if (cp437.find_first_not_of(' ') == std::string::npos) return;
    out_ += "<text";
    if (css_class != nullptr) {
      out_ += " class=\"";
      out_ += css_class;
      out_ += '"';
    }
    attribute("x", x);
    attribute("y", y);
    // The width is measured at the size and weight passed in, but the viewer takes the font from
    // the stylesheet. The two have to agree, or the words are visibly stretched or squeezed to
    // this length.
    attribute("textLength", type_.width(cp437, size, bold));
    out_ += '>';
    console::append_escaped_cp437(out_, cp437);
    out_ += "</text>";
  }

  // Every connector in one path, each step after its start relative to the one before: the
  // connectors run across and down, so most steps are a single h or v.
  void connectors() {
    if (picture_.connectors.empty()) return;
    out_ += "<path class=\"c\" d=\"";
    for (const Connector& connector : picture_.connectors) {
      long x = 0, y = 0;
      for (std::size_t i = 0; i < connector.points.size(); ++i) {
        // Each point is rounded before the difference is taken, so rounding errors do not add up
        // along a connector. For x at 1.04, 2.08 and 3.12 the tenths are 10, 21 and 31: steps of
        // 1.1 and 1, ending at 3.1. Rounding each step of 1.04 would end at 3.
        const long to_x = std::lround(connector.points[i].x * 10), to_y = std::lround(connector.points[i].y * 10);
        if (i == 0) {
          out_ += 'M';
          append_tenths(out_, to_x);
          out_ += ' ';
          append_tenths(out_, to_y);
        } else if (to_y == y) {
          // Compared in tenths, so a slant too small to be written becomes a straight step. A
          // repeated point also lands here, as "h0".
          out_ += 'h';
          append_tenths(out_, to_x - x);
        } else if (to_x == x) {
          out_ += 'v';
          append_tenths(out_, to_y - y);
        } else {
          out_ += 'l';
          append_tenths(out_, to_x - x);
          out_ += ' ';
          append_tenths(out_, to_y - y);
        }
        x = to_x;
        y = to_y;
      }
    }
    out_ += "\"/>\n";
  }

  void box(const Box& box, const BoxLinks& links) {
    // Calling an empty std::function throws, so without `links` the box gets a default link, whose
    // empty address means none.
    const BoxLink link = links ? links(box) : BoxLink{};
    // An empty box (an ancestor not recorded) is its rectangle alone.
    const bool blank = std::all_of(box.lines.begin(), box.lines.end(),
                                   [](const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; });
    // A blank box that has an address takes the longer way below, so that its rectangle can still
    // be followed as a link.
    if (link.href.empty() && blank) {
      out_ += "<rect class=\"";
      out_ += box_class(box);
      out_ += '"';
      rectangle(box);
      return;
    }
    const char* element = link.href.empty() ? "g" : "a";
    out_ += '<';
    out_ += element;
    out_ += " class=\"";
    out_ += box_class(box);
    out_ += '"';
    if (!link.href.empty()) {
      out_ += " href=\"";
      append_escaped(out_, link.href);
      out_ += "\"><title>";
      append_escaped(out_, link.title);
      out_ += "</title>";
    } else {
      out_ += '>';
    }
    out_ += "<rect";
    rectangle(box);
    // SVG places text by its baseline, hence the name's size on top of the padding. A blank line
    // writes nothing but still moves y, so the lines after it keep their places.
    double y = box.y + layout::kPadding + layout::kNameSize;
    for (std::size_t i = 0; i < box.lines.size(); ++i) {
      const LineStyle style = line_style(box.kind, i);
      text(i == 0 ? "n" : nullptr, box.x + layout::kPadding, y, box.lines[i], style.size, style.bold);
      y += i == 0 ? layout::kNameLine : layout::kDetailLine;
    }
    out_ += "</";
    out_ += element;
    out_ += '>';
  }

  // Finishes a tag the caller has begun: "<rect", with or without a class, must already be in the
  // output.
  void rectangle(const Box& box) {
    attribute("x", box.x);
    attribute("y", box.y);
    attribute("width", box.width);
    attribute("height", box.height);
    out_ += "/>";
  }

  void attribute(const char* name, double value) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    append_number(out_, value);
    out_ += '"';
  }

 private:
  const Picture& picture_;
  std::string& out_;
  Typesetter type_;
};

}  // namespace

// A length to a tenth of a point: finer than any screen shows.
void append_number(std::string& out, double value) { append_tenths(out, std::lround(value * 10)); }

void append_escaped(std::string& out, const std::string& utf8) { console::append_escaped_markup(out, utf8); }

// Each rule starts with .kp, which keeps it off the rest of an HTML page. The font sizes come from
// the layout constants that also space the text. Class u is matched both on the rectangle itself
// and on a group around it, because a blank box is written without a group.
std::string svg_style(const std::string& family) {
  const auto px = [](double size) {
    std::string out;
    append_number(out, size);
    return out + "px";
  };
  return ".kp text{font-family:\"" + family + "\",sans-serif;font-size:" + px(layout::kDetailSize) + ";fill:#000}"
         ".kp .t{font-size:" + px(layout::kTitleSize) + ";font-weight:bold}.kp .n{font-size:" + px(layout::kNameSize) +
         "}.kp .p .n{font-weight:bold}.kp .f{font-size:" + px(layout::kNameSize) + ";font-weight:bold;fill:#900}"
         ".kp rect{stroke:#262626;stroke-width:.6}.kp .p rect{fill:#fffff0;stroke-width:.9}"
         ".kp .u,.kp .u rect{fill:#fff;stroke-dasharray:3 2}.kp .s rect{fill:#f0f5ff}.kp .e rect{stroke-dasharray:3 2}"
         ".kp .r rect{fill:#e6e6e6}.kp .c{fill:none;stroke:#4d4d4d;stroke-width:.8}"
         ".kp a:hover rect,.kp a:focus rect{stroke:#1a4fb4;stroke-width:2}";
}

std::string picture_svg(const Picture& picture, SvgKind kind, const BoxLinks& links) {
  const std::string family = picture.family.empty() ? font_family(FontStyle::proportional) : picture.family;
  std::string out;
  // An estimate that saves regrowing the string, not a limit: 100 boxes reserve 26,624 bytes.
  out.reserve(1024 + picture.boxes.size() * 256);
  Writer writer(picture, out);
  if (kind == SvgKind::document) {
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"kp\" width=\"";
    append_number(out, picture.width);
    out += "pt\" height=\"";
    append_number(out, picture.height);
    out += "pt\"";
  } else {
    out += "<svg class=\"kp\"";
    // Without a unit these are CSS pixels, while the document above gives points. The viewBox is
    // the same for both, so the coordinates inside need no change.
    writer.attribute("width", picture.width);
    writer.attribute("height", picture.height);
  }
  out += " viewBox=\"0 0 ";
  append_number(out, picture.width);
  out += ' ';
  append_number(out, picture.height);
  out += "\">\n";
  if (kind == SvgKind::document) {
    // The inline style outranks the stylesheet's rule for rectangles, which would otherwise draw a
    // border round the whole picture.
    out += "<style>" + svg_style(family) + "</style>\n<rect width=\"100%\" height=\"100%\" style=\"fill:#fff;stroke:none\"/>\n";
  }
  writer.text("t", layout::kMargin, layout::kMargin + layout::kTitleSize, picture.title, layout::kTitleSize, true);
  out += '\n';
  // SVG paints in document order, so the connectors go before the boxes, whose fills then cover
  // any line running beneath them.
  writer.connectors();
  for (const Box& box : picture.boxes) {
    writer.box(box, links);
    out += '\n';
  }
  if (!picture.footnote.empty()) {
    writer.text("f", layout::kMargin, picture.height - layout::kMargin - 4, picture.footnote, layout::kNameSize, true);
    out += '\n';
  }
  out += "</svg>\n";
  return out;
}

}  // namespace drawing
