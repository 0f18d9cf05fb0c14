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

void BM_SiteOf999Persons(benchmark::State& state) {
  const fs::path work = fs::temp_directory_path() / ("kinroll-site-bench-" + std::to_string(::getpid()));
  fs::create_directories(work);
  const std::string data = (work / "data").string(), site = (work / "site").string();
  const std::string make = (kBin / "make_database").string();
  if (std::system((make + " --generate 999 " + data + " >/dev/null && " + make + " --options " + data + " >/dev/null").c_str()) != 0) {
    state.SkipWithError("make_database failed");
    return;
  }
  const std::string command = (kBin / "kinroll").string() + " site --data " + data + " -o " + site + " --force >/dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("kinroll site failed");
      break;
    }
  }
  const SiteSize size = size_of(site);
  state.counters["site_MB"] = static_cast<double>(size.bytes) / 1e6;
  state.counters["site_files"] = size.files;
  fs::remove_all(work);
}
BENCHMARK(BM_SiteOf999Persons)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
