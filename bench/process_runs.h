// What the whole-process benchmarks share: the built programs, one run of one of them, and
// the generated 999-person data base they all run on.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// A program of the build, by its file name; of the build folder KINROLL_BENCH_BIN names when
// it is set, to measure another build in the same run.
std::string program(const std::string& name);

// Runs `args` (the program first) with standard output, and standard error when
// `quiet_errors`, to /dev/null; its exit status, or -1 when it did not start or exit.
// `max_rss_kb`, when given, gets the most memory the process held (kB), measured from a small
// process of its own (bench_max_rss), as a child of this one would begin with its peak.
int run(std::vector<std::string> args, bool quiet_errors = false, long* max_rss_kb = nullptr);

// The CPU time (user and system) of every process this one has waited for, in seconds.
double children_cpu_seconds();

// The data base of make_database --generate 999 with its options file, made once for every
// benchmark of the run and removed at exit; empty when it could not be made.
const std::filesystem::path& data_base_of_999();

// A path beside the data base for what a benchmark writes, removed with it.
std::filesystem::path scratch(const std::string& name);

}  // namespace bench
