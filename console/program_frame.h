// The frame every Kinroll program's command line stands on: the version line, the nearest
// word to one mistyped, and the --help/--version command line of the full-screen programs
// (decided before the terminal is touched, so that a wrong word starts nothing).
#pragma once
#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

namespace console {

// "NAME (Kinroll) VERSION", as every program's --version prints it.
std::string version_text(const std::string& program);

// The word of `words` that `typed` is most likely a slip for (a letter left out, added,
// changed or two letters swapped, at most two such slips and fewer than half the word's
// letters), or nullopt when none is that near. Of two equally near, the first listed.
std::optional<std::string> nearest_word(const std::string& typed, const std::vector<std::string>& words);

// The long and short option names of `app` ("--data", "-o"), for nearest_word.
std::vector<std::string> option_names(const CLI::App& app);

// "; did you mean WORD?" for a slip, else "; see 'COMMAND --help'": the end of a usage message.
std::string usage_hint(const std::string& typed, const std::vector<std::string>& words, const std::string& command);

// The command line of a program that takes only --help and --version, which answer under
// the name the program was started by (argv[0]'s last part; `default_name` without one).
// Returns the exit status when it was one of those (the text on standard output, status 0)
// or something else (one line on standard error, status 2); nullopt when the program is to
// start.
std::optional<int> program_options(int argc, char** argv, const std::string& default_name,
                                   const std::string& description, const std::string& footer);

}  // namespace console
