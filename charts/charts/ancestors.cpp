// The indented ancestors chart: the recorded ancestors in pedigree order, one line each,
// indented 8 columns per generation under the generation ruler; unrecorded ones take no line.
#include "charts/charts/ancestors.h"

#include <string>

#include "charts/charts/chart_frame.h"
#include "charts/database/person_table.h"
#include "charts/output/report.h"
#include "charts/shell/settings.h"
#include "console/console.h"

namespace charts {
namespace {

// 11 generations fill the 2047 slots the ancestor table prints.
constexpr int kMaxGenerations = kAncestorsGenerations;

void write_ancestor_line(int slot) {
  const int p = ancestor_table[static_cast<std::size_t>(slot)];
  if (p == 0) return;
  // One "|" per generation, in the columns of the ruler's "|" and "+".
  std::string line = "|";
  for (int j = 1; j <= kMaxGenerations && (1 << j) <= slot; ++j) line += "       |";
  mark_person_name(p, line.size(), person(p).name);
  line += person(p).name;
  append_life_years(line, p);
  append_id_suffix(line, p);
  write_report_line(line);
}

}  // namespace

void run_ancestors_chart() {
  if (!require_selection()) return;
  chart_width = 80;
  chart_title_block("ANCESTORS of ");
  reset_level_counters();
  int generations = console::whole(console::number_of(settings.generations));
  if (generations > kMaxGenerations) generations = kMaxGenerations;
  // A generations value of 0 or less (Esc at a repeated prompt) leaves no slot to show.
  if (generations >= 1) build_ancestor_table(settings.selected_person, generations);
  write_generation_ruler("Parents ", generations);
  if (generations >= 1) {
    const int lines = (1 << generations) - 1;
    for (int n = 1; n <= lines; ++n) {
      const int slot = next_ancestor_slot(n, generations);
      if (slot >= 1 && slot <= lines) write_ancestor_line(slot);
    }
  }
  finish_chart();
}

}  // namespace charts
