// The processes that write a site's pages side by side, and what they report up their pipes.
#include "site/side_by_side.h"

#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"

namespace site {
namespace {

// One process's share: every `step`-th item from `first`. What it has to say goes up the
// pipe: "BYTES FILES" when all are written, else "!" and the message.
[[noreturn]] void worker(SiteFolder& folder, std::size_t count, const std::function<void(std::size_t)>& make,
                         std::size_t first, std::size_t step, int pipe) {
  const std::uintmax_t bytes_before = folder.bytes();
  const int files_before = folder.files();
  std::string report;
  try {
    for (std::size_t i = first; i < count; i += step) make(i);
    report = std::to_string(folder.bytes() - bytes_before) + " " + std::to_string(folder.files() - files_before);
  } catch (const console::ProgramEnd& end) {
    report = "!" + end.message;
  } catch (const std::exception& e) {
    report = std::string("!") + e.what();
  }
  for (std::size_t done = 0; done < report.size();) {
    const ssize_t n = ::write(pipe, report.data() + done, report.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // Nothing of the parent's (its buffers, its temporary folder) is the worker's to end.
  ::_exit(report[0] == '!' ? 1 : 0);
}

struct Worker {
  pid_t pid;
  int pipe;
};

}  // namespace

std::size_t usable_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
}

void write_side_by_side(SiteFolder& folder, std::size_t count, const std::function<void(std::size_t)>& make) {
  const std::size_t wanted = std::min(usable_processors(), count);
  std::vector<Worker> workers;
  std::fflush(nullptr);
  const pid_t parent = ::getpid();
  for (std::size_t w = 0; w < wanted && wanted > 1; ++w) {
    int fds[2];
    if (::pipe(fds) != 0) break;
    const pid_t pid = ::fork();
    if (pid == 0) {
      // A writer ends with the process that started it, however that ends (SIGKILL too).
      if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(1);
      ::close(fds[0]);
      worker(folder, count, make, w, wanted, fds[1]);
    }
    ::close(fds[1]);
    if (pid < 0) {
      ::close(fds[0]);
      break;
    }
    workers.push_back(Worker{pid, fds[0]});
  }
  // The shares of the workers that could not be started are done here.
  for (std::size_t w = workers.size(); w < wanted; ++w)
    for (std::size_t i = w; i < count; i += wanted) make(i);

  std::optional<std::string> failure;
  bool told_to_end = false;
  for (const Worker& w : workers) {
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(w.pipe, buffer, sizeof buffer)) != 0;) {
      if (n < 0 && errno == EINTR) {
        // An end signal for this process alone (kill PID) ends the workers too.
        if (SiteFolder::end_signal() != 0 && !told_to_end) {
          for (const Worker& other : workers) ::kill(other.pid, SIGTERM);
          told_to_end = true;
        }
        continue;
      }
      if (n < 0) break;
      report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(w.pipe);
    int status = 0;
    while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::uintmax_t bytes = 0;
    int files = 0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::sscanf(report.c_str(), "%ju %d", &bytes, &files) == 2) {
      folder.count(bytes, files);
    } else if (!failure) {
      failure = report.size() > 1 && report[0] == '!' ? report.substr(1)
                : WIFSIGNALED(status) ? "a writer of the pages was ended by signal " + std::to_string(WTERMSIG(status))
                                      : std::string("a writer of the pages was ended");
    }
  }
  SiteFolder::stop_if_ended();
  if (failure) throw console::ProgramEnd{1, *failure, ""};
}

}  // namespace site
