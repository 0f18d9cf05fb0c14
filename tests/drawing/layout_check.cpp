/*
 * Tests a picture's geometry and counts the persons in the text chart and in the drawing, so that
 * a test can compare the two. The geometry checks return one message for each failure instead of
 * asserting, which lets a test also expect failures. text_chart_persons makes the text chart and
 * parses the numbers out of its lines, whereas drawn_persons reads them from the boxes. Both give
 * maps in which a person who does not occur has no entry.
 */
#include "tests/drawing/layout_check.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "charts/charts/descent_walk.h"

namespace kinroll_test {
namespace {

// Tolerance, in the picture's units, for comparing computed coordinates with box edges.
constexpr double kNear = 0.01;

std::string describe(const drawing::Box& box) {
  return "box of person " + std::to_string(box.person) + " at (" + std::to_string(box.x) + ", " + std::to_string(box.y) +
         ") " + std::to_string(box.width) + " x " + std::to_string(box.height);
}

// A point inside the box is not on its edge. For a box from (10, 10) to (60, 30), (35, 30) passes
// on the bottom edge and (35, 20) fails.
bool on_edge(const drawing::Point& p, const drawing::Box& b) {
  const bool within_x = p.x >= b.x - kNear && p.x <= b.right() + kNear;
  const bool within_y = p.y >= b.y - kNear && p.y <= b.bottom() + kNear;
  const bool on_vertical = within_y && (std::abs(p.x - b.x) < kNear || std::abs(p.x - b.right()) < kNear);
  const bool on_horizontal = within_x && (std::abs(p.y - b.y) < kNear || std::abs(p.y - b.bottom()) < kNear);
  return on_vertical || on_horizontal;
}

// The pattern is tied to the end of the line, so the same form earlier in the line is not taken.
// Without a match the result is -1.
int last_id(const std::string& line) {
  static const std::regex id(R"(\(ID=(\d+)\)$)");
  std::smatch m;
  return std::regex_search(line, m, id) ? std::stoi(m[1]) : -1;
}

}  // namespace

std::vector<std::string> overlapping_boxes(const drawing::Picture& picture) {
  std::vector<const drawing::Box*> boxes;
  for (const drawing::Box& box : picture.boxes) boxes.push_back(&box);
  // Sorting by left edge lets the inner loop stop at the first box that starts at or beyond this
  // one's right edge, since later ones start no further left. The pointers leave the picture's own
  // order alone.
  std::sort(boxes.begin(), boxes.end(), [](const drawing::Box* a, const drawing::Box* b) { return a->x < b->x; });
  std::vector<std::string> found;
  // Sweep from the left: only boxes that start before this one ends can meet it.
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size() && boxes[j]->x < boxes[i]->right(); ++j) {
      // Boxes that merely touch count as apart, here through >= and in the sweep through the
      // strict <.
      const bool apart_y = boxes[j]->y >= boxes[i]->bottom() || boxes[i]->y >= boxes[j]->bottom();
      if (!apart_y) found.push_back(describe(*boxes[i]) + " overlaps " + describe(*boxes[j]));
    }
  }
  return found;
}

std::vector<std::string> loose_connector_ends(const drawing::Picture& picture) {
  std::vector<std::string> found;
  for (const drawing::Connector& c : picture.connectors) {
    // Must come before front() and back(), which need at least one point.
    if (c.points.size() < 2) {
      found.push_back("a connector of fewer than two points");
      continue;
    }
    // The bends between the two ends may lie anywhere.
    for (const drawing::Point& end : {c.points.front(), c.points.back()}) {
      const bool ends_on_box = std::any_of(picture.boxes.begin(), picture.boxes.end(),
                                           [&](const drawing::Box& b) { return on_edge(end, b); });
      if (!ends_on_box)
        found.push_back("a connector ends at (" + std::to_string(end.x) + ", " + std::to_string(end.y) + "), on no box edge");
    }
  }
  return found;
}

std::vector<std::string> boxes_outside(const drawing::Picture& picture) {
  std::vector<std::string> found;
  for (const drawing::Box& box : picture.boxes)
    if (box.x < 0 || box.y < 0 || box.right() > picture.width || box.bottom() > picture.height)
      found.push_back(describe(box) + " lies outside the picture of " + std::to_string(picture.width) + " x " +
                      std::to_string(picture.height));
  return found;
}

std::map<int, int> text_chart_persons(charts::ChartRequest request) {
  // The request is a copy, so the caller's settings stay. Dates are off and IDs on because last_id
  // expects the ID to close the line.
  request.ids = true;
  request.dates = false;
  const charts::ChartLines chart = charts::chart_lines(request);
  std::map<int, int> persons;
  // The title block ends with its empty line (line 4); the chart's lines follow.
  for (std::size_t i = 4; i < chart.lines.size(); ++i) {
    const std::string& line = chart.lines[i];
    if (request.kind == charts::ChartKind::pedigree) {
      // A slot line such as "|052 " counts person 52, and "|000 " counts person 0.
      static const std::regex slot(R"(\|(\d{3}) )");
      std::smatch m;
      if (std::regex_search(line, m, slot)) ++persons[std::stoi(m[1])];
      continue;
    }
    // Skips lines that do not begin with a bar and the rules that begin with "|-------"; what
    // remains names a person.
    if (line.empty() || line[0] != '|' || line.rfind("|-------", 0) == 0) continue;
    const int id = last_id(line);
    // The descendants chart's root line is its name alone.
    ++persons[id >= 0 ? id : charts::descent_root(request.person)];
  }
  // The pedigree's person stands in its title only.
  if (request.kind == charts::ChartKind::pedigree) ++persons[request.person];
  return persons;
}

std::map<int, int> drawn_persons(const drawing::Picture& picture, drawing::BoxKind kind) {
  std::map<int, int> persons;
  for (const drawing::Box& box : picture.boxes)
    if (box.kind == kind) ++persons[box.person];
  return persons;
}

}  // namespace kinroll_test
