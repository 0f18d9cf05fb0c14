// The walk's lines become a tree (a line hangs under the last line one level up), laid out as
// a tidy tree (Reingold and Tilford, with Walker's spreading): each subtree as narrow as its
// widest level allows, set against its neighbours level by level so no two boxes meet, and
// each box centred over its children.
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
constexpr double kCousinGap = 16;

struct Marriage {
  int record = 0;  // the principal or additional marriage record the children descend through
  int spouse = 0;
  std::vector<std::size_t> children;  // node indices
};

struct Node {
  charts::DescentLine line;
  bool full = false;
  std::vector<Marriage> marriages;
};

struct DescendantsLayout {
  PersonText text;
  const Typesetter& type;
  Direction direction;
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
      // Under the name, so that a spouse's box is no wider than a person's.
      if (!married.empty()) lines.push_back(married);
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
    parent.marriages.push_back(Marriage{child.through, spouse, {}});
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
      if (!known) node.marriages.push_back(Marriage{record, spouse, {}});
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

  // The tidy tree: a person's box over their marriages' spouse boxes, each over the children
  // of that marriage, so person rows and marriage rows alternate as the levels of one tree.
  struct Tidy {
    Box box;
    int level = 0;
    std::vector<std::size_t> children;
    double offset = 0;  // the box's middle along the breadth, from its parent's
  };
  std::vector<Tidy> tidy;

  double breadth(const Box& box) const { return direction == Direction::down ? box.width : box.height; }

  std::size_t add_tidy(Box box, int level) {
    tidy.push_back(Tidy{std::move(box), level, {}, 0});
    return tidy.size() - 1;
  }

  Box sized_box(BoxKind kind, int person, std::vector<std::string> lines, double height) const {
    Box box;
    box.width = text_width(lines, kind);
    box.height = height;
    box.kind = kind;
    box.person = person;
    box.lines = std::move(lines);
    return box;
  }

  std::size_t build_tidy(std::size_t index, int level) {
    const Node& node = nodes[index];
    const std::size_t at = add_tidy(sized_box(kind_of(node), node.line.person, box_lines(node),
                                              node.full ? person_height : box_height(1)), level);
    for (const Marriage& m : node.marriages) {
      const std::size_t marriage = add_tidy(sized_box(BoxKind::spouse, m.spouse, spouse_lines(m), spouse_height), level + 1);
      tidy[at].children.push_back(marriage);
      for (std::size_t child : m.children) {
        const std::size_t below = build_tidy(child, level + 2);
        tidy[marriage].children.push_back(below);
      }
    }
    return at;
  }

  // A subtree's outline: for each level from its root down, the nearest and the farthest
  // extent of its boxes along the breadth, from the root's middle.
  using Contour = std::vector<std::pair<double, double>>;

  // Siblings stand closer than the boxes of two families beside each other.
  static double gap_between(int level, bool siblings) {
    if (!siblings) return kCousinGap;
    return level % 2 == 0 ? kSiblingGap : kMarriageGap;
  }

  // Each subtree as near its left neighbours as every level of both allows, then (Walker's
  // aim) the same packing from the right, and the two averaged, so that small subtrees
  // between large ones are spread evenly instead of all pushed to one side. Any two packings
  // keep every pair apart, and so does their mean.
  Contour arrange(std::size_t index) {
    Tidy& node = tidy[index];
    const double half = breadth(node.box) / 2;
    Contour contour = {{-half, half}};
    if (node.children.empty()) return contour;
    std::vector<Contour> below;
    for (std::size_t child : node.children) below.push_back(arrange(child));
    const std::size_t n = below.size();
    const int level = node.level + 1;
    const auto apart = [&](std::size_t i, std::size_t j) {
      double most = -1e300;
      for (std::size_t k = 0; k < std::min(below[i].size(), below[j].size()); ++k)
        most = std::max(most, below[i][k].second - below[j][k].first + gap_between(level + static_cast<int>(k), k == 0));
      return most;
    };
    std::vector<std::vector<double>> distance(n, std::vector<double>(n, 0));
    for (std::size_t j = 0; j < n; ++j)
      for (std::size_t i = 0; i < j; ++i) distance[i][j] = apart(i, j);
    std::vector<double> from_left(n, 0), from_right(n, 0);
    for (std::size_t j = 1; j < n; ++j)
      for (std::size_t i = 0; i < j; ++i) from_left[j] = std::max(from_left[j], from_left[i] + distance[i][j]);
    for (std::size_t i = n - 1; i-- > 0;) {
      from_right[i] = 1e300;
      for (std::size_t j = i + 1; j < n; ++j) from_right[i] = std::min(from_right[i], from_right[j] - distance[i][j]);
    }
    const double shift = from_right[0];
    const double middle = from_left[n - 1] / 2;
    for (std::size_t i = 0; i < n; ++i) {
      const double at = (from_left[i] + from_right[i] - shift) / 2 - middle;
      tidy[node.children[i]].offset = at;
      for (std::size_t k = 0; k < below[i].size(); ++k) {
        if (contour.size() <= k + 1) contour.emplace_back(1e300, -1e300);
        contour[k + 1].first = std::min(contour[k + 1].first, below[i][k].first + at);
        contour[k + 1].second = std::max(contour[k + 1].second, below[i][k].second + at);
      }
    }
    return contour;
  }

  void centre(std::size_t index, double middle) {
    Tidy& node = tidy[index];
    if (direction == Direction::down) {
      node.box.x = middle - node.box.width / 2;
    } else {
      node.box.y = middle - node.box.height / 2;
    }
    for (std::size_t child : node.children) centre(child, middle + tidy[child].offset);
  }

  // Down: a row for each level, persons' rows with the marriages' rows under them. Right: a
  // column for each level, as wide as its widest box.
  void place_levels() {
    int levels = 0;
    for (const Tidy& node : tidy) levels = std::max(levels, node.level + 1);
    std::vector<double> widest(static_cast<std::size_t>(levels), 0);
    for (const Tidy& node : tidy)
      widest[static_cast<std::size_t>(node.level)] = std::max(widest[static_cast<std::size_t>(node.level)], node.box.width);
    level_at.assign(static_cast<std::size_t>(levels), 0);
    for (std::size_t l = 0; l < level_at.size(); ++l) {
      if (direction == Direction::down) {
        const int depth = static_cast<int>(l) / 2 + 1;
        level_at[l] = l % 2 == 0 ? row_y(depth) : row_y(depth) + person_height + kBandGap;
      } else {
        level_at[l] = l == 0 ? layout::kMargin : level_at[l - 1] + widest[l - 1] + column_gap(static_cast<int>(l));
      }
    }
    for (Tidy& node : tidy) (direction == Direction::down ? node.box.y : node.box.x) = level_at[static_cast<std::size_t>(node.level)];
  }

  // Right: the gap before a level's column, narrower from a person to their marriages.
  static double column_gap(int level) { return level % 2 == 1 ? kMarriageGap : 2 * kMarriageGap; }

  std::vector<double> level_at;

  void lay_out_tidy() {
    if (nodes.empty()) return;
    build_tidy(0, 0);
    arrange(0);
    centre(0, 0);
    place_levels();
    // The tree starts at the margin, and right of the title's height when it grows rightwards.
    double nearest = 1e300;
    for (const Tidy& node : tidy) nearest = std::min(nearest, direction == Direction::down ? node.box.x : node.box.y);
    const double start = direction == Direction::down ? layout::kMargin : layout::kMargin + layout::kTitleHeight;
    for (Tidy& node : tidy) (direction == Direction::down ? node.box.x : node.box.y) += start - nearest;
    for (const Tidy& node : tidy) picture.boxes.push_back(node.box);
    for (std::size_t i = 0; i < tidy.size(); ++i)
      for (std::size_t child : tidy[i].children) join(i, child);
  }

  // The bus runs half way between a person's row and their marriages' row, and close above
  // the children's row; to the right, half way between the columns.
  void join(std::size_t upper, std::size_t lower) {
    const auto level = static_cast<std::size_t>(tidy[upper].level);
    const double bus = direction == Direction::right ? level_at[level + 1] - column_gap(static_cast<int>(level) + 1) / 2
                       : level % 2 == 0            ? level_at[level] + person_height + kBandGap / 2
                                                   : level_at[level] + spouse_height + kBandGap;
    join_boxes(upper, lower, bus);
  }


  // From the middle of the parent's edge that faces its children (the bottom, or the right)
  // to the bus, along it, and into the middle of the child's facing edge.
  void join_boxes(std::size_t upper_index, std::size_t lower_index, double bus) {
    const Box& upper = picture.boxes[upper_index];
    const Box& lower = picture.boxes[lower_index];
    const bool down = direction == Direction::down;
    const double from = down ? upper.x + upper.width / 2 : upper.y + upper.height / 2;
    const double to = down ? lower.x + lower.width / 2 : lower.y + lower.height / 2;
    const double start = down ? upper.bottom() : upper.right();
    const double end = down ? lower.y : lower.x;
    // A point by its place along the breadth and along the depth.
    const auto at = [down](double breadth, double depth) { return down ? Point{breadth, depth} : Point{depth, breadth}; };
    if (from == to) {
      picture.connectors.push_back(Connector{{at(from, start), at(to, end)}});
      return;
    }
    picture.connectors.push_back(Connector{{at(from, start), at(from, bus), at(to, bus), at(to, end)}});
  }
};

}  // namespace

Picture descendants_picture(int person, const std::string& generations, const PersonText& text,
                            const Typesetter& type, Direction direction) {
  DescendantsLayout tree{text, type, direction, {}, 0, box_height(1), {}, {}, {}};
  const double depth_limit = console::number_of(generations);
  const charts::DescentEnd end = charts::walk_descent(person, depth_limit, [&](const charts::DescentLine& line) {
    tree.nodes.push_back(Node{line, false, {}});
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
  tree.spouse_height = box_height(text.dates ? 2 : 1);
  double bottom = layout::kMargin + layout::kTitleHeight;
  double right = 0;
  tree.lay_out_tidy();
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
