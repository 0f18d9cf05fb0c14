// The printer device. Bytes pass unchanged; only the emulated line width adds line ends.
// A printer command's own complaints are kept out of the program's screen and said when the
// program has ended.
#include "console/printer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "console/console.h"
#include "console/files.h"

namespace console {
namespace {

struct PrinterState {
  std::FILE* stream = nullptr;
  bool piped = false;
  std::string destination;
  std::string error_file;  // where a piped command's error output goes
  int width = 80;
  int column = 0;
  void (*sigpipe_before)(int) = SIG_DFL;
};

PrinterState& printer() {
  static PrinterState state;
  return state;
}

std::string& notice() {
  static std::string text;
  return text;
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

[[noreturn]] void printer_failure(int error_number) {
  PrinterState& p = printer();
  const std::string complaint = command_complaint(p);
  if (complaint.empty()) device_failure("Printer (" + p.destination + ")", error_number);
  throw ProgramEnd{1, "Printer (" + p.destination + "): " + complaint, ""};
}

// The command runs through the shell as the setting gives it; only its error output is sent
// to a file of the program's own, so that it cannot write over the screen.
std::FILE* open_command(PrinterState& p, const std::string& command) {
  char name[] = "/tmp/kinroll-printer-XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd >= 0) {
    ::close(fd);
    p.error_file = name;
  }
  // A closed pipe must show as a write error, not end the program silently.
  p.sigpipe_before = std::signal(SIGPIPE, SIG_IGN);
  const std::string line = p.error_file.empty() ? command : "exec 2>'" + p.error_file + "'\n" + command;
  return popen(line.c_str(), "w");
}

std::FILE* stream() {
  PrinterState& p = printer();
  if (p.stream) return p.stream;
  const char* setting = std::getenv("KINROLL_PRINTER");
  std::string target = setting && *setting ? setting : "LPT1.PRN";
  p.destination = target;
  if (target[0] == '|') {
    p.piped = true;
    p.stream = open_command(p, target.substr(1));
  } else {
    p.stream = std::fopen(target.find('/') == std::string::npos ? host_path(target).c_str() : target.c_str(), "ab");
    p.piped = false;
  }
  if (!p.stream) printer_failure(errno);
  return p.stream;
}

void send(char c) {
  PrinterState& p = printer();
  if (std::fputc(static_cast<unsigned char>(c), stream()) == EOF) printer_failure(errno);
  const auto code = static_cast<unsigned char>(c);
  if (code == '\r' || code == '\n') {
    p.column = 0;
  } else if (code >= 32 && ++p.column >= p.width && p.width != 255) {
    p.column = 0;
    std::fputs("\r\n", stream());
  }
}

void finish_write() {
  if (std::fflush(stream()) != 0) printer_failure(errno);
}

// A command that failed, or complained, is said after the program ends: its job may be lost.
void note_command_end(const PrinterState& p, int status) {
  const std::string complaint = command_complaint(p);
  std::string what;
  if (status == -1)
    what = "the printer command could not be waited for";
  else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    what = "the printer command ended with status " + std::to_string(WEXITSTATUS(status));
  else if (WIFSIGNALED(status))
    what = "the printer command was ended by signal " + std::to_string(WTERMSIG(status));
  if (what.empty() && complaint.empty()) return;
  std::string text = "Printer (" + p.destination + "): " + (what.empty() ? complaint : what);
  if (!what.empty() && !complaint.empty()) text += ": " + complaint;
  notice() = text;
}

}  // namespace

void printer_width(int n) { printer().width = n < 1 ? 1 : n; }

void print_text(const std::string& text) {
  for (char c : text) send(c);
  finish_write();
}

void print_line(const std::string& text) {
  for (char c : text) send(c);
  send('\r');
  send('\n');
  finish_write();
}

void close_printer() {
  PrinterState& p = printer();
  if (p.stream) {
    if (p.piped) {
      note_command_end(p, pclose(p.stream));
      // A program started after this one must not inherit the ignored SIGPIPE.
      std::signal(SIGPIPE, p.sigpipe_before == SIG_ERR ? SIG_DFL : p.sigpipe_before);
    } else {
      std::fclose(p.stream);
    }
  }
  if (!p.error_file.empty()) std::remove(p.error_file.c_str());
  p = PrinterState{};
}

int current_printer_width() { return printer().width; }

std::string take_printer_notice() {
  std::string text;
  text.swap(notice());
  return text;
}

}  // namespace console
