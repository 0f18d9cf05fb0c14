// The drawn trees' geometry: no two boxes overlap, every line ends on a box edge, and the
// persons drawn are exactly those of the text chart, for the sample family's demonstration
// persons, the 999-person data base and a tree whose lines of descent join in every generation.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "charts/charts/chart_frame.h"
#include "charts/charts/chart_run.h"
#include "charts/database/person_table.h"
#include "drawing/tree_picture.h"
#include "tests/drawing/drawing_support.h"
#include "tests/drawing/layout_check.h"
#include "tests/support/joined_descent.h"

namespace kinroll_test {
namespace {

using charts::ChartKind;
using drawing::BoxKind;
using Persons = std::map<int, int>;

void expect_sound_layout(const drawing::Picture& picture) {
  EXPECT_EQ(overlapping_boxes(picture), std::vector<std::string>{});
  EXPECT_EQ(loose_connector_ends(picture), std::vector<std::string>{});
  EXPECT_EQ(boxes_outside(picture), std::vector<std::string>{});
}

// The unrecorded parents of recorded persons in the ancestor table of `generations`: the
// dashed boxes of a compressed tree.
int missing_parents(int generations) {
  int missing = 0;
  for (int slot = 2; slot < (1 << generations); ++slot)
    if (charts::ancestor_table[static_cast<std::size_t>(slot)] == 0 && charts::ancestor_table[static_cast<std::size_t>(slot / 2)] != 0)
      ++missing;
  return missing;
}

// Pedigree: a box for every recorded person of the text, and dashed ones for the parents they
// lack; in the full frame a box for every slot the text shows. Ancestors: a box for every
// line of the text, and dashed ones only beside them. Descendants: each person of the text
// once in full, and only those named again in reference boxes.
void expect_persons_of_text_chart(const charts::ChartRequest& request, const drawing::Picture& picture, bool compress = true) {
  Persons text = text_chart_persons(request);
  ASSERT_FALSE(text.empty());
  Persons full = drawn_persons(picture, BoxKind::person);
  switch (request.kind) {
    case ChartKind::pedigree: {
      const Persons unrecorded = drawn_persons(picture, BoxKind::unrecorded);
      if (!unrecorded.empty()) full[0] = unrecorded.at(0);
      if (compress) {
        const int missing = missing_parents(std::min(8, std::stoi(request.generations)));
        if (missing > 0) text[0] = missing;
        if (missing == 0) text.erase(0);
      }
      EXPECT_EQ(full, text);
      break;
    }
    case ChartKind::ancestors:
      EXPECT_EQ(full, text);
      break;
    default: {
      Persons once;
      for (const auto& [person, times] : text) once[person] = 1;
      EXPECT_EQ(full, once);
      for (const auto& [person, times] : drawn_persons(picture, BoxKind::reference))
        EXPECT_TRUE(text.count(person)) << "a reference to " << person << ", who is not in the chart";
    }
  }
}

struct Case {
  charts::ChartRequest request;
  std::string what;
};

// The checks themselves catch what they are for.
TEST_F(DrawingTest, LayoutChecksFindOverlapsAndLooseEnds) {
  drawing::Picture picture;
  picture.width = picture.height = 200;
  drawing::Box a;
  a.x = 10, a.y = 10, a.width = 50, a.height = 20;
  drawing::Box b = a;
  b.x = 40, b.person = 2;
  drawing::Box c = a;
  c.y = 30, c.person = 3;  // touches a's bottom edge without overlapping
  picture.boxes = {a, b, c};
  picture.connectors = {drawing::Connector{{{35, 30}, {35, 31}, {100, 100}}}};
  EXPECT_EQ(overlapping_boxes(picture).size(), 1u);
  EXPECT_EQ(loose_connector_ends(picture), std::vector<std::string>{"a connector ends at (100.000000, 100.000000), on no box edge"});
  picture.width = 80;
  EXPECT_EQ(boxes_outside(picture).size(), 1u);
}

TEST_F(DrawingTest, SampleFamilyTreesMatchTheirTextCharts) {
  charts::open_data_base_folder(KINROLL_SAMPLE_DIR);
  const std::vector<Case> cases = {
      {tree_request(ChartKind::ancestors, 52, "7"), "ancestors of Axel, 7 generations"},
      {tree_request(ChartKind::ancestors, 52, "11", true, true), "ancestors of Axel, 11 generations, dates and IDs"},
      {tree_request(ChartKind::pedigree, 68, "4"), "pedigree of Ingrid, 4 generations"},
      {tree_request(ChartKind::pedigree, 52, "8", true, true), "pedigree of Axel, 8 generations, dates and IDs"},
      {tree_request(ChartKind::pedigree, 46, "3"), "pedigree of Jöns, who has no recorded father"},
      {tree_request(ChartKind::descendants, 11, "9"), "descendants of Erik, a second marriage among them"},
      {tree_request(ChartKind::descendants, 1, "99", true, true), "descendants of the first person, every generation"},
      {tree_request(ChartKind::descendants, 16, "9"), "descendants from Jonas' second marriage record"},
      {tree_request(ChartKind::descendants, 15, "2.6"), "descendants of Jonas, a generations value of 2.6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const drawing::TreeOptions& options : {drawing::TreeOptions{true, drawing::Direction::down},
                                                drawing::TreeOptions{false, drawing::Direction::right}}) {
      SCOPED_TRACE(options.compress ? "compressed, down" : "full frame, right");
      const drawing::Picture picture = drawing::chart_picture(c.request, options);
      expect_sound_layout(picture);
      if (c.request.kind != ChartKind::ancestors || options.compress) expect_persons_of_text_chart(c.request, picture, options.compress);
    }
  }
}

TEST_F(DrawingTest, PedigreeBoxesStandFatherAboveMotherRightOfTheirChild) {
  charts::open_data_base_folder(KINROLL_SAMPLE_DIR);
  const drawing::Picture picture = drawing::chart_picture(tree_request(ChartKind::pedigree, 68, "4"));
  ASSERT_EQ(picture.boxes.size(), 15u);
  // Each slot is drawn after its parents; find a box by its person's father and mother.
  for (const drawing::Box& child : picture.boxes) {
    if (child.person == 0) continue;
    const charts::PersonEntry& entry = charts::person(child.person);
    const drawing::Box* father = nullptr;
    const drawing::Box* mother = nullptr;
    for (const drawing::Box& b : picture.boxes) {
      if (b.x <= child.x) continue;
      if (b.person == entry.father && b.person != 0) father = &b;
      if (b.person == entry.mother && b.person != 0) mother = &b;
    }
    if (father == nullptr || mother == nullptr) continue;
    EXPECT_LT(father->y, mother->y) << charts::person(child.person).name;
    EXPECT_LT(father->y, child.y);
    EXPECT_GT(mother->y, child.y);
  }
  EXPECT_EQ(picture.title, "PEDIGREE of " + charts::person(68).name);
  EXPECT_EQ(drawn_persons(picture, BoxKind::unrecorded), Persons{});
}

TEST_F(DrawingTest, WholeTreeOfTheLargestDataBase) {
  write_database_999("db");
  const charts::DataBaseLoad load = charts::open_data_base_folder("db");
  ASSERT_EQ(load.persons, 999);
  for (const Case& c : {Case{tree_request(ChartKind::descendants, 1, "99"), "descendants of person 1"},
                        Case{tree_request(ChartKind::descendants, 1, "9", true, true), "9 generations, dates and IDs"},
                        Case{tree_request(ChartKind::pedigree, 999, "8"), "pedigree of person 999"},
                        Case{tree_request(ChartKind::ancestors, 999, "11"), "ancestors of person 999"}}) {
    SCOPED_TRACE(c.what);
    for (const drawing::Direction direction : {drawing::Direction::down, drawing::Direction::right}) {
      const drawing::Picture picture = drawing::chart_picture(c.request, {true, direction});
      expect_sound_layout(picture);
      expect_persons_of_text_chart(c.request, picture);
    }
  }
}

// Out of sequence: a loop of parent links, and a child numbered below its father (4 below 6),
// whom the chart finds under one of the father's two lines only (its child search starts
// where the path left it). Everyone of the text chart is in the tree, in full.
TEST_F(DrawingTest, OutOfSequenceDataBase) {
  Database db;
  db.person("Root Berg");                        // 1
  db.person("Anna Berg", Sex::female).father(1); // 2
  db.person("Bo Berg").father(1);                // 3
  db.person("Xena Berg", Sex::female).father(6); // 4
  db.person("Quist Berg").father(2);             // 5
  db.person("Per Berg").parents(3, 2);           // 6
  db.person("Loop A").parents(8, 1);             // 7
  db.person("Loop B").father(7);                 // 8
  db.write();
  write_options_file();
  charts::open_data_base_folder(".");
  for (const char* generations : {"99", "3", "4"}) {
    SCOPED_TRACE(generations);
    const auto request = tree_request(ChartKind::descendants, 1, generations);
    const drawing::Picture picture = drawing::chart_picture(request);
    expect_sound_layout(picture);
    Persons text;
    for (const auto& [person, times] : text_chart_persons(request)) text[person] = 1;
    Persons full;
    for (const auto& [person, times] : drawn_persons(picture, BoxKind::person)) full[person] = 1;
    EXPECT_EQ(full, text);
  }
}

// The persons from 3 on of a descendants tree of person 1, left to right.
std::vector<int> children_left_to_right() {
  const drawing::Picture picture = drawing::chart_picture(tree_request(ChartKind::descendants, 1, "2"));
  expect_sound_layout(picture);
  std::vector<std::pair<double, int>> children;
  for (const drawing::Box& box : picture.boxes)
    if (box.kind == BoxKind::person && box.person >= 3) children.emplace_back(box.x, box.person);
  std::sort(children.begin(), children.end());
  std::vector<int> order;
  for (const auto& [x, person] : children) order.push_back(person);
  return order;
}

// Siblings stand left to right in birth order, whatever their numbers; an undated child stays
// behind the sibling numbered before it.
TEST_F(DrawingTest, SiblingsInBirthOrder) {
  Database db;
  db.person("Far Holm").spouse(2);                                   // 1
  db.person("Mor Holm", Sex::female).spouse(1);                      // 2
  db.person("Carl Holm").parents(1, 2).born("04JUL1790");            // 3
  db.person("Dora Holm", Sex::female).parents(1, 2).born("01JAN1785");  // 4
  db.person("Erik Holm").parents(1, 2);                              // 5
  db.person("Fia Holm", Sex::female).parents(1, 2).born("31DEC1780");   // 6
  db.write();
  write_options_file();
  charts::open_data_base_folder(".");
  EXPECT_EQ(children_left_to_right(), (std::vector<int>{6, 4, 5, 3}));
}

// A birth date whose day, or day and month, the data base leaves blank is a date: such a
// child stands before the known days of that month, or months of that year.
TEST_F(DrawingTest, SiblingsBornInAYearOrAMonthOnly) {
  Database db;
  db.person("Far Lund").spouse(2);                                    // 1
  db.person("Mor Lund", Sex::female).spouse(1);                       // 2
  db.person("Carl Lund").parents(1, 2).born("01JAN1786");             // 3
  db.person("Dora Lund", Sex::female).parents(1, 2).born("03JUL1785");   // 4
  db.person("Erik Lund").parents(1, 2).born("     1785");             // 5
  db.person("Fia Lund", Sex::female).parents(1, 2).born("  JUL1785");    // 6
  db.write();
  write_options_file();
  charts::open_data_base_folder(".");
  EXPECT_EQ(children_left_to_right(), (std::vector<int>{5, 6, 4, 3}));
}

// Every person is drawn once however often the text lists them, and the text's cut is said.
TEST_F(DrawingTest, JoinedLinesOfDescentAreDrawnOnceEach) {
  write_joined_descent();
  write_options_file();
  charts::open_data_base_folder(".");
  const auto request = tree_request(ChartKind::descendants, 1, "12");
  const drawing::Picture picture = drawing::chart_picture(request);
  expect_sound_layout(picture);
  expect_persons_of_text_chart(request, picture);
  EXPECT_EQ(drawn_persons(picture, BoxKind::person).size(), 3u + 4u * 10u);  // depths 1-2, then 3-12
  // Everyone below the second generation is reached through both parents: the second time
  // as a reference, whose own children are not drawn again.
  EXPECT_EQ(drawn_persons(picture, BoxKind::reference).size(), 4u * 9u);
  EXPECT_EQ(picture.footnote, "");

  const drawing::Picture cut = drawing::chart_picture(tree_request(ChartKind::descendants, 1, "99"));
  expect_sound_layout(cut);
  EXPECT_EQ(cut.footnote, "Chart cut: lines of descent join too often");
}

}  // namespace
}  // namespace kinroll_test
