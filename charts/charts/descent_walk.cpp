// Depth first over the person table with a descent stack, as the descendants chart lists them.
#include "charts/charts/descent_walk.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "charts/database/person_table.h"
#include "charts/database/records.h"

namespace charts {
namespace {

// A descent path never holds a person twice, so it is never deeper than the persons there are.
constexpr int kMaxDepth = 1000;

struct Descent {
  std::array<int, kMaxDepth + 1> stack{};  // person on the current path at each depth; index 0 unused
  int depth = 1;
  double depth_limit = 0;  // the generations value itself: not rounded, not capped
  int lines = 0;
  bool cut = false;
  const std::function<void(const DescentLine&)>* line = nullptr;
  // Every person's children in ascending number (a child of a couple under both), so that a
  // child search looks at children only instead of at the whole table.
  std::vector<int> children;         // grouped by parent
  std::vector<std::size_t> first;    // first[p] .. first[p + 1]: the children of p

  void index_children() {
    const std::size_t count = static_cast<std::size_t>(person_count);
    std::vector<std::size_t> sizes(count + 2, 0);
    auto parents = [count](int q, auto&& each) {
      const PersonEntry& entry = person(q);
      const auto father = static_cast<std::size_t>(entry.father);
      const auto mother = static_cast<std::size_t>(entry.mother);
      if (father >= 1 && father <= count) each(father);
      if (mother >= 1 && mother <= count && mother != father) each(mother);
    };
    for (int q = 1; q <= person_count; ++q) parents(q, [&](std::size_t p) { ++sizes[p]; });
    first.assign(count + 2, 0);
    for (std::size_t p = 1; p <= count + 1; ++p) first[p] = first[p - 1] + sizes[p - 1];
    children.assign(first[count + 1], 0);
    std::vector<std::size_t> next(first.begin(), first.end());
    for (int q = 1; q <= person_count; ++q) parents(q, [&](std::size_t p) { children[next[p]++] = q; });
  }

  int& at(int d) { return stack[static_cast<std::size_t>(d)]; }
  bool on_path(int q) const {
    for (int d = 1; d <= depth; ++d)
      if (stack[static_cast<std::size_t>(d)] == q) return true;
    return false;
  }
  // false once the chart is cut
  bool emit(int person, int through) {
    if (lines + 1 >= kMaxDescentLines) {
      cut = true;
      return false;
    }
    ++lines;
    (*line)(DescentLine{depth, person, through});
    return true;
  }
};

// A known person, or 0 for a number beyond the table.
int known(int n) { return n >= 1 && n <= person_count ? n : 0; }

// An additional marriage record found as a child is the same person again: only its
// children, those of the further marriage, are shown.
bool shows_child(int child, const Descent& descent) {
  if (descent.depth > descent.depth_limit) return false;
  return !is_additional_marriage(read_person_record(child));
}

// The first child of `parent` from `start` on. Person 0 is nobody's parent, and a person
// already on the path (a loop of parent links in an out-of-sequence data base) is not
// descended into again.
int find_child(int parent, int start, const Descent& descent) {
  if (parent <= 0 || parent > person_count) return 0;
  const auto from = descent.children.begin() + static_cast<std::ptrdiff_t>(descent.first[static_cast<std::size_t>(parent)]);
  const auto to = descent.children.begin() + static_cast<std::ptrdiff_t>(descent.first[static_cast<std::size_t>(parent) + 1]);
  for (auto q = std::lower_bound(from, to, start); q != to; ++q)
    if (!descent.on_path(*q)) return *q;
  return 0;
}

void walk_children(int root, Descent& descent) {
  int current = known(root);
  int marriage = root;
  for (;;) {
    descent.at(descent.depth) = current;
    int search_start = current + 1;
    for (;;) {
      const int parent = descent.at(descent.depth);
      // Nothing below the depth limit prints, so the search stops there.
      const bool may_descend = descent.depth < kMaxDepth && descent.depth + 1 <= descent.depth_limit;
      const int child = may_descend ? find_child(parent, search_start, descent) : 0;
      if (child != 0) {
        current = child;
        ++descent.depth;
        descent.at(descent.depth) = child;
        if (shows_child(child, descent) && !descent.emit(child, parent)) return;
        continue;
      }
      search_start = parent + 1;
      descent.at(descent.depth) = 0;
      if (descent.depth == 1) break;
      --descent.depth;
    }
    // The root's further marriages follow directly behind its record; their children join
    // the first marriage's at depth 2.
    const int next = known(marriage + 1);
    if (next == 0) return;
    if (!is_additional_marriage(read_person_record(next)) || person(next).name != person(root).name) return;
    marriage = next;
    current = next;
  }
}

}  // namespace

int descent_root(int selected) {
  // A principal field that reads 0 (blanks) leaves the record its own root.
  const std::string& record = read_person_record(selected);
  if (field_text(record, person_field::principal) != "000") {
    const int principal = person_link(record, person_field::principal);
    if (principal != 0) {
      read_person_record(principal);
      return principal;
    }
  }
  return selected;
}

DescentEnd walk_descent(int selected, double depth_limit, const std::function<void(const DescentLine&)>& line) {
  Descent descent;
  descent.depth_limit = depth_limit;
  descent.line = &line;
  descent.index_children();
  const int root = descent_root(selected);
  if (descent.depth <= descent.depth_limit && !descent.emit(known(root), 0)) return DescentEnd::cut;
  walk_children(root, descent);
  return descent.cut ? DescentEnd::cut : DescentEnd::complete;
}

}  // namespace charts
