// The person options `kinroll add` and `kinroll change` share: --name, --sex, --born,
// --born-place, --died, --died-place; an option given with an empty value clears its field.
#pragma once
#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "editing/operations.h"

namespace cli {

struct PersonFieldOptions {
  std::optional<std::string> name, sex, born, born_place, died, died_place;
  // Adds the options to `command`; `adding` makes --sex required and leaves --name out
  // (add takes the name as its argument).
  void add_to(CLI::App& command, bool adding);
  // The change the options ask for, texts turned into code page 437 (a usage error for a
  // character the data base cannot hold).
  editing::PersonChange change() const;
};

}  // namespace cli
