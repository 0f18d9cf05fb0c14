// The printer device. Bytes pass unchanged; only the emulated line width adds line ends.
#include "console/printer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/files.h"

namespace console {
namespace {

struct PrinterState {
  std::FILE* stream = nullptr;
  bool piped = false;
  std::string destination;
  int width = 80;
  int column = 0;
  void (*sigpipe_before)(int) = SIG_DFL;
};

PrinterState& printer() {
  static PrinterState state;
  return state;
}

std::FILE* stream() {
  PrinterState& p = printer();
  if (p.stream) return p.stream;
  const char* setting = std::getenv("KINROLL_PRINTER");
  std::string target = setting && *setting ? setting : "LPT1.PRN";
  p.destination = target;
  if (target[0] == '|') {
    // A closed pipe must show as a write error, not end the program silently.
    p.sigpipe_before = std::signal(SIGPIPE, SIG_IGN);
    p.stream = popen(target.c_str() + 1, "w");
    p.piped = true;
  } else {
    p.stream = std::fopen(target.find('/') == std::string::npos ? host_path(target).c_str() : target.c_str(), "ab");
    p.piped = false;
  }
  if (!p.stream) device_failure("Printer (" + target + ")", errno);
  return p.stream;
}

void send(char c) {
  PrinterState& p = printer();
  if (std::fputc(static_cast<unsigned char>(c), stream()) == EOF) device_failure("Printer (" + p.destination + ")", errno);
  const auto code = static_cast<unsigned char>(c);
  if (code == '\r' || code == '\n') {
    p.column = 0;
  } else if (code >= 32 && ++p.column >= p.width && p.width != 255) {
    p.column = 0;
    std::fputs("\r\n", stream());
  }
}

void finish_write() {
  PrinterState& p = printer();
  if (std::fflush(stream()) != 0) device_failure("Printer (" + p.destination + ")", errno);
}

}  // namespace

void printer_width(int n) {
  printer().width = n < 1 ? 1 : n;
}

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
      pclose(p.stream);
      // A program started after this one must not inherit the ignored SIGPIPE.
      std::signal(SIGPIPE, p.sigpipe_before == SIG_ERR ? SIG_DFL : p.sigpipe_before);
    } else
      std::fclose(p.stream);
  }
  p = PrinterState{};
}

}  // namespace console

namespace console {
int current_printer_width() { return printer().width; }
}  // namespace console
