// The command line of the full-screen programs (charts, demo): --help and --version and
// nothing else, decided before the terminal is touched, so that a wrong word starts nothing.
#pragma once
#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <string>

namespace cli {

// Returns the exit status when the command line was --help, --version or wrong (a message
// on standard error, status 2); nullopt when the program is to start.
inline std::optional<int> program_options(int argc, char** argv, const std::string& name,
                                          const std::string& description, const std::string& footer) {
  CLI::App app{description, name};
  app.set_version_flag("--version", name + " (Kinroll) " KINROLL_VERSION);
  app.footer(footer);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);
    std::string words;
    for (const std::string& extra : app.remaining()) words += (words.empty() ? "" : " ") + extra;
    const bool option = !words.empty() && words[0] == '-';
    std::cerr << name << ": " << (words.empty() ? std::string(e.what()) : (option ? "unknown option " : "unexpected argument ") + words)
              << "; see '" << name << " --help'\n";
    return 2;
  }
  return std::nullopt;
}

}  // namespace cli
