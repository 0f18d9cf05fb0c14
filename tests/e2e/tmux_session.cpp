// The tmux driver: each session is a server on a private socket, driven through the tmux
// client with a time limit on every call.
#include "tests/e2e/tmux_session.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kCommandTimeoutSeconds = 10.0;
constexpr auto kPollInterval = std::chrono::milliseconds(40);

const char* const kSessionName = "kinroll";

std::atomic<int> sessions_made{0};

// Runs argv, returning what it wrote to standard output; fails on a non-zero status or when
// it takes longer than the time limit.
std::string run_captured(const std::vector<std::string>& argv) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(spawned));
  }
  std::string output;
  const auto deadline = Clock::now() + std::chrono::duration<double>(kCommandTimeoutSeconds);
  bool timed_out = false;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      timed_out = true;
      break;
    }
    pollfd p{out[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  if (timed_out) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::string command;
  for (const std::string& a : argv) command += a + " ";
  if (timed_out) throw std::runtime_error("timed out: " + command);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("failed: " + command);
  return output;
}

std::vector<std::string> split_rows(const std::string& text, int height) {
  std::vector<std::string> rows;
  std::size_t from = 0;
  while (from < text.size() && static_cast<int>(rows.size()) < height) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string row = text.substr(from, end - from);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    rows.push_back(row);
    from = end + 1;
  }
  rows.resize(static_cast<std::size_t>(height));
  return rows;
}

// Applies one SGR parameter list ("1;38;5;208") to `style`.
void apply_sgr(const std::string& parameters, TmuxSession::Style& style) {
  std::vector<int> p;
  std::size_t from = 0;
  while (from <= parameters.size()) {
    const std::size_t semicolon = std::min(parameters.find(';', from), parameters.size());
    p.push_back(std::atoi(parameters.substr(from, semicolon - from).c_str()));
    from = semicolon + 1;
  }
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int n = p[i];
    if (n == 0) style = TmuxSession::Style{};
    else if (n == 1) style.bold = true;
    else if (n == 5) style.blink = true;
    else if (n == 7) style.reverse = true;
    else if (n == 22) style.bold = false;
    else if (n == 25) style.blink = false;
    else if (n == 27) style.reverse = false;
    else if (n >= 30 && n <= 37) style.foreground = n - 30;
    else if (n == 39) style.foreground = -1;
    else if (n >= 40 && n <= 47) style.background = n - 40;
    else if (n == 49) style.background = -1;
    else if (n >= 90 && n <= 97) style.foreground = n - 90 + 8;
    else if (n >= 100 && n <= 107) style.background = n - 100 + 8;
    else if ((n == 38 || n == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (n == 38 ? style.foreground : style.background) = p[i + 2];
      i += 2;
    }
  }
}

}  // namespace

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "kinroll-e2e-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void TempDir::copy_files_from(const fs::path& folder) const {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), path_ / entry.path().filename());
}

std::string shell_quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

std::string program_line(const std::string& program, const std::vector<std::string>& extra_environment) {
  std::string environment =
      "env -u NO_COLOR -u KINROLL_PRINTER -u KINROLL_DRIVE_B -u TMUX"
      " TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 KINROLL_TODAY=02-25-1986";
  for (const std::string& setting : extra_environment) environment += " " + shell_quote(setting);
  return "trap : INT; before=$(stty -g); " + environment + " " + shell_quote(program) +
         "; status=$?; if [ \"$(stty -g)\" = \"$before\" ]; then tty=restored; else tty=changed; fi; "
         "echo \"STATUS=$status TTY=$tty\"; exec sleep 600";
}

std::string ended_line(int status) { return "STATUS=" + std::to_string(status) + " TTY=restored"; }

TmuxSession::TmuxSession(const std::string& shell_line, const fs::path& directory, int width, int height)
    : socket_((fs::temp_directory_path() /
               ("kinroll-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(sessions_made++) + ".sock"))
                  .string()),
      height_(height) {
  tmux({"start-server", ";", "set-option", "-g", "status", "off", ";", "new-session", "-d", "-s", kSessionName,
        "-x", std::to_string(width), "-y", std::to_string(height), "-c", directory.string(), "/bin/sh", "-c",
        shell_line});
}

TmuxSession::~TmuxSession() {
  try {
    tmux({"kill-server"});
  } catch (...) {
    // The server may be gone already; only its socket file is left to clean.
  }
  std::error_code ignored;
  fs::remove(socket_, ignored);
}

std::string TmuxSession::tmux(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv = {"env", "-u", "TMUX", "tmux", "-S", socket_, "-f", "/dev/null"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return run_captured(argv);
}

void TmuxSession::send_keys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"send-keys", "-t", kSessionName};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  tmux(arguments);
}

void TmuxSession::send_text(const std::string& text) { tmux({"send-keys", "-l", "-t", kSessionName, text}); }

void TmuxSession::resize(int width, int height) {
  tmux({"resize-window", "-t", kSessionName, "-x", std::to_string(width), "-y", std::to_string(height)});
  height_ = height;
}

std::vector<std::string> TmuxSession::rows() const {
  return split_rows(tmux({"capture-pane", "-p", "-t", kSessionName}), height_);
}

TmuxSession::Cursor TmuxSession::cursor() const {
  const std::string text =
      tmux({"display-message", "-p", "-t", kSessionName, "#{cursor_y} #{cursor_x} #{cursor_flag}"});
  Cursor c;
  int y = -1, x = -1, flag = 0;
  if (std::sscanf(text.c_str(), "%d %d %d", &y, &x, &flag) != 3) throw std::runtime_error("no cursor in: " + text);
  c.row = y + 1;
  c.column = x + 1;
  c.shown = flag != 0;
  return c;
}

int TmuxSession::program_pid() const {
  const int shell = std::atoi(tmux({"display-message", "-p", "-t", kSessionName, "#{pane_pid}"}).c_str());
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: the command name may hold blanks, so read after the ')'.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    int parent = 0;
    rest >> state >> parent;
    if (parent == shell) return std::atoi(name.c_str());
  }
  return 0;
}

double TmuxSession::cpu_seconds(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return -1;
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(line.substr(close + 1));
  std::string field;
  // Fields 3 to 13 come before utime (14) and stime (15).
  for (int i = 3; i <= 13; ++i) rest >> field;
  double user = 0, system = 0;
  if (!(rest >> user >> system)) return -1;
  return (user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

std::vector<TmuxSession::Style> TmuxSession::row_styles(int r) const {
  const std::string text = tmux({"capture-pane", "-p", "-e", "-t", kSessionName});
  std::vector<Style> styles;
  Style style;  // the style carries on from one row to the next
  int row = 1;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0x1B && i + 1 < text.size() && text[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < text.size() && !(text[end] >= 0x40 && text[end] <= 0x7E)) ++end;
      if (end < text.size() && text[end] == 'm') apply_sgr(text.substr(i + 2, end - i - 2), style);
      i = end + 1;
      continue;
    }
    if (c == 0x1B && i + 1 < text.size() && text[i + 1] == ']') {  // OSC, to BEL or ST
      std::size_t end = i + 2;
      while (end < text.size() && text[end] != '\a' && !(text[end] == 0x1B && end + 1 < text.size() && text[end + 1] == '\\'))
        ++end;
      i = end + (end < text.size() && text[end] == '\a' ? 1 : 2);
      continue;
    }
    if (c == '\n') {
      if (row == r) break;
      ++row;
    } else if (row == r && (c & 0xC0) != 0x80) {
      styles.push_back(style);  // one per character: UTF-8 continuation bytes do not count
    }
    ++i;
  }
  return styles;
}

std::string TmuxSession::row(int r) const { return rows().at(static_cast<std::size_t>(r - 1)); }

std::string TmuxSession::screen_dump() const {
  std::string dump;
  int r = 0;
  for (const std::string& line : rows()) {
    ++r;
    dump += (r < 10 ? " " : "") + std::to_string(r) + "|" + line + "\n";
  }
  return dump;
}

bool TmuxSession::wait_until(const std::function<bool(const std::vector<std::string>&)>& holds,
                             double timeout_seconds) const {
  const auto deadline = Clock::now() + std::chrono::duration<double>(timeout_seconds);
  while (true) {
    if (holds(rows())) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool TmuxSession::wait_for_row(int r, const std::string& text, double timeout_seconds) const {
  return wait_until([&](const std::vector<std::string>& rows) { return rows.at(static_cast<std::size_t>(r - 1)) == text; },
                    timeout_seconds);
}

bool TmuxSession::wait_for_text(const std::string& text, double timeout_seconds) const {
  return wait_until(
      [&](const std::vector<std::string>& rows) {
        for (const std::string& line : rows)
          if (line.find(text) != std::string::npos) return true;
        return false;
      },
      timeout_seconds);
}

void TmuxSession::wait_until_settled(double quiet_seconds, double timeout_seconds) const {
  const auto deadline = Clock::now() + std::chrono::duration<double>(timeout_seconds);
  std::vector<std::string> last = rows();
  auto quiet_since = Clock::now();
  while (Clock::now() < deadline) {
    std::this_thread::sleep_for(kPollInterval);
    std::vector<std::string> now = rows();
    if (now != last) {
      last = std::move(now);
      quiet_since = Clock::now();
    } else if (Clock::now() - quiet_since >= std::chrono::duration<double>(quiet_seconds)) {
      return;
    }
  }
}

std::vector<std::string> screen_of(const std::vector<std::string>& first_rows, int height) {
  std::vector<std::string> rows = first_rows;
  rows.resize(static_cast<std::size_t>(height));
  return rows;
}

std::string joined(const std::vector<std::string>& rows) {
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) text += std::to_string(i + 1) + "|" + rows[i] + "\n";
  return text;
}

}  // namespace e2e
