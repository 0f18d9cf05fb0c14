// The `kinroll` tool's subcommands: each lives in a file of its own and adds itself to the
// command line here, so that a new subcommand touches no other file.
#pragma once
#include <CLI/CLI.hpp>
#include <functional>
#include <string>

namespace cli {

// What runs a subcommand once the whole command line has been parsed; returns the exit
// status (0 success, 1 a problem in the data, 2 wrong usage).
using Runner = std::function<int()>;

// Adds a subcommand's options and arguments to `command` (made with its name and description)
// and returns its runner.
using CommandSetup = Runner (*)(CLI::App* command);

struct Command {
  int order;  // the subcommand's place in the --help listing
  const char* name;
  const char* description;
  CommandSetup setup;
};

// Called from a namespace-scope initialiser of the subcommand's file:
//   const bool registered = cli::register_command({10, "chart", "Write a chart ...", setup_chart});
// A run sets up only the subcommands its command line names; the others are there with their
// name and description alone, for the --help listing and the nearest name to a slip.
bool register_command(const Command& command);

// A failure that ends the subcommand: one line "kinroll: MESSAGE" on standard error and the
// status (1 for the data, 2 for usage). Output already written stays as it is. An empty
// message says nothing more: the status alone ends the subcommand.
// --quiet: the warnings are counted in the subcommand's summary line instead of listed.
void add_quiet_option(CLI::App& command, bool& quiet);
// "1 warning", "3 warnings".
std::string warnings_count(std::size_t count);

struct Failure {
  int status = 1;
  std::string message;
};

}  // namespace cli

namespace cli {
// The whole `kinroll` command line: parses argv, runs the chosen subcommand and returns the
// exit status; every message has been written to standard error.
int run_kinroll(int argc, char** argv);
}  // namespace cli
