// The family web site of a 999-person data base (tools/make_database --generate 999), made by
// the real `kinroll site` from start to end of the process, as a user runs it. The size of
// the site stands beside the time: its files and bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kBin = KINROLL_BIN_DIR;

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

// The 999-person data base, made once for both benchmarks.
struct Work {
  fs::path folder = fs::temp_directory_path() / ("kinroll-site-bench-" + std::to_string(::getpid()));
  std::string data = (folder / "data").string();
  std::string site = (folder / "site").string();
  bool made = false;
  Work() {
    fs::create_directories(folder);
    const std::string make = (kBin / "make_database").string();
    made = std::system((make + " --generate 999 " + data + " >/dev/null && " + make + " --options " + data + " >/dev/null").c_str()) == 0;
  }
  ~Work() { fs::remove_all(folder); }
};

Work& work() {
  static Work w;
  return w;
}

void run_site(benchmark::State& state, bool replacing) {
  Work& w = work();
  if (!w.made) {
    state.SkipWithError("make_database failed");
    return;
  }
  const std::string command = (kBin / "kinroll").string() + " site --data " + w.data + " -o " + w.site +
                              (replacing ? " --force" : "") + " >/dev/null";
  if (replacing && std::system(command.c_str()) != 0) state.SkipWithError("kinroll site failed");
  for (auto _ : state) {
    if (!replacing) {
      state.PauseTiming();
      fs::remove_all(w.site);
      state.ResumeTiming();
    }
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("kinroll site failed");
      break;
    }
  }
  const SiteSize size = size_of(w.site);
  state.counters["site_MB"] = static_cast<double>(size.bytes) / 1e6;
  state.counters["site_files"] = size.files;
}

// A new site in a folder that is not there yet.
void BM_SiteOf999Persons(benchmark::State& state) { run_site(state, false); }
// The same site again with --force, which also removes the old one.
void BM_SiteOf999PersonsReplaced(benchmark::State& state) { run_site(state, true); }
BENCHMARK(BM_SiteOf999Persons)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SiteOf999PersonsReplaced)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
