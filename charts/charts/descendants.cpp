// The indented descendants chart: the root and every recorded descendant depth first, each
// person's children in ascending number, the children of further marriages after those of
// the first at the same indentation.
#include "charts/charts/descendants.h"

#include <array>
#include <string>

#include "charts/charts/chart_frame.h"
#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "charts/output/report.h"
#include "charts/shell/settings.h"
#include "console/console.h"

namespace charts {
namespace {

constexpr int kMaxRulerGenerations = 11;
// A descent path never holds a person twice, so it is never deeper than the persons there are.
constexpr int kMaxDepth = 1000;

struct Descent {
  std::array<int, kMaxDepth + 1> stack{};  // person on the current path at each depth; index 0 unused
  int depth = 1;
  double depth_limit = 0;  // the generations value itself: not rounded, not capped

  bool on_path(int q) const {
    for (int d = 1; d <= depth; ++d)
      if (stack[static_cast<std::size_t>(d)] == q) return true;
    return false;
  }
};

std::string line_start(int depth) {
  std::string line = "|";
  for (int d = 2; d <= depth; ++d) line += "       |";
  return line;
}

void write_root_line(int root, const Descent& descent) {
  if (descent.depth > descent.depth_limit) return;
  write_report_line(line_start(1) + person(root).name);
}

void write_child_line(int child, const Descent& descent) {
  if (descent.depth > descent.depth_limit) return;
  // An additional marriage record found as a child is the same person again: only its
  // children, those of the further marriage, are shown.
  if (is_additional_marriage(read_person_record(child))) return;
  std::string text = person(child).name;
  append_life_years(text, child);
  append_id_suffix(text, child);
  write_report_line(line_start(descent.depth) + text);
}

// The first child of `parent` from `start` on. Person 0 is nobody's parent, and a person
// already on the path (a loop of parent links in an out-of-sequence data base) is not
// descended into again.
int find_child(int parent, int start, const Descent& descent) {
  if (parent == 0) return 0;
  for (int q = start; q <= person_count; ++q) {
    const PersonEntry& entry = person(q);
    if ((entry.father == parent || entry.mother == parent) && !descent.on_path(q)) return q;
  }
  return 0;
}

// A known person, or 0 for a number beyond the table.
int known(int n) { return n >= 1 && n <= person_count ? n : 0; }

void walk_descendants(Descent& descent) {
  const int root = settings.selected_person;
  int current = known(root);
  for (;;) {
    descent.stack[static_cast<std::size_t>(descent.depth)] = current;
    int search_start = current + 1;
    for (;;) {
      const int parent = descent.stack[static_cast<std::size_t>(descent.depth)];
      // Nothing below the depth limit prints, so the search stops there.
      const bool may_descend = descent.depth < kMaxDepth && descent.depth + 1 <= descent.depth_limit;
      const int child = may_descend ? find_child(parent, search_start, descent) : 0;
      if (child != 0) {
        current = child;
        ++descent.depth;
        descent.stack[static_cast<std::size_t>(descent.depth)] = child;
        write_child_line(child, descent);
        continue;
      }
      search_start = parent + 1;
      descent.stack[static_cast<std::size_t>(descent.depth)] = 0;
      if (descent.depth == 1) break;
      --descent.depth;
    }
    // The root's further marriages follow directly behind its record; their children join
    // the first marriage's at depth 2.
    const int next = settings.selected_person + 1;
    if (known(next) == 0) return;
    if (!is_additional_marriage(read_person_record(next)) || person(next).name != person(root).name) return;
    settings.selected_person = next;
    current = next;
  }
}

}  // namespace

void run_descendants_chart() {
  if (!require_selection()) return;
  chart_width = 80;
  chart_title_block("DESCENDANTS of ");
  const double value = console::number_of(settings.generations);
  Descent descent;
  descent.depth_limit = value;
  const int kept = settings.selected_person;
  // An additional marriage record leads to the person's principal record; a principal field
  // that reads 0 (blanks) leaves the record its own root.
  const std::string& record = read_person_record(settings.selected_person);
  if (field_text(record, person_field::principal) != "000") {
    const int principal = person_link(record, person_field::principal);
    if (principal != 0) {
      settings.selected_person = principal;
      read_person_record(principal);
    }
  }
  int generations = console::whole(value);
  if (generations > kMaxRulerGenerations) generations = kMaxRulerGenerations;
  write_generation_ruler("Child   ", generations);
  write_root_line(known(settings.selected_person), descent);
  walk_descendants(descent);
  settings.selected_person = kept;
  finish_chart();
}

}  // namespace charts
