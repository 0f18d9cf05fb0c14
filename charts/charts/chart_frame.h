// What every chart shares: the run check, the title block, the chart end, person texts,
// the note pad block, the ancestor table with its slot order, and the generation ruler.
#pragma once
#include <array>
#include <string>

namespace charts {

// Loads the person table when needed; false (after its message) when the data base is
// empty or nobody is selected.
bool require_selection();
// Clears the screen and writes the heading: rule with today's date, the title and the
// selected person centred (with the ID suffix when IDs are on), the dates line when dates are
// on, the closing rule and an empty line. chart_width must be set before; leaves the text
// colours set. Sends printer groups 1 and 2 before it, and 3 and 4 after it for a wide chart.
void chart_title_block(const std::string& title);
// A printer page step when printer reports are on.
void end_printed_chart();

// Note pad block, chart end on the printer, the Esc pause, and the cleared screen.
void finish_chart();
// " (YYYY-YYYY)" from the person record when dates are on; leaves that record in the buffer.
void append_life_years(std::string& text, int person);
// "  (ID=n)" when IDs are on.
void append_id_suffix(std::string& text, int person);
// The selected person's note pad (at most 10 lines) between two rules when notes are on,
// then an empty line on the screen only.
void write_note_pad_block();

inline constexpr int kAncestorSlots = 2049;
// Person numbers by slot: slot 1 the person, slot 2k the father and 2k + 1 the mother of
// slot k. Index 0 is unused.
extern std::array<int, kAncestorSlots + 1> ancestor_table;
// Fills slots 1 to 2^G + 1 from the person table (G cut to 0-11); every other slot is 0.
void build_ancestor_table(int person, int generations);
// The slot shown on line N (1 to 2^G - 1) of an in-order walk: father's side, the slot,
// mother's side. Call reset_level_counters before line 1.
int next_ancestor_slot(int line, int generations);
void reset_level_counters();
// The ruler rows, 8 x G characters wide (at most 80): great and grand rows from G = 4 and 3,
// then the word row and the rule row (two empty lines for G of 0 or less).
void write_generation_ruler(const std::string& word, int generations);

}  // namespace charts
