// The person table, the data base check and every chart on arbitrary data base files. An
// input is a header of six bytes (switches, generations, the two persons, the window steps),
// then the person, place and note pad files, the name typed at SELECT, the name of the 2nd
// person and the printer's code groups, cut at each "#KINROL#". One switch chooses between
// the charts as the menus run them (SELECT typed, pauses answered by keys) and the charts as
// the kinroll tool makes them, unattended.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>

#include "charts/charts/ancestors.h"
#include "charts/charts/chart_run.h"
#include "charts/charts/descendants.h"
#include "charts/charts/family_group.h"
#include "charts/charts/names_scan.h"
#include "charts/charts/pedigree.h"
#include "charts/charts/relations.h"
#include "charts/database/data_base_check.h"
#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "charts/interaction/selection.h"
#include "charts/shell/menu.h"
#include "charts/shell/settings.h"
#include "console/console.h"
#include "fuzz/support/sample.h"
#include "fuzz/support/sandbox.h"

namespace {

constexpr std::size_t kHeader = 6;
// Lines of descent that join again double a descendants chart with each generation, up to
// the cut at 100 000 lines, seconds a run under the sanitizers; nine generations keep the
// chart of a fuzzing input small while reaching every branch of the walk.
constexpr double kDescendantsDepth = 9;

enum Switch : unsigned char { ids = 1, dates = 2, notes = 4, waiting = 8, printer = 16, diskette = 32, unattended = 64 };

struct Input {
  unsigned char switches;
  std::string generations;
  unsigned char first, second, steps;
  std::string first_name, second_name, printer_codes;
};

std::string descendants_generations(const std::string& generations) {
  return console::number_of(generations) > kDescendantsDepth ? "9" : generations;
}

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

void interactive_charts(fuzz::Sandbox& box, const Input& in) {
  charts::Settings& s = charts::settings;
  charts::load_menu_table();
  s.printer_codes = in.printer_codes;
  s.print_ids = in.switches & ids;
  s.print_dates = in.switches & dates;
  s.print_notes = in.switches & notes;
  s.pause_at_bottom = in.switches & waiting;
  if (in.switches & printer) {
    s.printer_reports = true;
    console::printer_width(150);
  }
  if (in.switches & diskette) {
    console::open_text(charts::kReportFile, s.report_file_name, console::TextMode::append);
    s.diskette_file_open = true;
  }
  s.generations = in.generations;

  // The 2nd person first: "2nd" is SELECT lent the second pair.
  const int second = select(box, in.second_name, in.steps, in.second);
  s.second_name_text = s.name_text;
  select(box, in.first_name, in.steps, in.first);
  s.second_person = second;

  run_chart(box, charts::run_pedigree_chart);
  run_chart(box, charts::run_ancestors_chart);
  run_chart(box, charts::run_family_group_sheet);
  run_chart(box, charts::run_relations_chart);
  s.generations = descendants_generations(in.generations);
  run_chart(box, charts::run_descendants_chart);
  s.generations = in.generations;
  s.name_text = in.first_name.substr(0, 26);
  s.scan_mode = true;
  run_chart(box, charts::run_names_scan);
}

void unattended_charts(const fuzz::Sandbox& box, const Input& in) {
  const charts::DataBaseLoad load = charts::open_data_base_folder(box.folder().string());
  const int persons = std::max(load.persons, 1);
  for (const auto kind : {charts::ChartKind::pedigree, charts::ChartKind::ancestors, charts::ChartKind::descendants,
                          charts::ChartKind::family, charts::ChartKind::relations, charts::ChartKind::scan}) {
    charts::ChartRequest request;
    request.kind = kind;
    // Numbers past the table are asked for too: they must count as nobody selected.
    request.person = in.first % (persons + 2);
    request.second_person = in.second % (persons + 2);
    request.scan_text = in.first_name;
    request.generations = kind == charts::ChartKind::descendants ? descendants_generations(in.generations) : in.generations;
    request.dates = in.switches & dates;
    request.ids = in.switches & ids;
    request.notes = in.switches & notes;
    request.printer = in.switches & printer;
    fuzz::run_program_part([&] { charts::chart_lines(request); });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeader) return -1;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto pieces = fuzz::split_input(input.substr(kHeader), "#KINROL#", 6);
  const auto header = [&](std::size_t i) { return static_cast<unsigned char>(input[i]); };
  const Input in{header(0), std::string(input.substr(1, 2)), header(3), header(4), static_cast<unsigned char>(header(5) % 4),
                 pieces[3],  pieces[4],                       pieces[5].substr(0, 80)};

  fuzz::Sandbox& box = fuzz::sandbox();
  box.begin_run();
  box.guard("KINROL.DB1", pieces[0]);
  box.guard("KINROL.DB2", pieces[1]);
  box.guard("KINROL.DB4", pieces[2]);
  box.guard("KINROL.OPT", fuzz::options_file(in.printer_codes));

  charts::check_data_base(".");
  if (in.switches & unattended) {
    unattended_charts(box, in);
  } else {
    interactive_charts(box, in);
  }

  box.end_run();
  return 0;
}
