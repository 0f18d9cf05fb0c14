// bench_max_rss RESULT PROGRAM [ARGS...]: runs PROGRAM and writes the most memory it held (kB)
// into the file RESULT; exits with its status. A program started by a large process (vfork,
// posix_spawn) begins with that process's peak as its own, and the bench's process holds the
// files it generated: started from this small one, the figure is the program's.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: bench_max_rss RESULT PROGRAM [ARGS...]\n", stderr);
    return 2;
  }
  pid_t pid = 0;
  if (::posix_spawn(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) return 127;
  int status = 0;
  struct rusage usage {};
  if (::wait4(pid, &status, 0, &usage) != pid) return 127;
  if (std::FILE* out = std::fopen(argv[1], "w")) {
    std::fprintf(out, "%ld\n", usage.ru_maxrss);
    std::fclose(out);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
