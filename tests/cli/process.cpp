// fork and exec with the standard descriptors set up first; the output is read back from files.
#include "tests/cli/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace kinroll_test {
namespace {

// Starts a program in a child process and gathers its exit status and what it wrote, through two
// scratch files in the current directory. run_process opens the files and a pipe, start_process
// forks, and the callback it is given joins descriptors 0, 1 and 2 to them before the exec. The
// parent closes its copies, waits for the child, and only then reads the files back and unlinks
// them. The scratch names are fixed, so runs in one directory must follow one another.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// In the child, before exec: only async-signal-safe calls.
void set_up_output(StandardOutput output, int out_file, int gone_pipe) {
  switch (output) {
    case StandardOutput::file: ::dup2(out_file, 1); break;
    case StandardOutput::reader_gone: ::dup2(gone_pipe, 1); break;
    case StandardOutput::closed: ::close(1); break;
    case StandardOutput::full_device: {
      const int full = ::open("/dev/full", O_WRONLY);
      ::dup2(full, 1);
      break;
    }
  }
}

}  // namespace

std::string built_program(const std::string& name) { return std::string(KINROLL_BIN_DIR) + "/" + name; }

pid_t start_process(const std::string& program, const std::vector<std::string>& args,
                    const std::function<void()>& in_child) {
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  // execv finds the end of the arguments by this null. The array is built before the fork because
  // allocating is not async-signal-safe, and its pointers lead into `words`, which must not change
  // from here on.
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    in_child();
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  return child;
}

ProcessResult run_process(const std::string& program, const std::vector<std::string>& args, StandardOutput output) {
  const std::string out_path = "process-stdout.txt";
  const std::string err_path = "process-stderr.txt";
  const int out_file = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err_file = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int gone[2] = {-1, -1};
  // With the read end closed, a write to gone[1] fails with EPIPE or raises SIGPIPE.
  if (::pipe(gone) == 0) ::close(gone[0]);

  const pid_t child = start_process(program, args, [&] {
    const int null_input = ::open("/dev/null", O_RDONLY);
    ::dup2(null_input, 0);
    ::dup2(err_file, 2);
    set_up_output(output, out_file, gone[1]);
  });
  ::close(out_file);
  ::close(err_file);
  ::close(gone[1]);
  int status = 0;
  ::waitpid(child, &status, 0);

  ProcessResult result;
  // An exit status passes unchanged; a child ended by SIGPIPE, signal 13, gives 128 + 13 = 141.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = slurp(out_path);
  result.err = slurp(err_path);
  ::unlink(out_path.c_str());
  ::unlink(err_path.c_str());
  return result;
}

ProcessResult kinroll(const std::vector<std::string>& args, StandardOutput output) {
  return run_process(built_program("kinroll"), args, output);
}

std::vector<std::string> output_lines(const std::string& out) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < out.size()) {
    const std::size_t end = out.find('\n', from);
    if (end == std::string::npos) {
      // Marks a last line that lacks its LF: "a\nb" gives "a" and "b<no line end>", while "a\n"
      // gives just "a".
      lines.push_back(out.substr(from) + "<no line end>");
      break;
    }
    lines.push_back(out.substr(from, end - from));
    from = end + 1;
  }
  return lines;
}

}  // namespace kinroll_test
