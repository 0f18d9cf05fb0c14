// Runs a built program of this project as a shell would, with its standard output sent to a
// file, a pipe whose reader has gone, a closed descriptor or a full device.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace kinroll_test {

enum class StandardOutput { file, reader_gone, closed, full_device };

struct ProcessResult {
  int status = -1;  // the exit status; 128 + n for a process ended by signal n
  std::string out;  // standard output (empty unless sent to a file)
  std::string err;  // standard error
};

// The path of a program in the build's bin folder ("kinroll", "charts", "demo", "make_database").
std::string built_program(const std::string& name);

// Starts `program` with `args` and returns at once with its process; `in_child` runs in the
// child before the exec (only async-signal-safe calls: it sets up the descriptors).
pid_t start_process(const std::string& program, const std::vector<std::string>& args,
                    const std::function<void()>& in_child);

// Runs `program` with `args` in the current directory, standard input from /dev/null.
ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          StandardOutput output = StandardOutput::file);

// `kinroll ARGS`.
ProcessResult kinroll(const std::vector<std::string>& args, StandardOutput output = StandardOutput::file);

// The lines of a program's output, split at LF.
std::vector<std::string> output_lines(const std::string& out);

}  // namespace kinroll_test
