// The signals that end the program (SIGINT from Ctrl-C, SIGTERM, SIGHUP) and the last-resort
// restoring of the terminal when the program crashes. A handler only records the signal;
// the waiting loops act on it, so the program ends through the normal way out.
#pragma once
#include <signal.h>
#include <termios.h>

#include <string>

namespace console::terminal {

// Installs the recording handlers (without SA_RESTART, so a wait returns on the signal).
void catch_end_signals();
// Puts the default actions back.
void release_end_signals();
// The end signal received since catch_end_signals, 0 for none.
int end_signal();
// Throws console::ProgramEnd with status 128 + signal when an end signal has arrived.
void end_if_signalled();

// Blocks the end signals and SIGWINCH while alive, so none can slip in between checking
// for it and starting to wait; wait with mask() (ppoll) to let them in only while waiting.
class SignalGate {
 public:
  SignalGate();
  ~SignalGate();
  SignalGate(const SignalGate&) = delete;
  SignalGate& operator=(const SignalGate&) = delete;
  const sigset_t* mask() const { return &open_; }

 private:
  sigset_t before_;
  sigset_t open_;
};

// After a crash (a fatal signal, std::terminate, exit without the normal way out) the
// terminal gets back `shell_modes` and receives `reset` (terminfo strings that end colours,
// keypad mode and the alternate screen). Armed while the terminal is in program mode.
void arm_crash_restore(const termios& shell_modes, const std::string& reset);
void disarm_crash_restore();

}  // namespace console::terminal
