// The program's way in and every way out: terminal taken, program run, devices closed,
// terminal restored, message shown, next program started.
#include "console/terminal/terminal.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "console/backend.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/printer.h"
#include "console/terminal/program_start.h"
#include "console/terminal/signals.h"
#include "console/terminal/terminal_backend.h"

namespace console::terminal {
namespace {

// Closing can itself fail (a printer pipe that will not close); the run is ending anyway.
void close_devices() {
  try {
    shutdown_devices();
  } catch (...) {
  }
}

}  // namespace

int run(const std::function<void()>& body) {
  catch_end_signals();
  std::unique_ptr<TerminalBackend> terminal;
  ProgramEnd end;
  std::string host_error;  // the text of an unexpected exception, already in the host's characters
  try {
    terminal = std::make_unique<TerminalBackend>();
    install_backend(terminal.get());
    body();
  } catch (const ProgramEnd& e) {
    end = e;
  } catch (const std::exception& e) {
    end = ProgramEnd{1, "", ""};
    host_error = e.what();
  } catch (...) {
    end = ProgramEnd{1, "", ""};
    host_error = "unexpected error";
  }
  // Files and printer are closed on every way out, also when a signal ended the run.
  close_devices();
  install_backend(nullptr);
  terminal.reset();
  release_end_signals();

  // A message of several lines is converted line by line: code 10 would be a glyph in 437.
  for (std::size_t from = 0; from < end.message.size();) {
    const std::size_t line_end = std::min(end.message.find('\n', from), end.message.size());
    std::fprintf(stderr, "%s\n", cp437::to_utf8(end.message.substr(from, line_end - from)).c_str());
    from = line_end + 1;
  }
  if (!host_error.empty()) std::fprintf(stderr, "%s\n", host_error.c_str());
  // A printer command that failed may have lost the printout: an end that looked fine is not.
  if (const std::string printer = take_printer_notice(); !printer.empty()) {
    std::fprintf(stderr, "%s\n", printer.c_str());
    if (end.status == 0) end.status = 1;
  }
  std::fflush(nullptr);
  if (!end.program.empty()) return start_program(end.program);
  return end.status;
}

}  // namespace console::terminal
