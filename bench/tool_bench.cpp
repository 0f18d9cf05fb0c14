// The kinroll tool as a script meets it: whole processes, from start to exit, on the 999-person
// data base (make_database --generate 999), standard output to /dev/null. Each is run many
// times; the median is the figure.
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
  for (auto _ : state) {
    if (bench::run(args) != 0) {
      state.SkipWithError("kinroll failed");
      break;
    }
  }
}

void BM_KinrollChartDescendantsOfTheWholeTree(benchmark::State& state) {
  run_kinroll({"chart", "descendants", "1", "-g", "99"}, state);
}
void BM_KinrollPersons(benchmark::State& state) { run_kinroll({"persons"}, state); }
void BM_KinrollCheck(benchmark::State& state) { run_kinroll({"check"}, state); }

// Microseconds are the unit of a process start; repetitions give the median.
#define KINROLL_PROCESS_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true)

KINROLL_PROCESS_BENCHMARK(BM_KinrollChartDescendantsOfTheWholeTree);
KINROLL_PROCESS_BENCHMARK(BM_KinrollPersons);
KINROLL_PROCESS_BENCHMARK(BM_KinrollCheck);

}  // namespace
