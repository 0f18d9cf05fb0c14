/*
 * Ties the two options on the presumed living to a caller's LivingOptions, and later hands the
 * parsed values with today's date to the charts' withholding. CLI11 writes into that struct while
 * parsing, so it must outlive the parse, and withhold_living is called after it, on an open data
 * base.
 */
#include "cli/living_options.h"

#include <map>
#include <string>

#include "console/console.h"

namespace cli {

// options.shown is read here for the help text, so a command with another default sets it before
// this call, as export-gedcom does with show.
void add_living_options(CLI::App& command, LivingOptions& options) {
  const std::map<std::string, charts::LivingShown> choices{
      {"show", charts::LivingShown::show}, {"names", charts::LivingShown::names}, {"hide", charts::LivingShown::hide}};
  command
      .add_option("--living", options.shown,
                  std::string("What the presumed living show: all, the name only, or none (default: ") +
                      charts::living_shown_name(options.shown) + ")")
      ->transform(CLI::CheckedTransformer(choices, CLI::ignore_case))
      ->option_text("show|names|hide");
  command
      .add_option("--living-years", options.years,
                  "Presumed living: no death and born less than N years ago (default: " +
                      std::to_string(charts::kLivingYears) + ")")
      ->check(CLI::Range(1, 200))
      ->option_text("N");
}

std::vector<bool> withhold_living(const LivingOptions& options) {
  return charts::withhold_living(options.shown, options.years, console::today());
}

}  // namespace cli
