// The `kinroll` tool: subcommands for scripts over a Kinroll data base. Data goes to standard
// output, every message to standard error as one line, and the status tells a script what
// happened: 0 success, 1 a problem in the data, 2 wrong usage.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "cli/command.h"
#include "cli/completion.h"
#include "console/console.h"
#include "console/program_frame.h"

namespace cli {
namespace {

std::vector<Command>& registry() {
  static std::vector<Command> commands;
  return commands;
}

bool has_word(int argc, char** argv, const char* word) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], word) == 0) return true;
  return false;
}

// The names of every subcommand, in the order of the --help listing.
std::vector<std::string> command_names() {
  std::vector<std::string> names;
  for (const Command& command : registry()) names.push_back(command.name);
  return names;
}

int fail(const std::string& message, int status) {
  std::fflush(stdout);
  std::cerr << "kinroll: " << message << '\n';
  return status;
}

const CLI::App* parsed_command(const CLI::App& app) {
  for (const CLI::App* sub : app.get_subcommands({}))
    if (sub->parsed()) return sub;
  return nullptr;
}

// "chart: " for a failure inside `kinroll chart`, so the message says whose option it is.
std::string parsed_command_name(const CLI::App& app) {
  const CLI::App* sub = parsed_command(app);
  return sub ? sub->get_name() + ": " : "";
}

std::string unexpected_arguments(const CLI::App& app) {
  std::string command = "kinroll";
  std::vector<std::string> extras = app.remaining();
  const CLI::App* sub = parsed_command(app);
  if (sub) {
    command += " " + sub->get_name();
    if (extras.empty()) extras = sub->remaining();
  }
  std::string words;
  for (const std::string& extra : extras) words += (words.empty() ? "" : " ") + extra;
  const bool option = !extras.empty() && !extras.front().empty() && extras.front()[0] == '-';
  if (!option) return "unexpected argument " + words + "; see '" + command + " --help'";
  return "unknown option " + words + console::usage_hint(extras.front(), console::option_names(sub ? *sub : app), command);
}

// CLI11 refuses a value outside its choices as "KIND: pedigre not in {pedigree,ancestors,...}":
// the nearest choice is offered as for a mistyped command.
std::string nearest_choice(const std::string& refusal) {
  const std::size_t marker = refusal.find(" not in {");
  const std::size_t close = refusal.rfind('}');
  const std::size_t start = refusal.rfind(": ", marker);
  if (marker == std::string::npos || close == std::string::npos || close < marker || start == std::string::npos) return "";
  const std::string typed = refusal.substr(start + 2, marker - start - 2);
  std::vector<std::string> choices;
  std::stringstream list(refusal.substr(marker + 9, close - marker - 9));
  for (std::string choice; std::getline(list, choice, ',');) choices.push_back(choice);
  const auto nearest = console::nearest_word(typed, choices);
  return nearest ? "; did you mean " + *nearest + "?" : "";
}

// `kinroll help [COMMAND]`: the very text of `kinroll [COMMAND] --help`.
Runner add_help_command(CLI::App* help) {
  CLI::App& app = *help->get_parent();
  auto command_name = std::make_shared<std::string>();
  help->add_option("COMMAND", *command_name, "The command whose help to show");
  help->footer("Examples:\n  kinroll help\n  kinroll help chart");
  return [&app, command_name]() -> int {
    // app.help() would give the help of the command parsed, which is help itself.
    if (command_name->empty()) {
      std::cout << app.get_formatter()->make_help(&app, "kinroll", CLI::AppFormatMode::Normal);
      return 0;
    }
    const std::vector<std::string> names = command_names();
    if (std::find(names.begin(), names.end(), *command_name) == names.end())
      throw Failure{2, "help: '" + *command_name + "' is not a kinroll command" +
                           console::usage_hint(*command_name, names, "kinroll")};
    std::cout << app.get_subcommand(*command_name)->help("kinroll");
    return 0;
  };
}

const bool help_registered = register_command({1000, "help", "Show the help of kinroll, or of COMMAND", add_help_command});

}  // namespace

void add_quiet_option(CLI::App& command, bool& quiet) {
  command.add_flag("-q,--quiet", quiet, "Count the warnings in the summary line instead of listing them");
}

std::string warnings_count(std::size_t count) { return std::to_string(count) + (count == 1 ? " warning" : " warnings"); }

bool register_command(const Command& command) {
  registry().push_back(command);
  return true;
}

}  // namespace cli

int cli::run_kinroll(int argc, char** argv) {
  // A reader that goes away shows as a failing write, which ends the subcommand quietly.
  std::signal(SIGPIPE, SIG_IGN);
  CLI::App app{"Charts, pictures, GEDCOM, a web site, strip printing and checks of a Kinroll family data base.", "kinroll"};
  app.set_version_flag("--version", console::version_text("kinroll"));
  app.require_subcommand(1);
  app.footer("Run 'kinroll COMMAND --help' for the options of a command.");

  auto& commands = cli::registry();
  std::stable_sort(commands.begin(), commands.end(),
                   [](const auto& a, const auto& b) { return a.order < b.order; });
  // Only the subcommands this command line needs are made, so that a run makes and unmakes no
  // other's options: with their options those a word names (CLI11 parses a subcommand only
  // where a word names it, and --help shows the options of the one after it), all of them for
  // `kinroll help COMMAND` and for the completion; with their name and description alone the
  // others where --help may list them.
  const bool every_command = cli::has_word(argc, argv, "help") || cli::has_word(argc, argv, cli::kCompleteCommand);
  const bool listing = cli::has_word(argc, argv, "-h") || cli::has_word(argc, argv, "--help");
  std::vector<std::pair<CLI::App*, cli::Runner>> runners;
  for (const auto& command : commands) {
    const bool named = every_command || cli::has_word(argc, argv, command.name);
    if (!named && !listing) continue;
    CLI::App* added = app.add_subcommand(command.name, command.description);
    if (!named) continue;
    cli::Runner runner = command.setup(added);
    // Every subcommand answers --version as the program does.
    if (!added->get_option_no_throw("--version")) added->set_version_flag("--version", console::version_text("kinroll"));
    runners.emplace_back(added, std::move(runner));
  }

  if (argc >= 2 && std::string(argv[1]) == cli::kCompleteCommand)
    return cli::complete_command_line(app, std::vector<std::string>(argv + 2, argv + argc));
  // A first word that names no command would otherwise read as "a subcommand is required".
  if (argc < 2) return cli::fail("a command is required; see 'kinroll --help'", 2);
  const std::string first = argv[1];
  const std::vector<std::string> names = cli::command_names();
  if (first[0] != '-' && std::find(names.begin(), names.end(), first) == names.end())
    return cli::fail("'" + first + "' is not a kinroll command" + console::usage_hint(first, names, "kinroll"), 2);
  if (first[0] == '-' && first != "-h" && first != "--help" && first != "--version")
    return cli::fail("unknown option " + first + console::usage_hint(first, {"--help", "--version"}, "kinroll"), 2);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ExtrasError&) {
    return cli::fail(cli::unexpected_arguments(app), 2);
  } catch (const CLI::ParseError& e) {
    // --help and --version are "errors" with status 0 that print to standard output.
    if (e.get_exit_code() == 0) return app.exit(e);
    return cli::fail(cli::parsed_command_name(app) + e.what() + cli::nearest_choice(e.what()), 2);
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
