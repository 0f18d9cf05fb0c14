// The kinroll tool as a script meets it: whole processes, from start to exit, on the 999-person
// data base (make_database --generate 999), standard output to /dev/null. Each is run many
// times; the median is the figure.
#include <benchmark/benchmark.h>
#include <fcntl.h>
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

const fs::path& tool_data_base() {
  static const fs::path folder = [] {
    const fs::path dir = fs::temp_directory_path() / ("kinroll-bench-tool-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string make = std::string(KINROLL_BIN_DIR) + "/make_database";
    const std::string both = make + " --generate 999 '" + dir.string() + "' >/dev/null && " + make + " --options '" +
                             dir.string() + "' >/dev/null";
    if (std::system(both.c_str()) != 0) std::abort();
    std::atexit([] { fs::remove_all(tool_data_base()); });
    return dir;
  }();
  return folder;
}

// One whole run of `kinroll ARGS --data <the 999-person data base>`; its status must be 0.
void run_kinroll(std::vector<std::string> args, benchmark::State& state) {
  args.insert(args.begin(), std::string(KINROLL_BIN_DIR) + "/kinroll");
  args.insert(args.end(), {"--data", tool_data_base().string()});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start kinroll");
      break;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("kinroll failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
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
