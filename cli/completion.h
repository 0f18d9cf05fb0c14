// Shell completion for bash, zsh and fish, answered from the command line's own definition:
// the scripts only hand the words typed to `kinroll __complete`, so what they offer is always
// what --help lists, with the person numbers and names of the data base at hand.
#pragma once
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace cli {

// The hidden word that starts a completion: `kinroll __complete WORD... CURRENT`.
inline constexpr const char* kCompleteCommand = "__complete";

// Writes to standard output what may stand in place of the last of `words` (the word being
// typed, empty for a new one) after the others, which follow "kinroll". The first line is
// the kind of answer: "words" (the lines after it, each a candidate, a tab and a description
// where there is one), "files" or "folders" (the shell offers its own). Never fails: a data
// base that cannot be read offers no persons. Returns 0.
int complete_command_line(const CLI::App& app, const std::vector<std::string>& words);

}  // namespace cli
