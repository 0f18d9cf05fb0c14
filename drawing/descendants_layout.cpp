// The walk's lines become a tree (a line hangs under the last line one level up); each
// subtree gets its own band of columns, as wide as its widest row, so no two boxes meet, and
// each box is centred over the band its children take.
#include "drawing/descendants_layout.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string_view>
#include <utility>
#include <set>

#include "charts/charts/descent_walk.h"
#include "charts/database/person_table.h"
#include "charts/database/data_base_check_fields.h"
#include "charts/database/records.h"
#include "console/console.h"

namespace drawing {
namespace {

constexpr double kSiblingGap = 10;
constexpr double kMarriageGap = 16;
constexpr double kBandGap = 12;

struct Marriage {
  int record = 0;  // the principal or additional marriage record the children descend through
  int spouse = 0;
  std::vector<std::size_t> children;  // node indices
  std::size_t box = 0;
  double width = 0;
};

struct Node {
  charts::DescentLine line;
  bool full = false;
  std::vector<Marriage> marriages;
  std::size_t box = 0;
  double width = 0;  // of the whole band under it
};

struct DescendantsLayout {
  PersonText text;
  const Typesetter& type;
  std::vector<Node> nodes;
  double person_height = 0;
  double spouse_height = box_height(1);
  Picture picture;

  double row_y(int depth) const {
    return layout::kMargin + layout::kTitleHeight +
           (depth - 1) * (person_height + spouse_height + 3 * kBandGap);
  }

  double text_width(const std::vector<std::string>& lines, BoxKind kind) const {
    double widest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const LineStyle style = line_style(kind, i);
      widest = std::max(widest, type.width(lines[i], style.size, style.bold));
    }
    return widest + 2 * layout::kPadding;
  }

  static BoxKind kind_of(const Node& node) { return node.full ? BoxKind::person : BoxKind::reference; }

  std::vector<std::string> box_lines(const Node& node) const {
    if (node.full) return person_lines(node.line.person, text);
    // A reference names the person, with the number that tells namesakes apart.
    return {"see " + charts::person(node.line.person).name + " (" + std::to_string(node.line.person) + ")"};
  }

  std::vector<std::string> spouse_lines(const Marriage& m) const {
    std::vector<std::string> lines = {m.spouse != 0 ? "+ " + charts::person(m.spouse).name : "+"};
    if (m.spouse != 0) lines[0] += text.id_suffix(m.spouse);
    if (text.dates) {
      const std::string married = marriage_line(m.record);
      if (!married.empty()) lines[0] += "  " + married;
    }
    return lines;
  }

  // The first line of a person at their shallowest depth is drawn in full.
  void choose_full_boxes() {
    std::map<int, std::size_t> best;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const auto found = best.find(nodes[i].line.person);
      if (found == best.end() || nodes[i].line.depth < nodes[found->second].line.depth) best[nodes[i].line.person] = i;
    }
    for (const auto& [person, index] : best) nodes[index].full = true;
  }

  // Children hang under their parent's line through the marriage record they descend from;
  // a reference's children are not drawn again.
  std::vector<std::size_t> build_tree() {
    std::vector<std::size_t> path;  // node index at each depth - 1
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const int depth = nodes[i].line.depth;
      path.resize(static_cast<std::size_t>(depth - 1));
      path.push_back(i);
      if (depth == 1) {
        kept.push_back(i);
        continue;
      }
      Node& parent = nodes[path[static_cast<std::size_t>(depth - 2)]];
      if (!parent.full) continue;
      // A line under a reference is not drawn; nor is anything under that line.
      bool drawn = true;
      for (std::size_t d = 0; d + 1 < path.size(); ++d) drawn = drawn && nodes[path[d]].full;
      if (!drawn) continue;
      marriage_of(parent, nodes[i].line).children.push_back(i);
      kept.push_back(i);
    }
    return kept;
  }

  // A reference stands for a person drawn in full elsewhere with everything below them. In a
  // data base out of sequence the persons below one line of a person can differ from those
  // below another (the child search starts where the path left it); a line whose persons
  // would otherwise be missing from the picture is drawn in full as well.
  std::vector<std::size_t> build_kept_tree() {
    for (;;) {
      for (Node& node : nodes) node.marriages.clear();
      const std::vector<std::size_t> kept = build_tree();
      std::set<int> drawn;
      for (std::size_t index : kept)
        if (nodes[index].full) drawn.insert(nodes[index].line.person);
      bool widened = false;
      for (std::size_t index : kept) {
        if (nodes[index].full) continue;
        for (std::size_t below = index + 1; below < nodes.size() && nodes[below].line.depth > nodes[index].line.depth; ++below) {
          if (drawn.count(nodes[below].line.person) == 0) {
            nodes[index].full = true;
            widened = true;
            break;
          }
        }
      }
      if (!widened) return kept;
    }
  }

  Marriage& marriage_of(Node& parent, const charts::DescentLine& child) {
    const charts::PersonEntry& entry = charts::person(child.person);
    const int other = entry.father == child.through ? entry.mother : entry.father;
    const int spouse = other != 0 ? other : charts::person_link(charts::read_person_record(child.through), charts::person_field::spouse);
    for (Marriage& m : parent.marriages)
      if (m.record == child.through && m.spouse == spouse) return m;
    parent.marriages.push_back(Marriage{child.through, spouse, {}, 0, 0});
    return parent.marriages.back();
  }

  // A drawn person's recorded marriages that have no child in the chart are shown too.
  void add_childless_marriages(Node& node) {
    const int principal = node.line.person;
    for (int record = principal; record >= 1 && record <= charts::person_count; ++record) {
      // The further marriages stand directly behind the principal record, under its name.
      if (record != principal && (!charts::is_additional_marriage(charts::read_person_record(record)) ||
                                  charts::person(record).name != charts::person(principal).name))
        break;
      const int spouse = charts::person(record).spouse;
      if (spouse == 0) continue;
      const bool known = std::any_of(node.marriages.begin(), node.marriages.end(),
                                     [&](const Marriage& m) { return m.spouse == spouse; });
      if (!known) node.marriages.push_back(Marriage{record, spouse, {}, 0, 0});
    }
  }

  // A birth date as a number that sorts as the dates do; 0 for none or one that is no date.
  // A day or a month the data base leaves blank counts as 0, before the known ones of its year.
  static int birth_key(int person) {
    const std::string date = charts::field_text(charts::read_person_record(person), charts::person_field::birth_date);
    if (!charts::field_checks::is_date(date)) return 0;
    static constexpr std::string_view months = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
    const std::size_t at = months.find(date.substr(2, 3));
    const int month = at == std::string_view::npos ? 0 : static_cast<int>(at) / 3 + 1;
    const int day = date[0] == ' ' ? 0 : (date[0] - '0') * 10 + (date[1] - '0');
    return std::stoi(date.substr(5, 4)) * 10000 + month * 100 + day;
  }

  // Siblings in birth order: the chart's order (ascending number) where dates are missing,
  // a child without a date staying behind the sibling before it.
  void order_by_birth() {
    for (Node& node : nodes) {
      for (Marriage& m : node.marriages) {
        std::vector<std::pair<int, std::size_t>> keyed;
        int key = 0;
        for (std::size_t child : m.children) {
          const int born = birth_key(nodes[child].line.person);
          if (born != 0) key = born;
          keyed.emplace_back(key, child);
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i) m.children[i] = keyed[i].second;
      }
    }
  }

  double measure(std::size_t index) {
    Node& node = nodes[index];
    double under = 0;
    for (Marriage& m : node.marriages) {
      double children = 0;
      for (std::size_t child : m.children) children += measure(child) + kSiblingGap;
      if (!m.children.empty()) children -= kSiblingGap;
      m.width = std::max(text_width(spouse_lines(m), BoxKind::spouse), children);
      under += m.width + kMarriageGap;
    }
    if (!node.marriages.empty()) under -= kMarriageGap;
    node.width = std::max(text_width(box_lines(node), kind_of(node)), under);
    return node.width;
  }

  Box make_box(double left, double band, double y, double height, BoxKind kind, int person,
               std::vector<std::string> lines) const {
    Box box;
    box.width = text_width(lines, kind);
    box.x = left + (band - box.width) / 2;
    box.y = y;
    box.height = height;
    box.kind = kind;
    box.person = person;
    box.lines = std::move(lines);
    return box;
  }

  void place(std::size_t index, double left) {
    Node& node = nodes[index];
    const int depth = node.line.depth;
    const auto lines = box_lines(node);
    const double height = node.full ? person_height : box_height(1);
    picture.boxes.push_back(make_box(left, node.width, row_y(depth), height,
                                     kind_of(node), node.line.person, lines));
    node.box = picture.boxes.size() - 1;
    double under = 0;
    for (const Marriage& m : node.marriages) under += m.width + kMarriageGap;
    if (!node.marriages.empty()) under -= kMarriageGap;
    double x = left + (node.width - under) / 2;
    for (Marriage& m : node.marriages) {
      const double spouse_y = row_y(depth) + person_height + kBandGap;
      picture.boxes.push_back(make_box(x, m.width, spouse_y, spouse_height, BoxKind::spouse, m.spouse, spouse_lines(m)));
      m.box = picture.boxes.size() - 1;
      join_down(node.box, m.box, row_y(depth) + person_height + kBandGap / 2);
      double children = 0;
      for (std::size_t child : m.children) children += nodes[child].width + kSiblingGap;
      if (!m.children.empty()) children -= kSiblingGap;
      double child_x = x + (m.width - children) / 2;
      for (std::size_t child : m.children) {
        place(child, child_x);
        join_down(m.box, nodes[child].box, spouse_y + spouse_height + kBandGap);
        child_x += nodes[child].width + kSiblingGap;
      }
      x += m.width + kMarriageGap;
    }
  }

  // From the middle of the upper box's bottom edge down to the bus, along it, and down into
  // the middle of the lower box's top edge.
  void join_down(std::size_t upper_index, std::size_t lower_index, double bus) {
    const Box& upper = picture.boxes[upper_index];
    const Box& lower = picture.boxes[lower_index];
    const double from = upper.x + upper.width / 2;
    const double to = lower.x + lower.width / 2;
    if (from == to) {
      picture.connectors.push_back(Connector{{{from, upper.bottom()}, {to, lower.y}}});
      return;
    }
    picture.connectors.push_back(Connector{{{from, upper.bottom()}, {from, bus}, {to, bus}, {to, lower.y}}});
  }
};

}  // namespace

Picture descendants_picture(int person, const std::string& generations, const PersonText& text,
                            const Typesetter& type) {
  DescendantsLayout tree{text, type, {}, 0, box_height(1), {}};
  const double depth_limit = console::number_of(generations);
  const charts::DescentEnd end = charts::walk_descent(person, depth_limit, [&](const charts::DescentLine& line) {
    tree.nodes.push_back(Node{line, false, {}, 0, 0});
  });
  const std::string title = "DESCENDANTS of " + charts::person(person).name + text.id_suffix(person);
  tree.picture.title = title;
  tree.picture.family = type.family();
  if (end == charts::DescentEnd::cut) tree.picture.footnote = charts::kDescentCutText;
  tree.choose_full_boxes();
  const std::vector<std::size_t> kept = tree.build_kept_tree();
  std::size_t most_lines = 1;
  for (std::size_t index : kept) {
    Node& node = tree.nodes[index];
    if (!node.full) continue;
    tree.add_childless_marriages(node);
    most_lines = std::max(most_lines, tree.box_lines(node).size());
  }
  tree.order_by_birth();
  tree.person_height = box_height(most_lines);
  double bottom = layout::kMargin + layout::kTitleHeight;
  double right = 0;
  if (!tree.nodes.empty()) {
    tree.measure(0);
    tree.place(0, layout::kMargin);
  }
  for (const Box& box : tree.picture.boxes) {
    right = std::max(right, box.right());
    bottom = std::max(bottom, box.bottom());
  }
  if (!tree.picture.footnote.empty()) bottom += layout::kFootnoteHeight;
  tree.picture.width = std::max(right, type.width(title, layout::kTitleSize) + layout::kMargin) + layout::kMargin;
  tree.picture.height = bottom + layout::kMargin;
  return std::move(tree.picture);
}

}  // namespace drawing
