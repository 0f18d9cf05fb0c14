// The GEDCOM export and import of the 999-person synthetic data base (make_database
// --generate 999), each as a whole kinroll process, started and waited for, as a script runs it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path gedcom_dir() { return fs::temp_directory_path() / ("kinroll-gedcom-bench-" + std::to_string(::getpid())); }

void remove_gedcom_dir() {
  std::error_code ec;
  fs::remove_all(gedcom_dir(), ec);
}

// Runs the program with its output to /dev/null; its exit status, or -1.
int run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

const std::string kinroll = std::string(KINROLL_BIN_DIR) + "/kinroll";

// The data base and its GEDCOM, made once.
const fs::path& prepared() {
  static const fs::path dir = [] {
    const fs::path d = gedcom_dir();
    fs::create_directories(d / "data");
    std::atexit(remove_gedcom_dir);
    const std::string tool = std::string(KINROLL_BIN_DIR) + "/make_database";
    run({tool, "--generate", "999", (d / "data").string()});
    run({tool, "--options", (d / "data").string()});
    run({kinroll, "export-gedcom", "--data", (d / "data").string(), "-o", (d / "family.ged").string()});
    return d;
  }();
  return dir;
}

void BM_ExportGedcomProcess(benchmark::State& state) {
  const fs::path& d = prepared();
  const std::vector<std::string> args{kinroll, "export-gedcom", "--data", (d / "data").string(), "-o",
                                      (d / "out.ged").string()};
  for (auto _ : state)
    if (run(args) != 0) state.SkipWithError("kinroll export-gedcom failed");
  state.counters["gedcom_bytes"] = static_cast<double>(fs::file_size(d / "out.ged"));
}
BENCHMARK(BM_ExportGedcomProcess)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ImportGedcomProcess(benchmark::State& state) {
  const fs::path& d = prepared();
  const std::vector<std::string> args{kinroll, "import-gedcom", (d / "family.ged").string(), "--into",
                                      (d / "imported").string(), "--force"};
  for (auto _ : state)
    if (run(args) != 0) state.SkipWithError("kinroll import-gedcom failed");
  state.counters["records"] = static_cast<double>(fs::file_size(d / "imported" / "KINROL.DB1") / 86);
}
BENCHMARK(BM_ImportGedcomProcess)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
