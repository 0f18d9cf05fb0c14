// The processes that make a site's pages side by side, and what they send up their pipes.
// The pages come up the pipes and this process writes them: files made in one folder by many
// processes at once wait on the folder's lock in the kernel, which costs more than the pages.
#include "site/side_by_side.h"

#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace site {
namespace {

// What goes up a pipe: "F" PATH "\n" SIZE "\n" BYTES for each file, then "E" when all are
// made, or "!" and the message of the failure.
bool send_all(int pipe, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(pipe, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// One process's share: every `step`-th item from `first`.
[[noreturn]] void worker(SiteFolder& folder, std::size_t count, const std::function<void(std::size_t)>& make,
                         std::size_t first, std::size_t step, int pipe) {
  std::string out;
  folder.relay([&out, pipe](std::string_view relative, std::string_view bytes) {
    out += 'F';
    out += relative;
    out += '\n';
    out += std::to_string(bytes.size());
    out += '\n';
    out += bytes;
    if (out.size() >= 1 << 16) {
      if (!send_all(pipe, out)) throw console::ProgramEnd{1, "the pages' writer lost its way to the program", ""};
      out.clear();
    }
  });
  try {
    for (std::size_t i = first; i < count; i += step) make(i);
    out += "E";
  } catch (const console::ProgramEnd& end) {
    out += "!" + end.message;
  } catch (const std::exception& e) {
    out += std::string("!") + e.what();
  }
  const bool sent = send_all(pipe, out);
  // Nothing of the parent's (its buffers, its temporary folder) is the worker's to end.
  ::_exit(sent && out.back() == 'E' ? 0 : 1);
}

struct Worker {
  pid_t pid = 0;
  int pipe = -1;
  std::string received;  // what came up the pipe and is not written yet
  bool ended = false;    // "E" came
  std::optional<std::string> failure;
};

// Writes the whole files `w` has sent so far, straight from what came up the pipe.
void write_received(SiteFolder& folder, Worker& w) {
  const std::string_view received = w.received;
  std::size_t at = 0;
  while (at < received.size()) {
    const char kind = received[at];
    if (kind == 'E') {
      w.ended = true;
      at = received.size();
      break;
    }
    if (kind == '!') {
      w.failure = std::string(received.substr(at + 1));
      at = received.size();
      break;
    }
    const std::size_t path_end = received.find('\n', at);
    if (path_end == std::string_view::npos) break;
    const std::size_t size_end = received.find('\n', path_end + 1);
    if (size_end == std::string_view::npos) break;
    std::size_t size = 0;
    const char* digits = received.data() + path_end + 1;
    if (std::from_chars(digits, received.data() + size_end, size).ptr != received.data() + size_end)
      throw console::ProgramEnd{1, "the pages' writer sent what the program cannot read", ""};
    if (received.size() - (size_end + 1) < size) break;
    folder.write(received.substr(at + 1, path_end - at - 1), received.substr(size_end + 1, size));
    at = size_end + 1 + size;
  }
  // A failure's message may come in pieces: it is taken whole once the pipe closes.
  if (w.failure) return;
  w.received.erase(0, at);
}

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
      for (const Worker& other : workers) ::close(other.pipe);
      worker(folder, count, make, w, wanted, fds[1]);
    }
    ::close(fds[1]);
    if (pid < 0) {
      ::close(fds[0]);
      break;
    }
    Worker started;
    started.pid = pid;
    started.pipe = fds[0];
    workers.push_back(std::move(started));
  }
  // The shares of the workers that could not be started are done here.
  const std::size_t shares = std::max<std::size_t>(wanted, 1);
  for (std::size_t w = workers.size(); w < shares; ++w)
    for (std::size_t i = w; i < count; i += shares) make(i);

  std::optional<std::string> failure;
  bool told_to_end = false;
  const auto end_workers = [&] {
    if (told_to_end) return;
    for (const Worker& other : workers) ::kill(other.pid, SIGTERM);
    told_to_end = true;
  };
  std::vector<pollfd> polled;
  for (std::size_t open = workers.size(); open > 0;) {
    polled.clear();
    for (const Worker& w : workers)
      if (w.pipe >= 0) polled.push_back(pollfd{w.pipe, POLLIN, 0});
    if (::poll(polled.data(), polled.size(), -1) < 0) {
      // An end signal for this process alone (kill PID) ends the workers too.
      if (errno == EINTR && SiteFolder::end_signal() != 0) end_workers();
      if (errno != EINTR) break;
      continue;
    }
    for (Worker& w : workers) {
      if (w.pipe < 0) continue;
      const auto p = std::find_if(polled.begin(), polled.end(), [&w](const pollfd& f) { return f.fd == w.pipe; });
      if (p == polled.end() || p->revents == 0) continue;
      char buffer[1 << 16];
      const ssize_t n = ::read(w.pipe, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        w.received.append(buffer, static_cast<std::size_t>(n));
        try {
          if (!failure && !told_to_end) write_received(folder, w);
        } catch (const console::ProgramEnd& end) {
          failure = end.message;
          end_workers();
        }
        continue;
      }
      ::close(w.pipe);
      w.pipe = -1;
      --open;
      if (!w.received.empty() && w.received[0] == '!') w.failure = w.received.substr(1);
    }
  }
  for (Worker& w : workers) {
    int status = 0;
    while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (failure || (w.ended && WIFEXITED(status) && WEXITSTATUS(status) == 0)) continue;
    failure = w.failure ? *w.failure
              : WIFSIGNALED(status) ? "a writer of the pages was ended by signal " + std::to_string(WTERMSIG(status))
                                    : std::string("a writer of the pages was ended");
  }
  SiteFolder::stop_if_ended();
  if (failure) throw console::ProgramEnd{1, *failure, ""};
}

}  // namespace site
