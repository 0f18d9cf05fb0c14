// The data base as the subcommands meet it: the --data option, the folder opened read-only
// with the charts program's own loader, and a PERSON argument turned into a person number.
#pragma once
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "charts/charts/chart_run.h"
#include "editing/data_base.h"

namespace cli {

// --data DIR: the folder of KINROL.OPT and the data base (default the current folder).
void add_data_option(CLI::App& command, std::string& folder);

// Failure{1, "no Kinroll data base here (KINROL.OPT not found); give --data DIR"} (or "in
// FOLDER") for a folder without an options file; any other fault of the folder is left to
// the loader, which names it.
void require_options_file(const std::string& folder);

// Opens `folder` (charts::open_data_base_folder) and says each loading warning on standard
// error; a failure to open becomes cli::Failure{1, "NAME (path): reason"}.
// `quiet` leaves the warnings unsaid: the caller counts them (load.warnings).
charts::DataBaseLoad open_data(const std::string& folder, bool quiet = false);
// Throws the usage failure (status 2) for a KINROLL_TODAY that names no day.
void require_sound_today();

// The record identities (xref and surname) the GEDCOM import kept beside the data base of
// `folder`, one per person record; none where there is no regular KINROL.GID or it belongs to
// another person file (said on standard error). Call it after open_data: it opens the data
// base again.
std::vector<editing::Identity> record_identities(const std::string& folder);

// The person records whose name holds `text` (code page 437): as stored when any name holds
// it so, and otherwise without regard to capitals and accents ("sjoberg" finds "Sjöberg").
// An exact match always wins over a loose one. Empty text: every record. "@XREF@", a GEDCOM
// xref the import kept in the record identities, gives that individual's records.
std::vector<int> records_named(const std::string& text);

// The person PERSON names (`argument` names the argument in messages): a person number from
// 1 to person_count, or code page 437 text that the name of exactly one individual holds
// (as records_named finds it; an individual's further marriage records count with its first
// record, which is the one taken). Every way a person is named on the command line comes
// through here. Text that fits nobody, or a number outside the data base, is Failure{1};
// text that fits several lists them on standard error (number, name, life years) under a
// first line naming the argument, and is Failure{2} with nothing more to say.
int resolve_person(const std::string& text, const std::string& argument, const std::string& shown_text);

}  // namespace cli
