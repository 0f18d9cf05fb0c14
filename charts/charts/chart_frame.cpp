// The frame every chart runs in and the pieces the charts share. The ancestor table and the
// level counters are fixed tables; every index into them is kept inside them, whatever
// generations value or data base link arrives.
#include "charts/charts/chart_frame.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "charts/interaction/messages.h"
#include "charts/output/device_failures.h"
#include "charts/output/report.h"
#include "charts/shell/menu.h"
#include "charts/shell/settings.h"
#include "charts/shell/startup.h"
#include "console/console.h"

namespace charts {

std::array<int, kAncestorSlots + 1> ancestor_table{};

namespace {

// 11 generations fill slots 1 to 2^11 + 1 = 2049, the size of the table.
constexpr int kMaxGenerations = 11;
constexpr int kScreenWidth = 80;
// A note pad chain is at most 10 lines long; a chain that loops ends there too.
constexpr int kMaxNoteLines = 10;
// Note numbers are four digits; anything larger is damage and ends the chain.
constexpr int kLastNoteRecord = 9999;

std::array<int, kMaxGenerations + 1> level_counters{};

void title_colours() { console::set_colour(settings.title_colour, settings.background_colour); }
void text_colours() { console::set_colour(settings.text_colour, settings.background_colour); }

// n = (80 - length) / 2 to the nearest whole number, halves upwards; none for a text of 80
// characters or more.
std::string centred(const std::string& text) {
  const int room = kScreenWidth + 1 - static_cast<int>(text.size());
  const int blanks = room > 0 ? room / 2 : 0;
  return std::string(static_cast<std::size_t>(blanks), ' ') + text;
}

// "MM-DD-YYYY" shown as "MM-DD-YY".
std::string short_date(const std::string& today) {
  if (today.size() < 8) return today;
  return today.substr(0, 6) + today.substr(today.size() - 2);
}

std::string ruler_row_start(const std::string& row, int generations) {
  const int w = std::clamp(generations, 0, 10) * 8;
  return row.substr(0, static_cast<std::size_t>(std::min(w, kScreenWidth)));
}

// Characters 6 to 9 of a date field: its year.
std::string year_of(const std::string& date) { return date.substr(5, 4); }

bool continues_chain(int note) { return note > 0 && note <= kLastNoteRecord; }

int clamped_generations(int generations) { return std::clamp(generations, 0, kMaxGenerations); }

}  // namespace

bool require_selection() {
  if (person_count == 0) load_person_table();
  if (person_count == 0) {
    report_empty_data_base();
    return false;
  }
  if (settings.selected_person == 0) {
    show_menu_choice();
    show_message("Use ", "SELECT", " option before RUN ... ");
    return false;
  }
  return true;
}

void chart_title_block(const std::string& title) {
  if (settings.printer_reports) {
    printer_page_step();
    send_printer_codes(1);
    send_printer_codes(2);
  }
  title_colours();
  console::set_border(settings.background_colour);
  console::clear_screen();

  write_report_line(std::string(71, '=') + " " + short_date(console::today()));

  const int chosen = settings.selected_person;
  std::string person_text = person(chosen).name;
  if (chosen > 0 && settings.print_ids) person_text += "  (ID=" + std::to_string(chosen) + ")";
  const std::string title_line = centred(title + person_text);
  mark_person_name(chosen, title_line.size() - person_text.size(), person(chosen).name);
  write_report_line(title_line);

  if (settings.print_dates && chosen > 0) {
    const std::string record = read_person_record(chosen);
    write_report_line(centred("(b." + field_text(record, person_field::birth_date) + " d." +
                              field_text(record, person_field::death_date) + ")"));
  }
  write_report_line(std::string(80, '='));
  text_colours();
  write_report_line("");

  if (chart_width > 80 && settings.printer_reports) {
    send_printer_codes(3);
    send_printer_codes(4);
  }
}

void end_printed_chart() {
  if (!settings.printer_reports) return;
  printer_page_step();
  printer_failed();
}

void finish_chart() {
  write_note_pad_block();
  end_printed_chart();
  wait_for_escape();
  text_colours();
  console::set_border(settings.background_colour);
  console::clear_screen();
}

void append_life_years(std::string& text, int person_number) {
  if (!settings.print_dates) return;
  const std::string& record = read_person_record(person_number);
  text += " (" + year_of(field_text(record, person_field::birth_date)) + "-" +
          year_of(field_text(record, person_field::death_date)) + ")";
}

void append_id_suffix(std::string& text, int person_number) {
  if (!settings.print_ids) return;
  text += "  (ID=" + std::to_string(person_number) + ")";
}

void write_note_pad_block() {
  if (!settings.print_notes) return;
  // Nobody chosen has no note pad; record 0 would only be an empty record.
  if (settings.selected_person <= 0) return;
  const std::string record = read_person_record(settings.selected_person);
  if (field_text(record, person_field::note_start) == "0000") return;

  write_report_line("    " + std::string(72, '-'));
  int note = field_value(record, person_field::note_start);
  if (!continues_chain(note)) return;

  for (int line = 0; line < kMaxNoteLines; ++line) {
    const std::string note_record = read_note_record(note);
    write_report_line("    " + field_text(note_record, note_field::text));
    note = field_value(note_record, note_field::next);
    if (!continues_chain(note)) break;
  }

  std::string closing = "    ";
  for (int i = 0; i < 8; ++i) closing += "---- ----";
  write_report_line(closing);
  // Screen only: the printer and the Diskette-File do not get this line, and it takes no pause.
  console::write_line("");
}

void build_ancestor_table(int person_number, int generations) {
  ancestor_table.fill(0);
  ancestor_table[1] = person_number;
  const int g = clamped_generations(generations);
  if (g < 1) return;
  const int parents_of = 1 << (g - 1);
  std::size_t k = 2;
  for (int i = 1; i <= parents_of; ++i) {
    const PersonEntry& p = person(ancestor_table[static_cast<std::size_t>(i)]);
    ancestor_table[k++] = p.father;
    ancestor_table[k++] = p.mother;
  }
}

int next_ancestor_slot(int line, int generations) {
  const int g_count = std::clamp(generations, 1, kMaxGenerations);
  // t: how often 2 divides the line number, at most G - 1. A chart of 11 generations asks
  // this 2 047 times, so it is a count of bits, not a loop of divisions.
  const unsigned n = line > 0 ? static_cast<unsigned>(line) : 0U;
  const int t = n == 0 ? g_count - 1 : std::min(std::countr_zero(n), g_count - 1);
  const int g = g_count - 1 - t;
  const int first = 1 << g;
  int& counter = level_counters[static_cast<std::size_t>(t)];
  // A generation has 2^g slots; more calls than lines would otherwise walk out of it. The
  // counter is never negative and 2^g a power of two, so the mask is the remainder.
  const int slot = first + (counter & (first - 1));
  counter = (counter + 1) & (first - 1);
  return slot;
}

void reset_level_counters() { level_counters.fill(0); }

void write_generation_ruler(const std::string& word, int generations) {
  const std::string great = std::string(24, ' ') + "Great   GG      GGG     GGGG    GGGGG   GGGGGG  GGGGGGG ";
  std::string grand(16, ' ');
  for (int i = 0; i < 8; ++i) grand += "Grand   ";
  std::string generation_word = word;
  generation_word.resize(8, ' ');
  std::string word_row = "Person  ";
  std::string rule_row = "|-------";
  for (int i = 0; i < 9; ++i) {
    word_row += generation_word;
    rule_row += "+-------";
  }

  if (generations > 3) write_report_line(ruler_row_start(great, generations));
  if (generations > 2) write_report_line(ruler_row_start(grand, generations));
  write_report_line(ruler_row_start(word_row, generations));
  write_report_line(ruler_row_start(rule_row, generations));
}

}  // namespace charts
