// The indented descendants chart: the root and every recorded descendant depth first, each
// person's children in ascending number, the children of further marriages after those of
// the first at the same indentation.
#include "charts/charts/descendants.h"

#include <string>

#include "charts/charts/chart_frame.h"
#include "charts/charts/descent_walk.h"
#include "charts/database/person_table.h"
#include "charts/interaction/messages.h"
#include "charts/output/report.h"
#include "charts/shell/settings.h"
#include "console/console.h"

namespace charts {
namespace {

constexpr int kMaxRulerGenerations = 11;

std::string line_start(int depth) {
  std::string line = "|";
  for (int d = 2; d <= depth; ++d) line += "       |";
  return line;
}

// The root's person text is its name alone; every deeper person's carries the life years
// and the ID suffix.
void write_descent_line(const DescentLine& line) {
  std::string text = person(line.person).name;
  if (line.depth > 1) {
    append_life_years(text, line.person);
    append_id_suffix(text, line.person);
  }
  const std::string start = line_start(line.depth);
  mark_person_name(line.person, start.size(), person(line.person).name);
  write_report_line(start + text);
}

}  // namespace

void run_descendants_chart() {
  if (!require_selection()) return;
  chart_width = 80;
  chart_title_block("DESCENDANTS of ");
  const double value = console::number_of(settings.generations);
  int generations = console::whole(value);
  if (generations > kMaxRulerGenerations) generations = kMaxRulerGenerations;
  write_generation_ruler("Child   ", generations);
  if (walk_descent(settings.selected_person, value, write_descent_line) == DescentEnd::cut) {
    write_report_line(kDescentCutText);
    // The message has its own pause; the chart then ends from where its last line left the
    // cursor, as any chart does.
    const int row = console::cursor_row();
    const int column = console::cursor_column();
    show_message(std::string(kDescentCutText) + " ... ", "", "");
    console::move_cursor(row, column);
  }
  finish_chart();
}

}  // namespace charts
