// Trees on paper, read back from the PDF as a reader's program sees it (pdftotext -bbox): for
// each case of data base, chart and paper, no name is set below 8 points and no other text
// below 7, no page is without a person, and every person of the text chart is in the PDF.
// The table of cases is printed with its page counts and smallest sizes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "charts/charts/chart_run.h"
#include "charts/database/person_table.h"
#include "console/cp437.h"
#include "drawing/drawing.h"
#include "tests/drawing/drawing_support.h"

namespace kinroll_test {
namespace {

using charts::ChartKind;

// A wide family: a couple with 24 children, each married with three children of their own.
void write_wide_family() {
  Database db;
  db.person("Adam Bred").spouse(2);
  db.person("Eva Bred", Sex::female).spouse(1);
  std::vector<int> couples;
  for (int i = 0; i < 24; ++i) {
    // The number the next person will get. The first child is 3 and his wife 4, the next child 5,
    // so each child can name a wife who is added just after him.
    const int child = db.size() + 1;
    db.person("Child" + std::to_string(i) + " Bred").parents(1, 2).spouse(child + 1);
    db.person("Wife" + std::to_string(i) + " Vid", Sex::female).spouse(child);
    couples.push_back(child);
  }
  // Runs after all 24 couples are in, so the grandchildren take the numbers from 51 to 122. The
  // mother is father + 1 by the numbering above.
  for (const int father : couples)
    for (int k = 0; k < 3; ++k) db.person("Grand" + std::to_string(father) + "x" + std::to_string(k) + " Bred").parents(father, father + 1);
  std::filesystem::create_directories("wide");
  db.write("wide");
  // Without overwrite_existing the copy throws if the file is already there, so this can run once
  // in a working folder.
  std::filesystem::copy_file(std::filesystem::path(KINROLL_SAMPLE_DIR) / "KINROL.OPT", "wide/KINROL.OPT");
}

// Splits names at white space, because pdftotext -bbox reports single words and a full name would
// never match one.
std::set<std::string> tokens_of(const std::vector<std::string>& names) {
  std::set<std::string> tokens;
  for (const std::string& name : names) {
    std::istringstream words(name);
    for (std::string word; words >> word;) tokens.insert(word);
  }
  return tokens;
}

// The UTF-8 names of every person whose name stands in the chart's lines.
std::vector<std::string> names_in_text(const charts::ChartRequest& request) {
  const charts::ChartLines chart = charts::chart_lines(request);
  std::vector<std::string> names;
  // Walks the persons of the data base that is open now, so the request's own data base must be
  // opened first, as figures_of does.
  for (int p = 1; p <= charts::person_count; ++p) {
    const std::string& name = charts::person(p).name;
    // The search uses the name as the data base holds it, in the chart's own encoding. The
    // conversion to UTF-8 comes after the match, for comparison with the PDF's text.
    if (std::any_of(chart.lines.begin(), chart.lines.end(), [&](const std::string& line) { return line.find(name) != std::string::npos; }))
      names.push_back(console::cp437::to_utf8(name));
  }
  return names;
}

// One row of the table of cases. A {} given in a row for orientation or sheets value-initialises
// it to the enumerator of value zero and bypasses the default written here, so the order of those
// enumerators matters.
struct Case {
  std::string data;  // the data base folder
  charts::ChartRequest request;
  std::string paper;
  drawing::Orientation orientation = drawing::Orientation::best;
  drawing::Sheets sheets = drawing::Sheets::pages;
  drawing::TreeOptions tree;
  std::string what;
};

// What was measured in one PDF. The smallest sizes start huge so that the first word replaces
// them. If no name is found, smallest_name stays at 1e9 and passes its limit, but
// pages_without_person then equals the page count and fails the test.
struct Figures {
  int pages = 0;
  double smallest_name = 1e9;
  double smallest_text = 1e9;
  int pages_without_person = 0;
  std::vector<std::string> missing;
};

class PaperTest : public DrawingTest {
 protected:
  // The base class sets up first. GTEST_SKIP then leaves SetUp, and the test body does not run
  // when a program is missing.
  void SetUp() override {
    DrawingTest::SetUp();
    for (const char* program : {"pdftotext", "pdfinfo"})
      if (!installed(program)) GTEST_SKIP() << program << " is not installed";
  }

  // Draws one case to chart.pdf and measures it in two passes: the word boxes give sizes and
  // pages, the plain text shows which full names are there. Each call opens its own data base and
  // overwrites the PDF of the case before.
  Figures figures_of(const Case& c) {
    charts::open_data_base_folder(c.data);
    drawing::Output output;
    output.format = drawing::Format::pdf;
    // The result is dereferenced unchecked, so each row must name a paper that paper_named knows.
    output.paper = *drawing::paper_named(c.paper);
    output.orientation = c.orientation;
    output.sheets = c.sheets;
    output.tree = c.tree;
    write_file("chart.pdf", drawing::draw_chart(c.request, output));
    Figures f;
    std::string info;
    run_command("pdfinfo chart.pdf | sed -n 's/^Pages: *//p'", &info);
    // std::stoi stops at the newline after the number, and throws if pdfinfo printed nothing.
    f.pages = std::stoi(info);
    const std::vector<std::string> names = names_in_text(c.request);
    const std::set<std::string> tokens = tokens_of(names);
    std::set<int> with_person;
    for (const PdfWord& word : pdf_words("chart.pdf")) {
      // Stands before the filter below, so the notes in the margins count towards the smallest
      // text too.
      f.smallest_text = std::min(f.smallest_text, word.size);
      // The picture's room: below the notes of the top margin, above the page's own line at
      // the foot, which names the chart on every page.
      const bool in_room = word.top >= 30 && word.bottom <= word.page_height - 52;
      // A word of a name in the margins must not count, or a page without boxes would seem to hold
      // a person. On a page 842 high, words that end below 790 are left out.
      if (!tokens.count(word.text) || !in_room) continue;
      f.smallest_name = std::min(f.smallest_name, word.size);
      // A set, so a page with many names counts once in the subtraction below.
      with_person.insert(word.page);
    }
    f.pages_without_person = f.pages - static_cast<int>(with_person.size());
    std::string text;
    // Plain text keeps the words of a line together, so a whole name can be searched for. A name
    // broken across lines is reported as missing.
    run_command("pdftotext chart.pdf -", &text);
    for (const std::string& name : names)
      if (text.find(name) == std::string::npos) f.missing.push_back(name);
    return f;
  }
};

// The suffix for the printed table; plain pages get none.
const char* sheets_name(drawing::Sheets sheets) {
  return sheets == drawing::Sheets::fit ? " --fit" : sheets == drawing::Sheets::poster ? " --poster" : "";
}

TEST_F(PaperTest, EveryPageReadableAndHoldingPersons) {
  // Both data bases are written once, in the folders that the rows below name as "db999" and
  // "wide".
  write_database_999("db999");
  write_wide_family();
  const std::string sample = KINROLL_SAMPLE_DIR;
  // The first member is compress: false keeps the full frame, with its empty slots.
  const drawing::TreeOptions full{false, drawing::Direction::down};
  const drawing::TreeOptions right{true, drawing::Direction::right};
  using drawing::Orientation;
  using drawing::Sheets;
  const std::vector<Case> cases = {
      {sample, tree_request(ChartKind::pedigree, 68, "4", true), "A4", {}, {}, {}, "pedigree of Ingrid, 4 generations"},
      {sample, tree_request(ChartKind::pedigree, 52, "8", true), "A4", {}, {}, {}, "pedigree of Axel, 8 generations"},
      {sample, tree_request(ChartKind::pedigree, 52, "8", true), "A4", {}, {}, full, "the same, full frame"},
      {sample, tree_request(ChartKind::pedigree, 52, "8", true), "A2", {}, Sheets::fit, {}, "the same, fitted to A2"},
      {sample, tree_request(ChartKind::pedigree, 52, "8", true, true), "Letter", Orientation::portrait, Sheets::poster, {}, "the same, a poster"},
      {sample, tree_request(ChartKind::ancestors, 52, "11", true, true), "A4", {}, {}, {}, "ancestors of Axel, 11 generations"},
      {sample, tree_request(ChartKind::descendants, 11, "9", true), "A4", {}, {}, {}, "descendants of Erik"},
      {sample, tree_request(ChartKind::descendants, 11, "9", true), "A4", Orientation::portrait, {}, right, "the same, to the right"},
      {sample, tree_request(ChartKind::descendants, 1, "99", true, true), "Legal", {}, {}, {}, "descendants of person 1"},
      {"db999", tree_request(ChartKind::pedigree, 999, "8", true), "A4", {}, {}, {}, "999 persons: pedigree"},
      {"db999", tree_request(ChartKind::descendants, 1, "11"), "A4", {}, {}, {}, "999 persons: descendants, 11 generations"},
      {"db999", tree_request(ChartKind::descendants, 1, "12", true), "A1", {}, {}, {}, "999 persons: descendants, 12 generations"},
      {"db999", tree_request(ChartKind::descendants, 1, "12", true), "A4", {}, {}, right, "the same on A4, to the right"},
      {"db999", tree_request(ChartKind::descendants, 1, "12"), "A4", {}, Sheets::poster, {}, "the same as an A4 poster"},
      {"wide", tree_request(ChartKind::descendants, 1, "3", true), "A4", {}, {}, {}, "a wide family"},
      {"wide", tree_request(ChartKind::descendants, 1, "3", true), "Tabloid", Orientation::landscape, {}, {}, "the same on Tabloid"},
      {"wide", tree_request(ChartKind::descendants, 1, "3", true), "420x297mm", {}, {}, right, "the same on 420x297mm, right"},
  };
  // The column widths repeat those of the row format below and must change with them.
  std::printf("%-44s %-9s %5s %6s %6s %6s\n", "case", "paper", "pages", "name", "text", "empty");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Figures f = figures_of(c);
    std::printf("%-44s %-9s %5d %6.2f %6.2f %6d\n", (c.what + sheets_name(c.sheets)).c_str(), c.paper.c_str(), f.pages,
                f.smallest_name, f.smallest_text, f.pages_without_person);
    // The limits sit a hundredth under 8 and 7 points because each size is worked out from printed
    // coordinates and a division, which can land just below the size that was set.
    EXPECT_GE(f.smallest_name, 7.99);
    EXPECT_GE(f.smallest_text, 6.99);
    EXPECT_EQ(f.pages_without_person, 0);
    EXPECT_EQ(f.missing, std::vector<std::string>{});
    // The page count is fixed for a fitted tree alone; elsewhere it is just printed.
    if (c.sheets == Sheets::fit) {
      EXPECT_EQ(f.pages, 1);
    }
  }
}

// --fit of a tree that cannot be read on one page says how many pages it needs.
TEST_F(PaperTest, FitRefusesATreeTooLargeToRead) {
  write_database_999("db999");
  charts::open_data_base_folder("db999");
  // The paper is left at its default, which the message expected below names as A4.
  drawing::Output output;
  output.format = drawing::Format::pdf;
  output.sheets = drawing::Sheets::fit;
  // A copy that differs in sheets alone, so its page count is the one the refusal must state.
  drawing::Output pages = output;
  pages.sheets = drawing::Sheets::pages;
  const auto request = tree_request(ChartKind::descendants, 1, "12", true);
  write_file("chart.pdf", drawing::draw_chart(request, pages));
  std::string count;
  run_command("pdfinfo chart.pdf | sed -n 's/^Pages: *//p'", &count);
  // Drops the newline after the number, because the count goes into the expected message as text.
  // It needs pdfinfo to have printed something.
  count.pop_back();
  try {
    drawing::draw_chart(request, output);
    // Reached when draw_chart returns instead of throwing. An exception of another type passes the
    // handler below and fails the test as well.
    ADD_FAILURE() << "a tree of " << count << " pages was fitted";
  } catch (const console::ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.message, "--fit: the chart does not fit one page of A4 with names at 8 pt or larger; it needs " + count +
                               " pages of it: leave out --fit, or choose a larger --paper");
  }
}

}  // namespace
}  // namespace kinroll_test
