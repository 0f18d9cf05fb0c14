// The family group sheet: one couple side by side, then each of their children with the
// child's own marriages. Lines are fixed templates that data are written into by column.
#include "charts/charts/family_group.h"

#include <string>

#include "charts/charts/chart_frame.h"
#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "charts/output/report.h"
#include "charts/shell/settings.h"

namespace charts {
namespace {

// Every template is its fixed text followed by 80 blanks.
std::string from_template(const std::string& fixed) { return fixed + std::string(80, ' '); }

// Writes `text` into the line from 1-based `column`, over only as many characters as it has.
void put(std::string& line, int column, const std::string& text) {
  const std::size_t at = static_cast<std::size_t>(column - 1);
  if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
  line.replace(at, text.size(), text);
}

std::string couple_rule() { return from_template("   " + std::string(75, '-')); }

std::string couple_row(const std::string& label) {
  std::string line = from_template(label);
  put(line, 46, "|");
  return line;
}

// An absent partner reads as all numbers 0 and all dates blank.
std::string record_of(int person_number) {
  if (person_number == 0) return std::string(29, '0') + std::string(53, ' ');
  return read_person_record(person_number);
}

// A person's name written into the line from 1-based `column`, marked as that person's.
void put_name(std::string& line, int column, int person_number) {
  mark_person_name(person_number, static_cast<std::size_t>(column - 1), person(person_number).name);
  put(line, column, person(person_number).name);
}

// The place of a place-number field, read only for a number above 0.
void put_place(std::string& line, int column, const std::string& record, Field place_field) {
  const int k = field_value(record, place_field);
  if (k > 0) put(line, column, read_place(k));
}

// A birth or death row: each partner's date with its place behind it.
void write_life_row(const std::string& label, Field date, Field place, const std::string& him, const std::string& her) {
  std::string row = couple_row(label);
  put(row, 14, field_text(him, date));
  put_place(row, 24, him, place);
  put(row, 48, field_text(her, date));
  put_place(row, 58, her, place);
  write_report_line(row);
}

void write_child(int q, int counter) {
  // The record is kept: reading places uses another file, the marriage rows read on.
  const std::string child = read_person_record(q);

  std::string first = from_template("   1.   n. |");
  put(first, 46, "b.");
  const std::string number = std::to_string(counter);
  // The number ends in column 4; the widest (three digits) fills columns 2 to 4.
  put(first, 5 - static_cast<int>(number.size()), number);
  // A sex not recorded is a blank, not a son.
  const std::string sex = field_text(child, person_field::sex);
  put(first, 7, sex == "1" ? "M" : sex == "2" ? "F" : " ");
  put_name(first, 14, q);
  put_place(first, 59, child, person_field::birth_place);
  put(first, 49, field_text(child, person_field::birth_date));
  write_report_line(first);

  std::string second = from_template("           |");
  put(second, 46, "d.");
  put_place(second, 59, child, person_field::death_place);
  put(second, 49, field_text(child, person_field::death_date));
  write_report_line(second);

  // One marriage row for the principal record and each additional record behind it.
  std::string record = child;
  for (int m = q;;) {
    std::string row = from_template("           | m.");
    put_name(row, 17, person(m).spouse);
    put_place(row, 59, record, person_field::marriage_place);
    put(row, 49, field_text(record, person_field::marriage_date));
    write_report_line(row);
    if (++m > person_count) break;
    record = read_person_record(m);
    if (!is_additional_marriage(record)) break;
  }

  std::string rule = couple_rule();
  put(rule, 12, "+");
  write_report_line(rule);
}

}  // namespace

void run_family_group_sheet() {
  if (!require_selection()) return;
  chart_width = 80;
  chart_title_block("FAMILY GROUP SHEET for ");

  int husband = settings.selected_person;
  int wife = person(husband).spouse;
  if (field_text(read_person_record(husband), person_field::sex) == "2") std::swap(husband, wife);
  const std::string him = record_of(husband);
  const std::string her = record_of(wife);

  std::string rule = couple_rule();
  put(rule, 14, "Husband");
  put(rule, 48, "Wife");
  write_report_line(rule);

  std::string row = couple_row("     Name: |");
  put_name(row, 14, husband);
  put_name(row, 48, wife);
  write_report_line(row);

  write_life_row("        b. |", person_field::birth_date, person_field::birth_place, him, her);
  write_life_row("        d. |", person_field::death_date, person_field::death_place, him, her);

  row = couple_row("        m. |");
  put(row, 14, field_text(him, person_field::marriage_date));
  put_place(row, 24, him, person_field::marriage_place);
  write_report_line(row);

  row = couple_row("   Father: |");
  put_name(row, 14, person(husband).father);
  put_name(row, 48, person(wife).father);
  write_report_line(row);

  row = couple_row("   Mother: |");
  put_name(row, 14, person(husband).mother);
  put_name(row, 48, person(wife).mother);
  write_report_line(row);

  write_report_line("");
  rule = couple_rule();
  put(rule, 14, "Children");
  write_report_line(rule);

  int counter = 0;
  for (int q = 1; q <= person_count; ++q) {
    if (person(q).father != husband || person(q).mother != wife) continue;
    if (is_additional_marriage(read_person_record(q))) continue;
    write_child(q, ++counter);
  }
  finish_chart();
}

}  // namespace charts
