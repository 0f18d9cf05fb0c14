// Signal handling for the terminal realisation. The flag and the crash reset are the only
// state a signal handler may touch, so they live here as plain statics.
#include "console/terminal/signals.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "console/console.h"

namespace console::terminal {
namespace {

constexpr std::array<int, 3> kEndSignals = {SIGINT, SIGTERM, SIGHUP};
constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

volatile sig_atomic_t received_signal = 0;

volatile sig_atomic_t crash_armed = 0;
termios crash_modes{};
std::array<char, 512> crash_reset{};
std::size_t crash_reset_length = 0;
bool crash_handlers_installed = false;
// What the end signals did before the program caught them, so a program started in its
// place (or a shell under nohup) gets them back as they were.
std::array<struct sigaction, kEndSignals.size()> end_signals_before{};
bool end_signals_caught = false;

void record_signal(int sig) { received_signal = sig; }

// Only async-signal-safe calls: write and tcsetattr.
void restore_after_crash() {
  if (!crash_armed) return;
  crash_armed = 0;
  std::size_t done = 0;
  while (done < crash_reset_length) {
    const ssize_t n = ::write(STDOUT_FILENO, crash_reset.data() + done, crash_reset_length - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::tcsetattr(STDIN_FILENO, TCSANOW, &crash_modes);
}

void on_crash_signal(int sig) {
  restore_after_crash();
  // SA_RESETHAND has put the default action back; SA_NODEFER lets it act at once.
  ::raise(sig);
}

std::terminate_handler previous_terminate = nullptr;

[[noreturn]] void on_terminate() {
  restore_after_crash();
  if (previous_terminate) previous_terminate();
  std::abort();
}

void install_crash_handlers() {
  if (crash_handlers_installed) return;
  crash_handlers_installed = true;
  for (int sig : kCrashSignals) {
    struct sigaction current {};
    ::sigaction(sig, nullptr, &current);
    // A handler already there (a sanitizer, a debugger's helper) keeps its signal.
    if (current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = on_crash_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(sig, &action, nullptr);
  }
  previous_terminate = std::set_terminate(on_terminate);
  std::atexit(restore_after_crash);
}

}  // namespace

void catch_end_signals() {
  received_signal = 0;
  for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_handler = record_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    ::sigaction(kEndSignals[i], &action, end_signals_caught ? nullptr : &end_signals_before[i]);
  }
  end_signals_caught = true;
}

void release_end_signals() {
  if (!end_signals_caught) return;
  for (std::size_t i = 0; i < kEndSignals.size(); ++i) ::sigaction(kEndSignals[i], &end_signals_before[i], nullptr);
  end_signals_caught = false;
}

int end_signal() { return received_signal; }

void end_if_signalled() {
  if (const int sig = received_signal) throw ProgramEnd{128 + sig, "", ""};
}

SignalGate::SignalGate() {
  sigset_t blocked;
  sigemptyset(&blocked);
  for (int sig : kEndSignals) sigaddset(&blocked, sig);
  sigaddset(&blocked, SIGWINCH);
  ::sigprocmask(SIG_BLOCK, &blocked, &before_);
  open_ = before_;
  for (int sig : kEndSignals) sigdelset(&open_, sig);
  sigdelset(&open_, SIGWINCH);
}

SignalGate::~SignalGate() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }

void arm_crash_restore(const termios& shell_modes, const std::string& reset) {
  install_crash_handlers();
  crash_armed = 0;
  crash_modes = shell_modes;
  crash_reset_length = std::min(reset.size(), crash_reset.size());
  std::memcpy(crash_reset.data(), reset.data(), crash_reset_length);
  crash_armed = 1;
}

void disarm_crash_restore() { crash_armed = 0; }

}  // namespace console::terminal
