// The `kinroll` tool: subcommands for scripts over a Kinroll data base. Data goes to standard
// output, every message to standard error as one line, and the status tells a script what
// happened: 0 success, 1 a problem in the data, 2 wrong usage.
#include <algorithm>
#include <csignal>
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

bool names_command(const CLI::App& app, const std::string& word) {
  for (const CLI::App* sub : app.get_subcommands({}))
    if (sub->check_name(word)) return true;
  return false;
}

// "chart: " for a failure inside `kinroll chart`, so the message says whose option it is.
std::string parsed_command_name(const CLI::App& app) {
  for (const CLI::App* sub : app.get_subcommands({}))
    if (sub->parsed()) return sub->get_name() + ": ";
  return "";
}

std::string unexpected_arguments(const CLI::App& app) {
  std::string command = "kinroll";
  std::vector<std::string> extras = app.remaining();
  for (const CLI::App* sub : app.get_subcommands({}))
    if (sub->parsed()) {
      command += " " + sub->get_name();
      if (extras.empty()) extras = sub->remaining();
    }
  std::string words;
  for (const std::string& extra : extras) words += (words.empty() ? "" : " ") + extra;
  const bool option = !extras.empty() && !extras.front().empty() && extras.front()[0] == '-';
  return std::string(option ? "unknown option " : "unexpected argument ") + words + "; see '" + command + " --help'";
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
  // A reader that goes away shows as a failing write, which ends the subcommand quietly.
  std::signal(SIGPIPE, SIG_IGN);
  CLI::App app{"Charts, pictures, GEDCOM, a web site, strip printing and checks of a Kinroll family data base.", "kinroll"};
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
    if (subcommands.size() <= before) continue;
    CLI::App* added = subcommands.back();
    // Every subcommand answers --version as the program does.
    if (!added->get_option_no_throw("--version")) added->set_version_flag("--version", cli::version_text("kinroll"));
    runners.emplace_back(added, std::move(runner));
  }

  // A first word that names no command would otherwise read as "a subcommand is required".
  if (argc < 2) return cli::fail("a command is required; see 'kinroll --help'", 2);
  const std::string first = argv[1];
  if (first[0] != '-' && !cli::names_command(app, first))
    return cli::fail("'" + first + "' is not a kinroll command; see 'kinroll --help'", 2);
  if (first[0] == '-' && first != "-h" && first != "--help" && first != "--version")
    return cli::fail("unknown option " + first + "; see 'kinroll --help'", 2);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ExtrasError&) {
    return cli::fail(cli::unexpected_arguments(app), 2);
  } catch (const CLI::ParseError& e) {
    // --help and --version are "errors" with status 0 that print to standard output.
    if (e.get_exit_code() == 0) return app.exit(e);
    return cli::fail(cli::parsed_command_name(app) + e.what(), 2);
  }

  try {
    for (auto& [subcommand, runner] : runners)
      if (subcommand->parsed()) return runner();
  } catch (const cli::Failure& failure) {
    // Nothing more to say: a reader that closed the pipe, or a message already given.
    if (failure.message.empty()) return failure.status;
    return cli::fail(failure.message, failure.status);
  } catch (const console::ProgramEnd& end) {
    if (!end.message.empty()) return cli::fail(end.message, end.status == 0 ? 1 : end.status);
    return end.status;
  }
  return 0;
}
