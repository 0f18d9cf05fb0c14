// The data base as the subcommands meet it: the --data option, the folder opened read-only
// with the charts program's own loader, and a PERSON argument turned into a person number.
#pragma once
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "charts/charts/chart_run.h"

namespace cli {

// --data DIR: the folder of KINROL.OPT and the data base (default the current folder).
void add_data_option(CLI::App& command, std::string& folder);

// Opens `folder` (charts::open_data_base_folder) and says each loading warning on standard
// error; a failure to open becomes cli::Failure{1, "NAME (path): reason"}.
charts::DataBaseLoad open_data(const std::string& folder);
// Throws the usage failure (status 2) for a KINROLL_TODAY that names no day.
void require_sound_today();

// The person PERSON names (`argument` names the argument in messages): a person number from
// 1 to person_count, or code page 437 text that the name of exactly one individual holds
// (case as stored; an individual's further marriage records count with its first record,
// which is the one taken). Text that fits nobody, or a number outside the data base, is
// Failure{1}; text that fits several lists them on standard error (number, name, life
// years) under a first line naming the argument, and is Failure{2} with nothing more to say.
int resolve_person(const std::string& text, const std::string& argument, const std::string& shown_text);

}  // namespace cli
