// The person table and every chart on arbitrary data base files. An input is a header of
// six bytes (switches, generations, the two persons, the window steps), then the person,
// place and note pad files, the name typed at SELECT, the name of the 2nd person and the
// printer's code groups, cut at each "#KINROL#".
#include <cstddef>
#include <cstdint>
#include <string>

#include "charts/charts/ancestors.h"
#include "charts/charts/descendants.h"
#include "charts/charts/family_group.h"
#include "charts/charts/names_scan.h"
#include "charts/charts/pedigree.h"
#include "charts/charts/relations.h"
#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "charts/interaction/selection.h"
#include "charts/shell/menu.h"
#include "charts/shell/settings.h"
#include "console/console.h"
#include "fuzz/support/sandbox.h"

namespace {

constexpr std::size_t kHeader = 6;
// Lines of descent that join again double a descendants chart with each generation; nine
// generations keep a chart of a fuzzing input small while reaching every branch.
constexpr double kDescendantsDepth = 9;

enum Switch : unsigned char { ids = 1, dates = 2, notes = 4, waiting = 8, printer = 16, diskette = 32 };

// SELECT as typed: the name, Enter, Down `steps` times, Space. When nobody fits, the
// person is taken by number, as typing the number would.
int select(fuzz::Sandbox& box, const std::string& name, int steps, unsigned char fallback) {
  charts::settings.selected_person = 0;
  charts::settings.name_text.clear();
  box.backend.keys.clear();
  fuzz::append_keys(box.backend, name.substr(0, 26));
  box.backend.keys.push_back(console::char_key(console::kEnter));
  for (int i = 0; i < steps; ++i) box.backend.keys.push_back(console::scan_key(console::kScanDown));
  box.backend.keys.push_back(console::char_key(console::kSpace));
  fuzz::run_program_part(charts::select_person);
  if (charts::settings.selected_person == 0 && charts::person_count > 0)
    charts::settings.selected_person = 1 + fallback % charts::person_count;
  return charts::settings.selected_person;
}

void run_chart(fuzz::Sandbox& box, void (*chart)()) {
  box.backend.keys.clear();
  for (int i = 0; i < 8; ++i) box.backend.keys.push_back(console::char_key(console::kSpace));
  box.backend.keys.push_back(console::char_key(console::kEsc));
  fuzz::run_program_part(chart);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeader) return -1;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto pieces = fuzz::split_input(input.substr(kHeader), "#KINROL#", 6);
  const auto header = [&](std::size_t i) { return static_cast<unsigned char>(input[i]); };

  fuzz::Sandbox& box = fuzz::sandbox();
  box.begin_run();
  box.guard("KINROL.DB1", pieces[0]);
  box.guard("KINROL.DB2", pieces[1]);
  box.guard("KINROL.DB4", pieces[2]);

  charts::Settings& s = charts::settings;
  charts::load_menu_table();
  s.printer_codes = pieces[5].substr(0, 80);
  s.print_ids = header(0) & ids;
  s.print_dates = header(0) & dates;
  s.print_notes = header(0) & notes;
  s.pause_at_bottom = header(0) & waiting;
  if (header(0) & printer) {
    s.printer_reports = true;
    console::printer_width(150);
  }
  if (header(0) & diskette) {
    console::open_text(charts::kReportFile, s.report_file_name, console::TextMode::append);
    s.diskette_file_open = true;
  }
  s.generations = std::string(input.substr(1, 2));
  const int steps = header(5) % 4;

  // The 2nd person first: "2nd" is SELECT lent the second pair.
  const int second = select(box, pieces[4], steps, header(4));
  s.second_name_text = s.name_text;
  select(box, pieces[3], steps, header(3));
  s.second_person = second;

  run_chart(box, charts::run_pedigree_chart);
  run_chart(box, charts::run_ancestors_chart);
  run_chart(box, charts::run_family_group_sheet);
  run_chart(box, charts::run_relations_chart);
  const std::string generations = s.generations;
  if (console::number_of(generations) > kDescendantsDepth) s.generations = "9";
  run_chart(box, charts::run_descendants_chart);
  s.generations = generations;
  s.name_text = pieces[3].substr(0, 26);
  s.scan_mode = true;
  run_chart(box, charts::run_names_scan);
  s.scan_mode = false;

  box.end_run();
  return 0;
}
