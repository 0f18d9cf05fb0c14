// A data base of 999 persons in sequence, three children to a couple and a spouse from
// outside for every child, measured for the person table load and every chart kind, each run
// to its end on the headless console with the Diskette-File open.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "charts/charts/ancestors.h"
#include "charts/charts/descendants.h"
#include "charts/charts/family_group.h"
#include "charts/charts/names_scan.h"
#include "charts/charts/pedigree.h"
#include "charts/charts/relations.h"
#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "charts/output/diskette.h"
#include "charts/shell/settings.h"
#include "console/console.h"
#include "console/headless/headless_backend.h"
#include "console/keys.h"

namespace {

namespace fs = std::filesystem;

std::string padded(int value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return digits;
}

std::string fit(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

struct Person {
  int father = 0;
  int mother = 0;
  int spouse = 0;
  char sex = '1';
};

std::string person_record(int n, const Person& p) {
  return padded(n, 3) + p.sex + padded(p.father, 3) + padded(p.mother, 3) + padded(p.spouse, 3) + "1" + "000" +
         "0000" + "0000" + "0000" + std::string(9, ' ') + "04JUL1776" + "09SEP1840" +
         fit("Person Number " + std::to_string(n), 26) + "0000";
}

// Person 1 and 2 are the first couple; persons are added in number order, so every parent
// number is below its child's.
std::vector<Person> make_family() {
  std::vector<Person> persons(1);  // entry 0 unused
  auto add = [&persons](Person p) {
    persons.push_back(p);
    return static_cast<int>(persons.size()) - 1;
  };
  std::vector<std::pair<int, int>> couples;
  const int first = add({0, 0, 2, '1'});
  couples.emplace_back(first, add({0, 0, first, '2'}));
  for (std::size_t c = 0; c < couples.size(); ++c) {
    const auto [father, mother] = couples[c];
    for (int child = 0; child < 3; ++child) {
      if (persons.size() > static_cast<std::size_t>(charts::kMaxPersons)) return persons;
      const bool son = child != 1;
      const int n = add({father, mother, 0, son ? '1' : '2'});
      if (persons.size() > static_cast<std::size_t>(charts::kMaxPersons)) return persons;
      const int spouse = add({0, 0, n, son ? '2' : '1'});
      persons[static_cast<std::size_t>(n)].spouse = spouse;
      couples.emplace_back(son ? n : spouse, son ? spouse : n);
    }
  }
  return persons;
}

struct Bench {
  console::HeadlessBackend backend;
  fs::path dir;
  int youngest = 0;  // the last person with recorded parents
};

fs::path bench_dir() { return fs::temp_directory_path() / ("kinroll-bench-" + std::to_string(::getpid())); }

void remove_bench_dir() {
  std::error_code ec;
  fs::remove_all(bench_dir(), ec);
}

Bench& bench() {
  static Bench b = [] {
    Bench made;
    made.dir = bench_dir();
    fs::create_directories(made.dir);
    fs::current_path(made.dir);
    std::atexit(remove_bench_dir);
    const std::vector<Person> persons = make_family();
    std::string all;
    for (std::size_t n = 1; n < persons.size(); ++n) {
      all += person_record(static_cast<int>(n), persons[n]);
      if (persons[n].father != 0) made.youngest = static_cast<int>(n);
    }
    std::ofstream(made.dir / "KINROL.DB1", std::ios::binary) << all;
    std::ofstream(made.dir / "KINROL.DB2", std::ios::binary);
    std::ofstream(made.dir / "KINROL.DB4", std::ios::binary);
    ::setenv("KINROLL_TODAY", "02-25-1986", 1);
    return made;
  }();
  return b;
}

// Fresh state with the table loaded, the pause off, dates on and the Diskette-File open.
void start(benchmark::State& state) {
  Bench& b = bench();
  console::install_backend(&b.backend);
  charts::reset_charts_state();
  charts::load_person_table();
  if (charts::person_count != charts::kMaxPersons) state.SkipWithError("the data base did not load whole");
  charts::settings.pause_at_bottom = false;
  charts::settings.print_dates = true;
  charts::settings.diskette_file_open = true;
}

void run_chart(benchmark::State& state, void (*chart)(), int selected, const char* generations) {
  start(state);
  charts::settings.selected_person = selected;
  charts::settings.generations = generations;
  long report_bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh Diskette-File each time, so the file does not grow with the iterations.
    console::open_text(charts::kReportFile, "KINROL.RPT", console::TextMode::output);
    bench().backend.keys.push_back(console::char_key(console::kEsc));
    state.ResumeTiming();
    try {
      chart();
    } catch (const console::ScriptEnded&) {
      state.SkipWithError("the chart waited for more than its closing Esc");
      break;
    } catch (const console::ProgramEnd& end) {
      state.SkipWithError(end.message.c_str());
      break;
    }
    state.PauseTiming();
    report_bytes = console::file_length(charts::kReportFile);
    state.ResumeTiming();
  }
  state.counters["report_bytes"] = static_cast<double>(report_bytes);
  console::shutdown_devices();
}

void BM_LoadPersonTable(benchmark::State& state) {
  start(state);
  for (auto _ : state) {
    charts::reset_person_table();
    charts::load_person_table();
    benchmark::DoNotOptimize(charts::person_count);
  }
  console::shutdown_devices();
}
BENCHMARK(BM_LoadPersonTable);

void BM_PedigreeChart(benchmark::State& state) {
  run_chart(state, charts::run_pedigree_chart, bench().youngest, "8");
}
BENCHMARK(BM_PedigreeChart);

void BM_AncestorsChart(benchmark::State& state) {
  run_chart(state, charts::run_ancestors_chart, bench().youngest, "11");
}
BENCHMARK(BM_AncestorsChart);

void BM_DescendantsChart(benchmark::State& state) { run_chart(state, charts::run_descendants_chart, 1, "99"); }
BENCHMARK(BM_DescendantsChart);

void BM_FamilyGroupSheet(benchmark::State& state) { run_chart(state, charts::run_family_group_sheet, 1, "4"); }
BENCHMARK(BM_FamilyGroupSheet);

// The youngest person and the first ancestor of all: the longest search for a common point.
void BM_RelationsChart(benchmark::State& state) {
  run_chart(
      state,
      +[] {
        charts::settings.second_person = 1;
        charts::run_relations_chart();
      },
      bench().youngest, "4");
}
BENCHMARK(BM_RelationsChart);

// A names scan that every person fits.
void BM_NamesScan(benchmark::State& state) {
  run_chart(
      state,
      +[] {
        charts::settings.name_text = "Person";
        charts::run_names_scan();
      },
      0, "4");
}
BENCHMARK(BM_NamesScan);

// PRINT of a Diskette-File whose one chart has a line of state.range(0) characters, at
// width 3: every pass moves on by one column, so there are as many passes as characters and
// the time shows whether a pass costs the whole file again.
void BM_PrintLongLineAtWidth3(benchmark::State& state) {
  start(state);
  charts::settings.diskette_file_open = false;
  const std::size_t length = static_cast<std::size_t>(state.range(0));
  const std::string rule(80, '=');
  std::ofstream(bench().dir / "PRINT.RPT", std::ios::binary)
      << rule << "\r\nTITLE\r\n" << rule << "\r\n" << std::string(length, 'x') << "\r\n";
  charts::settings.report_file_name = "PRINT.RPT";
  ::setenv("KINROLL_PRINTER", "/dev/null", 1);
  for (auto _ : state) {
    if (charts::print_strips(3) != charts::StripsPrinted::done) {
      state.SkipWithError("the printing failed");
      break;
    }
  }
  state.SetComplexityN(state.range(0));
  ::unsetenv("KINROLL_PRINTER");
  console::shutdown_devices();
}
BENCHMARK(BM_PrintLongLineAtWidth3)->RangeMultiplier(2)->Range(2500, 20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
