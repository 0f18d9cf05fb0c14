// The options of what an output shows of the persons presumed living, the same on every
// subcommand that publishes or exports a family: --living show|names|hide, --living-years N.
#pragma once
#include <CLI/CLI.hpp>

#include "charts/database/living.h"

namespace cli {

struct LivingOptions {
  charts::LivingShown shown = charts::LivingShown::names;
  int years = charts::kLivingYears;
};

// Adds both options to `command`, with `options` holding their defaults.
void add_living_options(CLI::App& command, LivingOptions& options);

// Withholds the living on the open data base as `options` say (charts::withhold_living, with
// today's date); the presumed living by person number.
std::vector<bool> withhold_living(const LivingOptions& options);

}  // namespace cli
