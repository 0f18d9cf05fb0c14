// The files proven with real programs: every SVG parses (xmllint) and renders (rsvg-convert)
// to a picture that is not blank, every PDF passes qpdf --check and pdftotext finds every
// person name of the chart in it, every PNG decodes (pngtopnm from netpbm) to a picture that
// is not blank.
#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "charts/charts/chart_run.h"
#include "charts/database/person_table.h"
#include "console/cp437.h"
#include "drawing/drawing.h"
#include "drawing/text_pages.h"
#include "drawing/tree_picture.h"
#include "tests/drawing/drawing_support.h"
#include "tests/support/joined_descent.h"

namespace kinroll_test {
namespace {

using charts::ChartKind;
using drawing::Format;

class ClientsTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    for (const char* program : {"xmllint", "rsvg-convert", "qpdf", "pdftotext", "pdfinfo", "pngtopnm"})
      if (!installed(program)) GTEST_SKIP() << program << " is not installed";
    charts::open_data_base_folder(KINROLL_SAMPLE_DIR);
  }

  // The PNG decoded by netpbm: not blank when its pixels are not all alike.
  void expect_decodes_not_blank(const std::string& png) {
    std::string ppm;
    ASSERT_EQ(run_command("pngtopnm '" + png + "'", &ppm), 0) << png << " does not decode";
    // P6, width, height, the largest value, one blank, then the pixels.
    std::size_t at = 0;
    for (int field = 0; field < 4; ++field) at = ppm.find_first_of(" \n", ppm.find_first_not_of(" \n", at));
    ASSERT_NE(at, std::string::npos) << png << " decodes to no picture";
    const std::string pixels = ppm.substr(at + 1);
    const std::set<char> values(pixels.begin(), pixels.end());
    EXPECT_GT(values.size(), 1u) << png << " is blank";
  }

  void expect_sound_svg(const std::string& svg) {
    write_file("chart.svg", svg);
    EXPECT_EQ(run_command("xmllint --noout chart.svg"), 0) << "xmllint rejects the SVG";
    ASSERT_EQ(run_command("rsvg-convert -o rendered.png chart.svg"), 0) << "rsvg-convert cannot render the SVG";
    expect_decodes_not_blank("rendered.png");
  }

  // Returns what pdftotext read.
  std::string expect_sound_pdf(const std::string& pdf, const std::vector<std::string>& names) {
    write_file("chart.pdf", pdf);
    std::string check;
    EXPECT_EQ(run_command("qpdf --check chart.pdf", &check), 0) << check;
    std::string text;
    EXPECT_EQ(run_command("pdftotext chart.pdf -", &text), 0);
    for (const std::string& name : names) EXPECT_NE(text.find(name), std::string::npos) << name << " is not in the PDF";
    return text;
  }

  std::string pdf_info(const std::string& field) {
    std::string info;
    run_command("pdfinfo chart.pdf", &info);
    const std::size_t at = info.find(field + ":");
    if (at == std::string::npos) return {};
    const std::size_t start = info.find_first_not_of(' ', at + field.size() + 1);
    return info.substr(start, info.find('\n', start) - start);
  }
};

// The UTF-8 names of the persons drawn in full.
std::vector<std::string> drawn_names(const charts::ChartRequest& request) {
  std::vector<std::string> names;
  for (const drawing::Box& box : drawing::chart_picture(request).boxes)
    if (box.kind == drawing::BoxKind::person) names.push_back(console::cp437::to_utf8(charts::person(box.person).name));
  return names;
}

// The UTF-8 names of every person whose name stands in the chart's lines.
std::vector<std::string> names_in_text(const charts::ChartRequest& request) {
  const charts::ChartLines chart = charts::chart_lines(request);
  std::vector<std::string> names;
  for (int p = 1; p <= charts::person_count; ++p) {
    const std::string& name = charts::person(p).name;
    const bool named = std::any_of(chart.lines.begin(), chart.lines.end(),
                                   [&](const std::string& line) { return line.find(name) != std::string::npos; });
    if (named) names.push_back(console::cp437::to_utf8(name));
  }
  return names;
}

drawing::Output output(Format format, bool text = false, drawing::Paper paper = {}) {
  drawing::Output out;
  out.format = format;
  out.text = text;
  out.paper = paper;
  return out;
}

TEST_F(ClientsTest, TreesInEveryFormat) {
  const std::vector<charts::ChartRequest> requests = {
      tree_request(ChartKind::pedigree, 68, "4", true),
      tree_request(ChartKind::ancestors, 52, "7", false, true),
      tree_request(ChartKind::descendants, 11, "9", true, true),
  };
  for (const charts::ChartRequest& request : requests) {
    SCOPED_TRACE(charts::chart_kind_name(request.kind));
    expect_sound_svg(drawing::draw_chart(request, output(Format::svg)));
    const std::vector<std::string> names = drawn_names(request);
    ASSERT_FALSE(names.empty());
    expect_sound_pdf(drawing::draw_chart(request, output(Format::pdf)), names);
    write_file("chart.png", drawing::draw_chart(request, output(Format::png)));
    expect_decodes_not_blank("chart.png");
  }
  // The page's call draws the same picture (cairo numbers its surfaces as it goes).
  const std::regex surface("surface[0-9]+");
  EXPECT_EQ(std::regex_replace(drawing::pedigree_svg(68), surface, ""),
            std::regex_replace(drawing::draw_chart(tree_request(ChartKind::pedigree, 68, "4"), output(Format::svg)), surface, ""));
}

// A tree too large for a page at a readable size is split, each cut saying where it goes on.
TEST_F(ClientsTest, LargeTreeSplitOverPages) {
  const auto request = tree_request(ChartKind::pedigree, 52, "8", true, true);
  const std::string text = expect_sound_pdf(drawing::draw_chart(request, output(Format::pdf, false, *drawing::paper_named("Letter"))), {});
  const int pages = std::stoi(pdf_info("Pages"));
  EXPECT_GT(pages, 1);
  EXPECT_NE(text.find("continues on page 2"), std::string::npos);
  EXPECT_NE(text.find("continued from page 1"), std::string::npos);
  EXPECT_NE(text.find("Page " + std::to_string(pages) + " of " + std::to_string(pages)), std::string::npos);
  // The wide tree goes on Letter lying down, which needs fewer pages.
  EXPECT_EQ(pdf_info("Page size").substr(0, 14), "792 x 612 pts ");
}

TEST_F(ClientsTest, TextChartsAsPagesToPrint) {
  struct Case {
    charts::ChartRequest request;
    std::string title;
    std::string page_size;  // pdfinfo's words for the first page
    std::size_t sheets = 0;  // 0: one for each printer page of 66 lines
  };
  charts::ChartRequest family = tree_request(ChartKind::family, 40, "4");
  charts::ChartRequest relations = tree_request(ChartKind::relations, 68, "4");
  relations.second_person = 40;
  charts::ChartRequest scan = tree_request(ChartKind::scan, 0, "4");
  scan.scan_text = "Sj";
  const std::vector<Case> cases = {
      {family, "", "595.28 x 841.89 pts (A4)"},
      {relations, "", "595.28 x 841.89 pts (A4)"},
      {scan, "", "595.28 x 841.89 pts (A4)"},
      {tree_request(ChartKind::pedigree, 52, "5"), "PEDIGREE of", "841.89 x 595.28 pts (A4)"},
      // 225 columns at 8 points are two strips of 159 columns, 52 lines to a sheet.
      {tree_request(ChartKind::pedigree, 52, "8", true, true), "PEDIGREE of", "841.89 x 595.28 pts (A4)", 20},
      // Deep lines with their life years run past 80 columns.
      {tree_request(ChartKind::descendants, 1, "99", true), "DESCENDANTS of", "841.89 x 595.28 pts (A4)"},
      {tree_request(ChartKind::descendants, 11, "9"), "DESCENDANTS of", "595.28 x 841.89 pts (A4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(charts::chart_kind_name(c.request.kind));
    const charts::ChartLines chart = charts::chart_lines(c.request);
    const std::vector<std::string> names = names_in_text(c.request);
    ASSERT_FALSE(names.empty());
    const std::string text = expect_sound_pdf(drawing::draw_chart(c.request, output(Format::pdf, true)), names);
    const std::size_t pages = c.sheets != 0 ? c.sheets : (chart.lines.size() + 65) / 66;
    EXPECT_EQ(pdf_info("Pages"), std::to_string(pages));
    double smallest = 1e9;
    for (const PdfWord& word : pdf_words("chart.pdf")) smallest = std::min(smallest, word.size);
    EXPECT_GE(smallest, 7.99) << "every line holds names";
    EXPECT_EQ(pdf_info("Page size"), c.page_size);
    EXPECT_NE(text.find("Page " + std::to_string(pages) + " of " + std::to_string(pages)), std::string::npos);
    EXPECT_NE(text.find(c.title), std::string::npos);
  }
}

// As SVG the lines are real text a reader finds, with the line and block characters drawn.
TEST_F(ClientsTest, TextChartAsOnePicture) {
  charts::ChartRequest family = tree_request(ChartKind::family, 63, "4");
  const std::string svg = drawing::draw_chart(family, output(Format::svg, true));
  expect_sound_svg(svg);
  for (const std::string& name : names_in_text(family)) EXPECT_NE(svg.find(name), std::string::npos) << name;
  write_file("chart.png", drawing::draw_chart(family, output(Format::png, true)));
  expect_decodes_not_blank("chart.png");

  // A frame of line characters round "A & <B>", and a shaded block.
  const std::vector<std::string> framed = {console::cp437::from_utf8("┌────────┐"), console::cp437::from_utf8("│ A & <B>│"),
                                           console::cp437::from_utf8("└────────┘"), console::cp437::from_utf8("▒█")};
  const std::string boxes = drawing::render_text(framed, "FRAME", output(Format::svg, true));
  expect_sound_svg(boxes);
  EXPECT_NE(boxes.find("textLength=\"42.1\" lengthAdjust=\"spacingAndGlyphs\">A &amp; &lt;B&gt;</text>"), std::string::npos) << boxes;
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), '\n'), 13) << "5 lines of head and title, 1 text, 3 paths of frame lines, 2 areas, 2 of foot";
  EXPECT_NE(boxes.find("fill-opacity=\"0.50\""), std::string::npos);
}

// A text chart taller than a PNG can be is refused with the most lines one holds; PDF takes it.
TEST_F(ClientsTest, TextChartTooLongForOnePicture) {
  write_joined_descent();
  write_options_file();
  charts::open_data_base_folder(".");
  write_file("chart.png", drawing::draw_chart(tree_request(ChartKind::descendants, 1, "10"), output(Format::png, true)));
  expect_decodes_not_blank("chart.png");
  const auto request = tree_request(ChartKind::descendants, 1, "12");
  const std::size_t lines = charts::chart_lines(request).lines.size();
  try {
    drawing::draw_chart(request, output(Format::png, true));
    ADD_FAILURE() << "a PNG of " << lines << " lines";
  } catch (const console::ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.message, "the chart's " + std::to_string(lines) +
                               " lines are too many for one PNG picture (at most 1847); write them as PDF pages with --format pdf");
  }
  expect_sound_pdf(drawing::draw_chart(request, output(Format::pdf, true)), {"Root Lund"});
}

}  // namespace
}  // namespace kinroll_test
