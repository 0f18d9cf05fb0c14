// Each slot's box sits level with the middle of its parents' boxes; a slot without parents
// shown takes the next free place down its column, so the tree is as tall as its outer
// generation needs and no taller.
#include "drawing/ancestor_layout.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "charts/charts/chart_frame.h"
#include "charts/database/person_table.h"

namespace drawing {
namespace {

constexpr double kColumnGap = 24;
constexpr double kRowGap = 6;

int generation_of(int slot) { return std::bit_width(static_cast<unsigned>(slot)) - 1; }

struct AncestorLayout {
  AncestorChart chart;
  int generations;
  bool compress;
  PersonText text;
  const Typesetter& type;
  double box_width = 0;
  double box_height = 0;
  double next_free = 0;
  Picture picture;

  int slot_person(int slot) const { return charts::ancestor_table[static_cast<std::size_t>(slot)]; }
  int last_slot() const { return (1 << generations) - 1; }

  // The full frame shows every slot of its generations; compressed, a slot whose child is
  // recorded.
  bool shown(int slot) const {
    if (slot > last_slot()) return false;
    if (slot == 1 || !compress) return true;
    return slot_person(slot / 2) != 0;
  }

  std::vector<std::string> lines_of(int slot) const {
    const int p = slot_person(slot);
    if (p == 0) return {""};
    return person_lines(p, text);
  }

  // Returns the index of the slot's box.
  std::size_t place(int slot) {
    const double x = layout::kMargin + generation_of(slot) * (box_width + kColumnGap);
    std::vector<std::size_t> parents;
    for (int parent : {2 * slot, 2 * slot + 1})
      if (shown(parent)) parents.push_back(place(parent));
    double y = 0;
    if (parents.empty()) {
      y = next_free;
      next_free += box_height + kRowGap;
    } else {
      const Box& first = picture.boxes[parents.front()];
      const Box& last = picture.boxes[parents.back()];
      y = (first.y + last.bottom()) / 2 - box_height / 2;
    }
    Box box;
    box.x = x;
    box.y = y;
    box.width = box_width;
    box.height = box_height;
    box.person = slot_person(slot);
    box.kind = box.person == 0 ? BoxKind::unrecorded : BoxKind::person;
    box.lines = lines_of(slot);
    picture.boxes.push_back(box);
    const std::size_t index = picture.boxes.size() - 1;
    for (std::size_t parent : parents) join(index, parent);
    return index;
  }

  // Child's right edge, across to half way, up or down, into the parent's left edge.
  void join(std::size_t child_index, std::size_t parent_index) {
    const Box& child = picture.boxes[child_index];
    const Box& parent = picture.boxes[parent_index];
    const double child_y = child.y + child.height / 2;
    const double parent_y = parent.y + parent.height / 2;
    const double middle = child.right() + kColumnGap / 2;
    picture.connectors.push_back(
        Connector{{{child.right(), child_y}, {middle, child_y}, {middle, parent_y}, {parent.x, parent_y}}});
  }

  void size_boxes() {
    std::size_t most_lines = 1;
    double widest = 0;
    for (int slot = 1; slot <= last_slot(); ++slot) {
      if (!shown(slot)) continue;
      const auto lines = lines_of(slot);
      most_lines = std::max(most_lines, lines.size());
      const BoxKind kind = slot_person(slot) == 0 ? BoxKind::unrecorded : BoxKind::person;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineStyle style = line_style(kind, i);
        widest = std::max(widest, type.width(lines[i], style.size, style.bold));
      }
    }
    // An empty pedigree still gets boxes a name fits in.
    widest = std::max(widest, type.width(std::string(20, 'n'), layout::kNameSize, true));
    box_width = widest + 2 * layout::kPadding;
    // Every box of a pedigree is as tall as the tallest, so the columns line up.
    box_height = drawing::box_height(text.dates ? std::max<std::size_t>(most_lines, 3) : most_lines);
  }
};

}  // namespace

Picture ancestor_picture(AncestorChart chart, int person, int generations, const PersonText& text,
                         const Typesetter& type, bool compress) {
  AncestorLayout tree{chart, std::clamp(generations, 1, 11), compress, text, type, 0, 0, 0, {}};
  charts::build_ancestor_table(person, tree.generations);
  tree.size_boxes();
  tree.next_free = layout::kMargin + layout::kTitleHeight;
  std::string title = chart == AncestorChart::pedigree ? "PEDIGREE of " : "ANCESTORS of ";
  title += charts::person(person).name + text.id_suffix(person);
  tree.picture.title = title;
  tree.picture.family = type.family();
  tree.place(1);
  double right = 0, bottom = 0;
  for (const Box& box : tree.picture.boxes) {
    right = std::max(right, box.right());
    bottom = std::max(bottom, box.bottom());
  }
  tree.picture.width = std::max(right, type.width(title, layout::kTitleSize) + layout::kMargin) + layout::kMargin;
  tree.picture.height = bottom + layout::kMargin;
  return std::move(tree.picture);
}

}  // namespace drawing
