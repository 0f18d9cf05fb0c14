// PENDING: placeholder until this subsystem is built.
#include "charts/charts/chart_frame.h"

namespace charts {
bool require_selection() { return false; }
void chart_title_block(const std::string&) {}
void end_printed_chart() {}
void finish_chart() {}
void append_life_years(std::string&, int) {}
void append_id_suffix(std::string&, int) {}
void write_note_pad_block() {}
std::array<int, kAncestorSlots + 1> ancestor_table{};
void build_ancestor_table(int, int) {}
int next_ancestor_slot(int, int) { return 1; }
void reset_level_counters() {}
void write_generation_ruler(const std::string&, int) {}
}  // namespace charts
