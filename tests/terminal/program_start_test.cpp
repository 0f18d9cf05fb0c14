// Starting the program QUIT hands over to: execv alone, so a file the system cannot start
// is refused with its reason instead of being read by a shell.
#include "console/terminal/program_start.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/support/harness.h"

namespace {

class ProgramStartTest : public kinroll_test::KinrollTest {
 protected:
  // The temporary stream is closed at the end of its statement, so the text is complete and no
  // writer holds the file when it is started. chmod sets the mode afterwards because, unlike file
  // creation, it is not reduced by the umask.
  void file(const std::string& name, const std::string& text, mode_t mode) {
    std::ofstream(name) << text;
    ASSERT_EQ(::chmod(name.c_str(), mode), 0);
  }

  struct Outcome {
    // Stays -1 when the pipe cannot be made; a child ended by a signal gives -1 as well.
    int status = -1;
    std::string said;
  };
  // start_program in a child process, so that a start that succeeds ends only the child.
  Outcome start_in_child(const std::string& name) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return {};
    const pid_t child = ::fork();
    // The child sends its standard error into the pipe and leaves through _exit, so it neither
    // runs the test program's exit handlers nor flushes buffers copied from it.
    if (child == 0) {
      ::dup2(pipe_ends[1], 2);
      ::close(pipe_ends[0]);
      ::_exit(console::terminal::start_program(name));
    }
    ::close(pipe_ends[1]);
    Outcome outcome;
    char buffer[256];
    // Reads to end of file before waiting, so the child cannot block on a full pipe. The end comes
    // only because the parent has closed its own write end.
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) outcome.said.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe_ends[0]);
    int wait_status = 0;
    ::waitpid(child, &wait_status, 0);
    outcome.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return outcome;
  }
};

// The statuses follow the shell's custom: 127 for a program that is not found, 126 for one that is
// there but cannot be run.
TEST_F(ProgramStartTest, WhatCannotBeStartedIsSaidWithTheShellsStatus) {
  struct Case {
    const char* what;
    std::string text;
    mode_t mode;
    int status;
    std::string said;
  } cases[] = {
      {"missing", "", 0, 127, "KINROL-M: No such file or directory\n"},
      {"a script without #!", "echo ran by a shell\nexit 0\n", 0700, 126,
       "KINROL-M: ./KINROL-M is neither a program nor a script that begins with #!\n"},
      {"not executable", "#!/bin/sh\nexit 0\n", 0600, 126, "KINROL-M: Permission denied\n"},
      {"writable by others", "#!/bin/sh\nexit 0\n", 0707, 126,
       "KINROL-M: not started: the data folder's copy may be changed by others\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink("KINROL-M");
    // Mode 0 marks the case in which no file is created.
    if (c.mode != 0) file("KINROL-M", c.text, c.mode);
    const Outcome outcome = start_in_child("KINROL-M");
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.said, c.said);
  }
}

TEST_F(ProgramStartTest, AProgramThatIsThereReplacesThisOneWithNoArguments) {
  // The script reports on standard error, the stream the pipe captures, and its own status 9 shows
  // that it took the child's place.
  file("KINROL-R", "#!/bin/sh\necho \"started with $# arguments as $0\" >&2\nexit 9\n", 0700);
  const Outcome outcome = start_in_child("KINROL-R");
  EXPECT_EQ(outcome.status, 9);
  EXPECT_EQ(outcome.said, "started with 0 arguments as ./KINROL-R\n");
}

}  // namespace
