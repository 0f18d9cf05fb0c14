/*
 * Runs programs as child processes for the benchmarks and keeps the scratch folder for their
 * files. Each run waits for its child to end, which lets the processor time of the children be
 * taken as a difference between two readings. The data base is generated through the same runs on
 * first request, which also creates the folder and has it removed at exit.
 */
#include "process_runs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace bench {

namespace fs = std::filesystem;

std::string program(const std::string& name) {
  // Another build's programs, for its figures beside these in one run on one machine.
  const char* other = std::getenv("KINROLL_BENCH_BIN");
  return std::string(other != nullptr && *other != '\0' ? other : KINROLL_BIN_DIR) + "/" + name;
}

int run(std::vector<std::string> args, bool quiet_errors, long* max_rss_kb) {
  const fs::path result = fs::temp_directory_path() / ("kinroll-bench-rss-" + std::to_string(::getpid()));
  // The measuring program goes in front, as {measurer, result, program, arguments}, and passes on
  // the program's status. This has to come before the pointers are taken below, as inserting moves
  // the strings.
  if (max_rss_kb) args.insert(args.begin(), {KINROLL_BENCH_MAX_RSS, result.string()});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (quiet_errors) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  struct rusage usage {};
  // A signal gives -1 here, but through the measuring program it arrives as an exit status of 128
  // plus its number, 137 for signal 9.
  if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1;
  if (max_rss_kb) {
    *max_rss_kb = 0;
    if (std::FILE* in = std::fopen(result.c_str(), "r")) {
      if (std::fscanf(in, "%ld", max_rss_kb) != 1) *max_rss_kb = 0;
      std::fclose(in);
    }
    std::error_code ignored;
    fs::remove(result, ignored);
  }
  return WEXITSTATUS(status);
}

double children_cpu_seconds() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

namespace {

fs::path work_folder() { return fs::temp_directory_path() / ("kinroll-process-bench-" + std::to_string(::getpid())); }

void remove_work_folder() {
  std::error_code ignored;
  fs::remove_all(work_folder(), ignored);
}

}  // namespace

fs::path scratch(const std::string& name) { return work_folder() / name; }

const fs::path& data_base_of_999() {
  static const fs::path folder = [] {
    const fs::path dir = scratch("data");
    fs::create_directories(dir);
    // Registered before the generator runs, so that a half-made data base is removed too.
    std::atexit(remove_work_folder);
    // This build's generator, so that another build's programs chart the same persons.
    const std::string make = std::string(KINROLL_BIN_DIR) + "/make_database";
    // The empty path of a failure is kept as well: later calls do not try again.
    if (run({make, "--generate", "999", dir.string()}) != 0 || run({make, "--options", dir.string()}) != 0) return fs::path();
    return dir;
  }();
  return folder;
}

}  // namespace bench
