// The program's way in and every way out: terminal taken, program run, devices closed,
// terminal restored, message shown, next program started.
#include "console/terminal/terminal.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "console/backend.h"
#include "console/console.h"
#include "console/printer.h"
#include "console/terminal/program_start.h"
#include "console/terminal/signals.h"
#include "console/terminal/terminal_backend.h"

namespace console::terminal {
namespace {

// Closing can itself fail (a printer pipe that will not close); the run is ending anyway.
void close_files() {
  try {
    close_all();
  } catch (...) {
  }
}

// A printer command gets its end of input; when the program ends on a signal it gets so
// many seconds to finish, then it is ended.
constexpr double kPrinterSecondsAfterSignal = 5;

// No console is installed any more, so an end signal now cannot cut the wait short.
void close_printer_at_end(bool on_signal) { close_printer(on_signal ? kPrinterSecondsAfterSignal : -1); }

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
  // Files are closed on every way out, also when a signal ended the run; the terminal is
  // given back before waiting for a printer command, which may take its time.
  const bool on_signal = end_signal() != 0 || end.status == 128 + SIGHUP;
  close_files();
  install_backend(nullptr);
  terminal.reset();
  release_end_signals();
  close_printer_at_end(on_signal);

  // Messages are host text already (names of folders, the system's own words), of one line
  // or several.
  if (!end.message.empty()) std::fprintf(stderr, "%s\n", end.message.c_str());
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
