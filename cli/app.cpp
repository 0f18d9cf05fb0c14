// The `kinroll` tool: subcommands for scripts over a Kinroll data base. Data goes to standard
// output, every message to standard error as one line, and the status tells a script what
// happened: 0 success, 1 a problem in the data, 2 wrong usage.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <utility>
#include <vector>

#include "cli/command.h"
#include "console/console.h"

namespace cli {
namespace {

struct Registered {
  int order;
  CommandSetup setup;
};

std::vector<Registered>& registry() {
  static std::vector<Registered> commands;
  return commands;
}

int fail(const std::string& message, int status) {
  std::fflush(stdout);
  std::cerr << "kinroll: " << message << '\n';
  return status;
}

}  // namespace

bool register_command(int order, CommandSetup setup) {
  registry().push_back({order, setup});
  return true;
}

std::string version_text(const std::string& program) {
  return program + " (Kinroll) " KINROLL_VERSION;
}

}  // namespace cli

int cli::run_kinroll(int argc, char** argv) {
  CLI::App app{"Charts, persons, strip printing and checks of a Kinroll family data base.", "kinroll"};
  app.set_version_flag("--version", cli::version_text("kinroll"));
  app.require_subcommand(1);
  app.footer("Run 'kinroll COMMAND --help' for the options of a command.");

  auto& commands = cli::registry();
  std::stable_sort(commands.begin(), commands.end(),
                   [](const auto& a, const auto& b) { return a.order < b.order; });
  std::vector<std::pair<CLI::App*, cli::Runner>> runners;
  for (const auto& command : commands) {
    const std::size_t before = app.get_subcommands({}).size();
    cli::Runner runner = command.setup(app);
    const auto subcommands = app.get_subcommands({});
    if (subcommands.size() > before) runners.emplace_back(subcommands.back(), std::move(runner));
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version are "errors" with status 0 that print to standard output.
    if (e.get_exit_code() == 0) return app.exit(e);
    return cli::fail(e.what(), 2);
  }

  try {
    for (auto& [subcommand, runner] : runners)
      if (subcommand->parsed()) return runner();
  } catch (const cli::Failure& failure) {
    return cli::fail(failure.message, failure.status);
  } catch (const console::ProgramEnd& end) {
    if (!end.message.empty()) return cli::fail(end.message, end.status == 0 ? 1 : end.status);
    return end.status;
  }
  return 0;
}
