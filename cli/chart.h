// `kinroll chart KIND PERSON`: the options of the subcommand, apart from their use, so that
// further forms of output add their options and their writer beside the text.
#pragma once
#include <CLI/CLI.hpp>
#include <string>

#include "charts/charts/chart_run.h"
#include "cli/output.h"

namespace cli {

struct ChartOptions {
  std::string kind;
  std::string person;  // PERSON, or the partial name for scan
  std::string second;  // --second PERSON (relations)
  std::string generations = "4";
  bool generations_given = false;  // -g on the command line, not the default
  bool dates = false;
  bool ids = false;
  bool notes = false;
  bool printer = false;
  std::string data = ".";
  Encoding encoding = Encoding::utf8;
};

// Adds KIND, PERSON and the chart options to `command`.
void add_chart_options(CLI::App& command, ChartOptions& options);

// Opens the data base of the options and turns them into the request the chart menus would
// make, resolving PERSON and --second (cli::Failure when one fits nobody or several, or a
// setting is not one the program takes). Generations the chart cannot show are one notice
// on standard error, as the chart itself shows what it can.
charts::ChartRequest chart_request_of(const ChartOptions& options);

// A row-25 message the chart run met, as one line of the tool (UTF-8): without its trailing
// " ...", and a printer's failure naming the printer.
std::string chart_message(std::string message);

}  // namespace cli
