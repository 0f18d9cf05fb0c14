// The family web site of a 999-person data base (tools/make_database --generate 999), made by
// the real `kinroll site` from start to end of the process, as a user runs it. The size of
// the site stands beside the time: its files and bytes, the CPU time of the program and its
// page writers, and the processors they may use.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "process_runs.h"

namespace {

namespace fs = std::filesystem;

struct SiteSize {
  std::uintmax_t bytes = 0;
  int files = 0;
};

SiteSize size_of(const fs::path& folder) {
  SiteSize size;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    size.bytes += entry.file_size();
    ++size.files;
  }
  return size;
}

// The processors this benchmark may run on, which the site's page writers take.
int processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

enum class Run {
  fresh,     // into a folder that is not there yet
  replaced,  // over the same site: every page comes out as it was
  changed,   // over a site of another title: every page but the stylesheet and script changes
};

void run_site(benchmark::State& state, Run kind) {
  const bool replacing = kind != Run::fresh;
  const fs::path& data = bench::data_base_of_999();
  if (data.empty()) {
    state.SkipWithError("make_database failed");
    return;
  }
  const fs::path site = bench::scratch("site");
  std::vector<std::string> args = {bench::program("kinroll"), "site", "--data", data.string(), "-o", site.string()};
  if (replacing) args.push_back("--force");
  if (replacing && bench::run(args) != 0) state.SkipWithError("kinroll site failed");
  double cpu = 0;
  bool other_title = false;
  for (auto _ : state) {
    if (!replacing) {
      state.PauseTiming();
      fs::remove_all(site);
      state.ResumeTiming();
    }
    std::vector<std::string> run_args = args;
    if (kind == Run::changed) {
      other_title = !other_title;
      run_args.insert(run_args.end(), {"--title", other_title ? "The other family" : "The family"});
    }
    const double before = bench::children_cpu_seconds();
    if (bench::run(run_args) != 0) {
      state.SkipWithError("kinroll site failed");
      break;
    }
    cpu += bench::children_cpu_seconds() - before;
  }
  // CPU seconds of the whole site (the program and its page writers) a run.
  state.counters["cpu_s"] = cpu / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["processors"] = processors();
  const SiteSize size = size_of(site);
  state.counters["site_MB"] = static_cast<double>(size.bytes) / 1e6;
  state.counters["site_files"] = size.files;
}

// A new site in a folder that is not there yet.
void BM_SiteOf999Persons(benchmark::State& state) { run_site(state, Run::fresh); }
// The same site again with --force, which also removes the old one; its unchanged pages are
// kept.
void BM_SiteOf999PersonsReplaced(benchmark::State& state) { run_site(state, Run::replaced); }
// A site of another title with --force: nearly every page is written anew and the old one freed.
void BM_SiteOf999PersonsReplacedChanged(benchmark::State& state) { run_site(state, Run::changed); }
BENCHMARK(BM_SiteOf999Persons)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SiteOf999PersonsReplaced)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SiteOf999PersonsReplacedChanged)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
