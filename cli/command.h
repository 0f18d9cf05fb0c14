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

// Adds one subcommand (its options and arguments) to `app` and returns its runner.
using CommandSetup = Runner (*)(CLI::App& app);

// Called from a namespace-scope initialiser of the subcommand's file:
//   const bool registered = cli::register_command(10, add_chart_command);
// `order` places the subcommand in the --help listing.
bool register_command(int order, CommandSetup setup);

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
