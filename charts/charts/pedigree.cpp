// The standard pedigree chart: the selected person's ancestors as a sideways tree, one
// 32-column block per generation, fathers above and mothers below the connector that links them.
#include "charts/charts/pedigree.h"

#include <array>
#include <bit>
#include <string>

#include "charts/charts/chart_frame.h"
#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "charts/output/report.h"
#include "charts/shell/settings.h"
#include "console/console.h"

namespace charts {
namespace {

// 8 generations make lines of 225 characters, the widest a report line gets.
constexpr int kMaxGenerations = kPedigreeGenerations;
constexpr int kNameWidth = 27;

// The generation of a slot: 2^g <= slot < 2^(g+1).
int generation_of(int slot) { return std::bit_width(static_cast<unsigned>(slot)) - 1; }

int person_in_slot(int slot) { return slot >= 1 && slot <= kAncestorSlots ? ancestor_table[slot] : 0; }

std::string three_digits(int n) {
  std::string digits = std::to_string(n);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits;
}

// Connector g is the vertical line at the left edge of generation g's column; index 0 unused.
using Connectors = std::array<bool, kMaxGenerations + 2>;

void write_slot_lines(int slot, Connectors& open) {
  const int g = generation_of(slot);
  const int p = person_in_slot(slot);
  std::string name_line;
  std::string date_line;
  for (int j = 1; j <= g - 1; ++j) {
    const std::string column = open[static_cast<std::size_t>(j)] ? "|" + std::string(31, ' ') : std::string(32, ' ');
    name_line += column;
    date_line += column;
  }
  date_line += slot == 1 ? "|" : "|    ";
  name_line += "|";
  // The selected person's name and dates stand in the title block; the line only carries
  // the parents' connector.
  if (slot != 1) {
    name_line += three_digits(settings.print_ids ? p : slot) + " ";
    if (p == 0) {
      name_line += std::string(kNameWidth, '_');
      date_line += "b.          d.             ";
    } else {
      mark_person_name(p, name_line.size(), person(p).name.substr(0, kNameWidth));
      name_line += (person(p).name + std::string(kNameWidth, '_')).substr(0, kNameWidth);
      const std::string& record = read_person_record(p);
      date_line += "b." + field_text(record, person_field::birth_date) + " d." +
                   field_text(record, person_field::death_date) + "    ";
    }
    // A father opens his generation's connector down to his wife's line.
    open[static_cast<std::size_t>(g)] = slot % 2 == 0;
    const std::string next = open[static_cast<std::size_t>(g + 1)] ? "|" : " ";
    name_line += next;
    date_line += next;
  }
  write_report_line(name_line);
  if (settings.print_dates) write_report_line(date_line);
}

}  // namespace

void run_pedigree_chart() {
  if (!require_selection()) return;
  reset_level_counters();
  int generations = console::whole(console::number_of(settings.generations));
  if (generations > kMaxGenerations) generations = kMaxGenerations;
  chart_width = generations > 3 ? 132 : 80;
  chart_title_block("PEDIGREE of ");
  // A generations value of 0 or less (Esc at a repeated prompt) leaves no slot to show.
  if (generations >= 1) {
    build_ancestor_table(settings.selected_person, generations);
    Connectors open{};
    const int lines = (1 << generations) - 1;
    for (int n = 1; n <= lines; ++n) {
      const int slot = next_ancestor_slot(n, generations);
      if (slot >= 1 && slot <= lines) write_slot_lines(slot, open);
    }
  }
  finish_chart();
}

}  // namespace charts
