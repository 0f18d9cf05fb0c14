// Drawn charts measured as a user meets them: the whole `kinroll chart` process, from start
// to the file written, for the pedigree of 8 generations and the descendants of the whole
// 999-person data base (make_database --generate 999), to SVG and to PDF. Each is run many
// times and its median is reported.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path& drawing_data_base() {
  static const fs::path folder = [] {
    const fs::path dir = fs::temp_directory_path() / ("kinroll-bench-drawing-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string make = std::string(KINROLL_BIN_DIR) + "/make_database --generate 999 '" + dir.string() + "' >/dev/null";
    if (std::system(make.c_str()) != 0) std::abort();
    fs::copy_file(fs::path(KINROLL_SAMPLE_DIR) / "KINROL.OPT", dir / "KINROL.OPT", fs::copy_options::overwrite_existing);
    std::atexit([] { fs::remove_all(drawing_data_base()); });
    return dir;
  }();
  return folder;
}

// One whole run of the kinroll program.
void run_kinroll(std::vector<std::string> args, benchmark::State& state) {
  args.insert(args.begin(), std::string(KINROLL_BIN_DIR) + "/kinroll");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    state.SkipWithError("cannot start kinroll");
    return;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("kinroll failed");
}

void BM_DrawnChart(benchmark::State& state, const std::string& chart, const std::string& format) {
  const fs::path& data = drawing_data_base();
  const std::string out = (data / ("chart." + format)).string();
  std::vector<std::string> args = {"chart"};
  if (chart == "pedigree") {
    args.insert(args.end(), {"pedigree", "999", "-g", "8", "--dates"});
  } else {
    args.insert(args.end(), {"descendants", "1", "-g", "99"});
  }
  args.insert(args.end(), {"--data", data.string(), "--format", format, "-o", out});
  for (auto _ : state) run_kinroll(args, state);
  state.counters["bytes"] = static_cast<double>(fs::file_size(out));
}

void median_of_runs(benchmark::internal::Benchmark* b) {
  b->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(11)->ReportAggregatesOnly(true);
}

BENCHMARK_CAPTURE(BM_DrawnChart, pedigree_8_svg, "pedigree", "svg")->Apply(median_of_runs);
BENCHMARK_CAPTURE(BM_DrawnChart, pedigree_8_pdf, "pedigree", "pdf")->Apply(median_of_runs);
BENCHMARK_CAPTURE(BM_DrawnChart, descendants_999_svg, "descendants", "svg")->Apply(median_of_runs);
BENCHMARK_CAPTURE(BM_DrawnChart, descendants_999_pdf, "descendants", "pdf")->Apply(median_of_runs);

}  // namespace
