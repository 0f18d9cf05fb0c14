// The hand-written SVG of a picture, whole: its names and dates as escaped text fitted to
// their measured widths, empty boxes as bare rectangles, the connectors as one path, and the
// boxes the links give an address as links titled with the name.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "drawing/svg_picture.h"
#include "drawing/typesetter.h"

namespace {

// The values bring out rounding and escaping: height 120.25 is expected as 120.3 and y 30.04 as
// 30, and the ampersand and angle brackets must be escaped. The connector leaves the left box at
// half its height, 50 + 37 / 2 = 68.5.
drawing::Picture small_picture() {
  drawing::Picture picture;
  picture.width = 300;
  picture.height = 120.25;
  picture.title = "PEDIGREE of Anna & <Lind>";
  drawing::Box anna{18, 50, 120, 37, drawing::BoxKind::person, 7, {"Anna & <Lind>", "b. 04JUL1776 Sala"}};
  drawing::Box unknown{160, 30.04, 120, 37, drawing::BoxKind::unrecorded, 0, {""}};
  picture.boxes = {anna, unknown};
  picture.connectors = {drawing::Connector{{{138, 68.5}, {149, 68.5}, {149, 48.5}, {160, 48.5}}}};
  return picture;
}

// Measures the text before escaping and returns whole tenths, so a width of 123.44 gives "1234",
// ready for tenths().
std::string fitted(const std::string& cp437, double size, bool bold) {
  const drawing::Typesetter type;
  return std::to_string(std::lround(type.width(cp437, size, bold) * 10));
}

// "123.4" from tenths.
std::string tenths(const std::string& t) {
  // A zero tenth is dropped: 1230 gives "123", while 1203 gives "120.3". The value must not be
  // negative, as the remainder is printed as a digit.
  const long v = std::stol(t);
  return std::to_string(v / 10) + (v % 10 != 0 ? "." + std::to_string(v % 10) : "");
}

TEST(SvgPictureTest, AnElementWithLinksAndADocumentOfItsOwn) {
  const drawing::Picture picture = small_picture();
  // Only person 7 gets an address; the other box gets an empty BoxLink and is expected outside any
  // link.
  const drawing::BoxLinks links = [](const drawing::Box& box) {
    return box.person == 7 ? drawing::BoxLink{"7.html?a=1&b=2", "Anna \"Lind\""} : drawing::BoxLink{};
  };
  const std::string title_width = tenths(fitted(picture.title, drawing::layout::kTitleSize, true));
  const std::string name_width = tenths(fitted(picture.boxes[0].lines[0], drawing::layout::kNameSize, true));
  const std::string date_width = tenths(fitted(picture.boxes[0].lines[1], drawing::layout::kDetailSize, false));
  const double name_y = 50 + drawing::layout::kPadding + drawing::layout::kNameSize;
  const auto number = [](double v) { return tenths(std::to_string(std::lround(v * 10))); };
  // The whole string is compared, so element order and line breaks count too. The path starts at
  // an absolute point and continues in relative steps: 149 - 138 is h11, 48.5 - 68.5 is v-20, 160
  // - 149 is h11.
  EXPECT_EQ(drawing::picture_svg(picture, drawing::SvgKind::element, links),
            "<svg class=\"kp\" width=\"300\" height=\"120.3\" viewBox=\"0 0 300 120.3\">\n"
            "<text class=\"t\" x=\"18\" y=\"32\" textLength=\"" + title_width + "\">PEDIGREE of Anna &amp; &lt;Lind&gt;</text>\n"
            "<path class=\"c\" d=\"M138 68.5h11v-20h11\"/>\n"
            "<a class=\"p\" href=\"7.html?a=1&amp;b=2\"><title>Anna &quot;Lind&quot;</title>"
            "<rect x=\"18\" y=\"50\" width=\"120\" height=\"37\"/>"
            "<text class=\"n\" x=\"22\" y=\"" + number(name_y) + "\" textLength=\"" + name_width + "\">Anna &amp; &lt;Lind&gt;</text>"
            "<text x=\"22\" y=\"" + number(name_y + drawing::layout::kNameLine) + "\" textLength=\"" + date_width +
            "\">b. 04JUL1776 Sala</text></a>\n"
            "<rect class=\"u\" x=\"160\" y=\"30\" width=\"120\" height=\"37\"/>\n"
            "</svg>\n");
  // The pattern stops at the opening of the style element, leaving its rules unchecked. Width and
  // height carry pt here, while the viewBox keeps plain numbers.
  const std::string document = drawing::picture_svg(picture, drawing::SvgKind::document);
  EXPECT_TRUE(std::regex_search(document, std::regex("^<\\?xml version=\"1.0\" encoding=\"UTF-8\"\\?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                                     "class=\"kp\" width=\"300pt\" height=\"120.3pt\" viewBox=\"0 0 300 120.3\">\n<style>")));
  EXPECT_NE(document.find("<g class=\"p\"><rect"), std::string::npos) << "without links a box is a group";
  EXPECT_EQ(document.find("<a "), std::string::npos);
}

}  // namespace
