// `kinroll export-gedcom`: the data base as GEDCOM 5.5.1 for any genealogy program. The data
// folder is only read; damaged links are left out, each with a warning on standard error.
#include <iostream>
#include <string>

#include "cli/command.h"
#include "cli/data_base.h"
#include "cli/living_options.h"
#include "cli/output_file.h"
#include "charts/charts/chart_run.h"
#include "charts/database/data_base_check.h"
#include "console/console.h"
#include "console/cp437.h"
#include "exchange/gedcom_export.h"

namespace cli {
namespace {

struct ExportOptions {
  std::string data = ".";
  std::string output;
  // A GEDCOM goes to another program of the user's: everything, unless asked otherwise.
  LivingOptions living{charts::LivingShown::show, charts::kLivingYears};
  bool quiet = false;
};

int run_export(const ExportOptions& options) {
  refuse_data_folder_file(options.output, options.data);
  require_sound_today();
  require_options_file(options.data);
  // Opened read-only by the charts' own loader; a missing file ends here with its reason.
  charts::open_data_base_folder(options.data);
  const charts::DataBaseCheck data_check = charts::check_data_base(".");
  if (!data_check.unreadable.empty()) throw Failure{1, console::cp437::to_utf8(data_check.unreadable.front())};
  // The xrefs and surnames the import kept (read before the living are withheld: reading
  // them opens the data base again).
  const std::vector<exchange::RecordIdentity> identities = record_identities(options.data);
  withhold_living(options.living);
  const auto exported = exchange::export_gedcom(data_check, console::today(), KINROLL_VERSION, identities);
  if (!options.quiet)
    for (const auto& warning : exported.warnings) std::cerr << "kinroll: warning: " << warning << '\n';
  const std::string counted = options.quiet && !exported.warnings.empty() ? "; " + warnings_count(exported.warnings.size()) : "";
  if (options.output.empty() || options.output == "-") {
    std::cout << exported.text << std::flush;
    if (!std::cout) throw Failure{1, "standard output: cannot be written"};
    // The GEDCOM has standard output: the count is the one line said.
    if (!counted.empty()) std::cerr << "kinroll: export-gedcom: " << warnings_count(exported.warnings.size()) << '\n';
    return 0;
  }
  write_output_file(options.output, exported.text);
  std::cerr << "kinroll: wrote " << options.output << ": " << exported.individuals << " persons, "
            << exported.families << (exported.families == 1 ? " family" : " families") << counted << '\n';
  return 0;
}

Runner add_export_gedcom_command(CLI::App* command) {
  auto options = std::make_shared<ExportOptions>();
  add_data_option(*command, options->data);
  add_living_options(*command, options->living);
  command->add_option("-o,--output", options->output, "The GEDCOM file to write (default: standard output)")
      ->option_text("FILE");
  add_quiet_option(*command, options->quiet);
  command->footer("Example: kinroll export-gedcom --data examples/sample -o family.ged");
  return [options] { return run_export(*options); };
}

const bool registered = register_command(
    {60, "export-gedcom", "Write the data base as GEDCOM 5.5.1 (UTF-8)", add_export_gedcom_command});

}  // namespace
}  // namespace cli
