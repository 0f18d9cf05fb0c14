// What every chart shares: the run check, the title block, the chart end, person texts,
// the note pad block, the ancestor table with its slot order, and the generation ruler.
#pragma once
#include <array>
#include <string>

namespace charts {

// Loads the person table when needed; false (after its message) when the data base is
// empty or nobody is selected.
bool require_selection();
void chart_title_block(const std::string& title);
// A printer page step when printer reports are on.
void end_printed_chart();

// Note pad block, chart end on the printer, the Esc pause, and the cleared screen.
void finish_chart();
void append_life_years(std::string& text, int person);
void append_id_suffix(std::string& text, int person);
void write_note_pad_block();

inline constexpr int kAncestorSlots = 2049;
// Person numbers by slot: slot 1 the person, slot 2k the father and 2k + 1 the mother of
// slot k. Index 0 is unused.
extern std::array<int, kAncestorSlots + 1> ancestor_table;
void build_ancestor_table(int person, int generations);
int next_ancestor_slot(int line, int generations);
void reset_level_counters();
void write_generation_ruler(const std::string& word, int generations);

}  // namespace charts
