// The kinroll tool as a script meets it: whole processes, from start to exit, on the 999-person
// data base (make_database --generate 999), standard output to /dev/null: every kind of text
// chart (each should take under 5 ms), the person list and the check. Each is run many times;
// the median is the figure, the processor time of the runs (cpu_ms) beside it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "process_runs.h"

namespace {

// One whole run of `kinroll ARGS --data <the 999-person data base>`; its status must be 0.
void run_kinroll(std::vector<std::string> args, benchmark::State& state) {
  const std::filesystem::path& data = bench::data_base_of_999();
  if (data.empty()) {
    state.SkipWithError("make_database failed");
    return;
  }
  args.insert(args.begin(), bench::program("kinroll"));
  args.insert(args.end(), {"--data", data.string()});
  const double cpu_before = bench::children_cpu_seconds();
  for (auto _ : state) {
    if (bench::run(args) != 0) {
      state.SkipWithError("kinroll failed");
      return;
    }
  }
  state.counters["cpu_ms"] = (bench::children_cpu_seconds() - cpu_before) * 1000 / static_cast<double>(state.iterations());
}

void BM_KinrollChart(benchmark::State& state, const std::vector<std::string>& chart) {
  std::vector<std::string> args = {"chart"};
  args.insert(args.end(), chart.begin(), chart.end());
  run_kinroll(args, state);
}

void BM_KinrollChartDescendantsOfTheWholeTree(benchmark::State& state) {
  run_kinroll({"chart", "descendants", "1", "-g", "99"}, state);
}
void BM_KinrollPersons(benchmark::State& state) { run_kinroll({"persons"}, state); }
void BM_KinrollCheck(benchmark::State& state) { run_kinroll({"check"}, state); }

using Args = std::vector<std::string>;

// Microseconds are the unit of a process start; repetitions give the median.
#define KINROLL_PROCESS_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true)

KINROLL_PROCESS_BENCHMARK(BM_KinrollChartDescendantsOfTheWholeTree);
// Each kind of chart at its most: all its generations, with dates where it shows them.
#define KINROLL_CHART_BENCHMARK(name, ...)                                                                   \
  BENCHMARK_CAPTURE(BM_KinrollChart, name, Args{__VA_ARGS__})                                                 \
      ->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true)
KINROLL_CHART_BENCHMARK(pedigree_8, "pedigree", "999", "-g", "8", "--dates");
KINROLL_CHART_BENCHMARK(ancestors_11, "ancestors", "990", "-g", "11", "--dates");
KINROLL_CHART_BENCHMARK(descendants_99_dates, "descendants", "1", "-g", "99", "--dates", "--notes");
KINROLL_CHART_BENCHMARK(family, "family", "40");
KINROLL_CHART_BENCHMARK(relations, "relations", "999", "--second", "1");
KINROLL_CHART_BENCHMARK(scan, "scan", "a", "--dates");
KINROLL_PROCESS_BENCHMARK(BM_KinrollPersons);
KINROLL_PROCESS_BENCHMARK(BM_KinrollCheck);

}  // namespace
