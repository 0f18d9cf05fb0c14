// The printer device. Bytes pass unchanged; only the emulated line width adds line ends.
// A printer that fails is closed and its reason kept for the session to say on row 25. A
// printer command runs in a process group of its own, its complaints kept out of the
// program's screen and said when the program has ended.
#include "console/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/files.h"

namespace console {
namespace {

constexpr const char* kDefaultPrinterFile = "LPT1.PRN";

struct PrinterState {
  int fd = -1;
  pid_t command = -1;  // the printer command, leader of its own process group
  std::string destination;
  std::string error_file;  // where a piped command's error output goes
  int width = 80;
  int column = 0;
  void (*sigpipe_before)(int) = SIG_DFL;
  std::string failure;  // why the printer failed, until taken
};

PrinterState& printer() {
  static PrinterState state;
  return state;
}

std::string& notice() {
  static std::string text;
  return text;
}

std::vector<std::string>& kept_off() {
  static std::vector<std::string> names;
  return names;
}

// The first line the printer command wrote to its error output, if any.
std::string command_complaint(const PrinterState& p) {
  if (p.error_file.empty()) return {};
  std::ifstream in(p.error_file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

std::string command_end_text(int status) {
  if (status == -1) return "the printer command could not be waited for";
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    return "the printer command ended with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "the printer command was ended by signal " + std::to_string(WTERMSIG(status));
  return {};
}

// The file of the data base the path would write into, empty for none.
std::string kept_off_file(const std::string& path) {
  for (const std::string& name : kept_off())
    if (same_file(path, host_path(name))) return name;
  return {};
}

// Waits for the printer command; with `seconds_allowed` of 0 or more it is ended (its
// whole process group) when it has not ended by then. Returns its wait status, -1 when it
// could not be waited for; `*ended` tells whether it had to be ended.
int wait_for_command(pid_t pid, double seconds_allowed, bool* ended) {
  using clock = std::chrono::steady_clock;
  int status = 0;
  const auto reaped = [&](int options) {
    for (;;) {
      const pid_t r = ::waitpid(pid, &status, options);
      if (r == pid) return true;
      if (r < 0 && errno == EINTR) {
        // An end signal cuts an unbounded wait short: the program's end waits only so long.
        if (seconds_allowed < 0) end_if_signalled();
        continue;
      }
      if (r < 0) {
        status = -1;
        return true;
      }
      return false;
    }
  };
  if (seconds_allowed < 0) {
    reaped(0);
    return status;
  }
  const auto reaped_within = [&](clock::duration time) {
    const auto until = clock::now() + time;
    while (clock::now() < until) {
      if (reaped(WNOHANG)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  };
  if (reaped_within(std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds_allowed))))
    return status;
  *ended = true;
  ::kill(-pid, SIGTERM);
  if (reaped_within(std::chrono::seconds(1))) return status;
  ::kill(-pid, SIGKILL);
  reaped(0);
  return status;
}

// What became of a printer command when its stream was closed.
struct CommandEnd {
  std::string status_text;  // how it ended, when that was not well
  std::string complaint;    // the first line of its error output
  bool had_to_be_ended = false;
};

// Closes the stream, waits for a command (see wait_for_command) and forgets the stream.
CommandEnd end_stream(PrinterState& p, double seconds_allowed) {
  CommandEnd end;
  if (p.fd >= 0) ::close(p.fd);
  p.fd = -1;
  if (p.command > 0) {
    const int status = wait_for_command(p.command, seconds_allowed, &end.had_to_be_ended);
    p.command = -1;
    end.status_text = command_end_text(status);
    end.complaint = command_complaint(p);
    // A program started after this one must not inherit the ignored SIGPIPE.
    std::signal(SIGPIPE, p.sigpipe_before == SIG_ERR ? SIG_DFL : p.sigpipe_before);
  }
  if (!p.error_file.empty()) std::remove(p.error_file.c_str());
  p.error_file.clear();
  return end;
}

// The printer is closed and the reason kept: the session says it and turns printing off.
// A command whose input broke has ended or is ending; what it said is the better reason.
bool fail(int error_number) {
  PrinterState& p = printer();
  const CommandEnd end = end_stream(p, 1.0);
  if (!end.complaint.empty())
    p.failure = end.complaint;
  else if (!end.had_to_be_ended && !end.status_text.empty())
    p.failure = end.status_text;
  else
    p.failure = std::strerror(error_number);
  return false;
}

// A command that is not found, or cannot start, ends at once; the pipe would take the first
// lines all the same. So the printer waits a moment at its start (once a session) and says
// so before the first line is lost.
constexpr auto kCommandStartTime = std::chrono::milliseconds(200);

bool command_keeps_running(PrinterState& p) {
  const auto until = std::chrono::steady_clock::now() + kCommandStartTime;
  while (std::chrono::steady_clock::now() < until) {
    end_if_signalled();
    int status = 0;
    if (::waitpid(p.command, &status, WNOHANG) == p.command) {
      const std::string complaint = command_complaint(p);
      const std::string ended = command_end_text(status);
      end_stream(p, -1);  // the command is gone already: this closes the pipe and the rest
      p.failure = !complaint.empty() ? complaint : !ended.empty() ? ended : "the printer command ended at once";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The command runs through the shell as the setting gives it, in a process group of its own
// so that it can be ended as a whole; only its error output is sent to a file of the
// program's own, so that it cannot write over the screen.
bool start_command(PrinterState& p, const std::string& command) {
  char name[] = "/tmp/kinroll-printer-XXXXXX";
  const int error_fd = ::mkstemp(name);
  if (error_fd >= 0) p.error_file = name;
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    if (error_fd >= 0) ::close(error_fd);
    return fail(errno);
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    ::dup2(pipe_fds[0], STDIN_FILENO);
    if (error_fd >= 0) ::dup2(error_fd, STDERR_FILENO);
    std::signal(SIGPIPE, SIG_DFL);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const int fork_error = errno;
  ::close(pipe_fds[0]);
  if (error_fd >= 0) ::close(error_fd);
  if (pid < 0) {
    ::close(pipe_fds[1]);
    return fail(fork_error);
  }
  ::setpgid(pid, pid);
  p.command = pid;
  p.fd = pipe_fds[1];
  // A closed pipe must show as a write error, not end the program silently.
  p.sigpipe_before = std::signal(SIGPIPE, SIG_IGN);
  return command_keeps_running(p);
}

// A device or a FIFO may block in the open until it is ready: an end signal ends the wait.
bool open_path(PrinterState& p, const std::string& path) {
  for (;;) {
    end_if_signalled();
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) {
      p.fd = fd;
      return true;
    }
    if (errno != EINTR) return fail(errno);
  }
}

// The printer file of the data folder came with the folder: it is written only as a regular
// file of its own, never through a link (which could lead into a shell's start file) and
// never into a device or FIFO that the folder brought.
bool open_default_file(PrinterState& p, const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  struct stat info {};
  if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    p.fd = fd;
    return true;
  }
  const int error = fd < 0 ? errno : 0;
  if (fd >= 0) ::close(fd);
  if (error == ELOOP)
    p.failure = kDefaultPrinterFile + std::string(" is a link; not followed");
  else if (error == 0 || error == ENXIO)
    p.failure = kDefaultPrinterFile + std::string(" is not a regular file");
  else
    return fail(error);
  return false;
}

bool ready() {
  PrinterState& p = printer();
  if (!p.failure.empty()) return false;
  if (p.fd >= 0) return true;
  const char* setting = std::getenv("KINROLL_PRINTER");
  const std::string target = setting && *setting ? setting : kDefaultPrinterFile;
  p.destination = target;
  if (target[0] == '|') return start_command(p, target.substr(1));
  const std::string path = target.find('/') == std::string::npos ? host_path(target) : target;
  if (const std::string file = kept_off_file(path); !file.empty()) {
    p.failure = "it would write into " + cp437::to_utf8(file);
    return false;
  }
  // A path the user names is theirs, and is used as it is given.
  return setting && *setting ? open_path(p, path) : open_default_file(p, path);
}

// Sends the bytes whole; an end signal ends the program even while a command does not read.
bool send(const std::string& bytes) {
  PrinterState& p = printer();
  std::size_t done = 0;
  while (done < bytes.size()) {
    end_if_signalled();
    const ssize_t n = ::write(p.fd, bytes.data() + done, bytes.size() - done);
    if (n > 0)
      done += static_cast<std::size_t>(n);
    else if (n == 0)
      return fail(ENOSPC);  // a device that takes nothing would be asked for ever
    else if (errno != EINTR)
      return fail(errno);
  }
  return true;
}

// The bytes as the device puts them on paper: after `width` printable characters on one line
// it ends the line itself.
std::string with_device_line_ends(PrinterState& p, const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  for (char c : text) {
    out.push_back(c);
    const auto code = static_cast<unsigned char>(c);
    if (code == '\r' || code == '\n') {
      p.column = 0;
    } else if (code >= 32 && ++p.column >= p.width && p.width != 255) {
      p.column = 0;
      out += "\r\n";
    }
  }
  return out;
}

}  // namespace

void printer_width(int n) { printer().width = n < 1 ? 1 : n; }

bool print_text(const std::string& text) {
  if (!ready()) return false;
  return send(with_device_line_ends(printer(), text));
}

bool print_line(const std::string& text) { return print_text(text + "\r\n"); }

std::string take_printer_failure() {
  std::string text;
  text.swap(printer().failure);
  return text;
}

void close_printer(double seconds_allowed) {
  PrinterState& p = printer();
  const std::string destination = p.destination;
  const CommandEnd end = end_stream(p, seconds_allowed);
  p = PrinterState{};
  // A command that failed, or complained, is said after the program ends: its job may be lost.
  std::string said = end.had_to_be_ended ? "the command was ended " + std::to_string(static_cast<int>(seconds_allowed)) +
                                               " seconds after its end of input"
                                         : end.status_text;
  if (!end.complaint.empty()) said = said.empty() ? end.complaint : said + ": " + end.complaint;
  if (!said.empty()) notice() = "Printer (" + destination + "): " + said;
}

int current_printer_width() { return printer().width; }

std::string take_printer_notice() {
  std::string text;
  text.swap(notice());
  return text;
}

void keep_printer_off(const std::vector<std::string>& dos_names) { kept_off() = dos_names; }

}  // namespace console
