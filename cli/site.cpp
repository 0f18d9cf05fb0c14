// `kinroll site`: the family web site of a data base, written to a folder of its own.
#include <filesystem>
#include <iostream>
#include <memory>

#include "charts/charts/chart_run.h"
#include "charts/shell/settings.h"
#include "cli/command.h"
#include "cli/data_base.h"
#include "cli/drawing_module.h"
#include "cli/living_options.h"
#include "console/cp437.h"
#include "site/site.h"

namespace {

// Turns the command line into one site::SiteRequest and reports what site::write_site did with it.
// The parser fills the options, then run_site checks the title, opens the data base, refuses an
// empty one, and only then builds the request. The data base's file names come from the shared
// charts::settings, not from the options.
struct SiteOptions {
  std::string data = ".";
  std::string output;
  std::string title;
  bool force = false;
  int generations = 0;
  cli::LivingOptions living;
  bool quiet = false;
};

// The title goes into every page: it must be text, and text without control characters.
void check_title(const std::string& title) {
  // The loop has no step of its own: next_utf8 moves i past the character it has read.
  for (std::size_t i = 0; i < title.size();) {
    const std::optional<char32_t> c = console::cp437::next_utf8(title, i);
    if (!c) throw cli::Failure{2, "--title: is not UTF-8 text"};
    // Refuses 0x00-0x1F and 0x7F-0x9F, so a tab or a line feed counts as wrong too, while 0xA0 and
    // above pass.
    if (*c < 0x20 || (*c >= 0x7F && *c < 0xA0)) throw cli::Failure{2, "--title: holds a control character"};
  }
}

int run_site(const SiteOptions& options) {
  // Comes before the data base is opened, so a wrong title ends with status 2 without any loading.
  check_title(options.title);
  const charts::DataBaseLoad load = cli::open_data(options.data, options.quiet);
  if (load.persons == 0) throw cli::Failure{1, options.data + ": the data base holds nobody; no site is written"};

  site::SiteRequest request;
  request.output = options.output;
  request.title = options.title;
  request.force = options.force;
  request.generations = options.generations;
  request.living = options.living.shown;
  request.living_years = options.living.years;
  request.drawing = &cli::svg_drawing_functions();
  // Drive letters may send a data base file elsewhere: its folder is kept clear of the site too.
  request.protected_folders = {options.data};
  // A relative name is made absolute against the current folder before its last part is cut off:
  // with /home/x current, "b/KINROL.DB1" gives /home/x/b. Files that share a folder add it more
  // than once.
  for (const std::string* file : {&charts::settings.db1_file_name, &charts::settings.db2_file_name, &charts::settings.db4_file_name})
    request.protected_folders.push_back(std::filesystem::absolute(*file).parent_path());
  const site::SiteSummary summary = site::write_site(request);
  if (!summary.kept.empty()) {
    std::string names;
    for (const std::string& name : summary.kept) names += (names.empty() ? "" : ", ") + name;
    // Goes to standard error, which leaves the summary on standard output as a single line.
    std::cerr << "kinroll: " << options.output << ": kept what kinroll site did not write: " << names << '\n';
  }
  std::cout << "kinroll site: " << summary.persons << (summary.persons == 1 ? " person, " : " persons, ") << summary.files
            << " files, " << summary.bytes << " bytes in " << options.output;
  // With --quiet the number of warnings is still added to the summary, so they do not pass
  // unnoticed.
  if (options.quiet && !load.warnings.empty()) std::cout << "; " << cli::warnings_count(load.warnings.size());
  std::cout << '\n';
  return 0;
}

cli::Runner add_site_command(CLI::App* command) {
  auto options = std::make_shared<SiteOptions>();
  cli::add_data_option(*command, options->data);
  command->add_option("-o,--output", options->output, "The folder the site is written to")->type_name("FOLDER")->required();
  command->add_option("--title", options->title, std::string("The site's title (default: \"") + site::kDefaultTitle + "\")")
      ->type_name("TEXT");
  command->add_flag("--force", options->force, "Replace the site in FOLDER, keeping what else is there");
  command->add_option("-g,--generations", options->generations,
                      "Generations of every chart (default: each chart's own)")
      ->check(CLI::Range(1, 99))
      ->option_text("N");
  cli::add_living_options(*command, options->living);
  cli::add_quiet_option(*command, options->quiet);
  command->footer("Example:\n  kinroll site --data examples/sample -o family-site --title \"The Sjöbergs\"\n"
                  "The pages work when opened from the folder and on any web server.");
  // The copy of the shared pointer keeps the options alive after this function returns; the parser
  // writes into them through references.
  return [options] { return run_site(*options); };
}

const bool registered = cli::register_command(
    {80, "site", "Write the family's web site: person pages, an index of names, the charts", add_site_command});

}  // namespace
