// The `kinroll` command line on arbitrary arguments, run in-process on the sample family, in
// the run's folder and in its folder "family" (with the family as GEDCOM beside it,
// family.ged). An input is the arguments cut at 0
// bytes (at most 24). A "/" in an argument becomes "_", so that no argument names a file
// outside the run's own folder. Only import-gedcom, sample and the commands that change a data
// base may write one, and what these leave must pass the data base check (a parent numbered
// above its child, which they make with a notice, apart).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "charts/charts/chart_run.h"
#include "charts/database/data_base_check.h"
#include "cli/command.h"
#include "cli/drawing_module.h"
#include "console/console.h"
#include "exchange/unicode_module.h"
#include "fuzz/support/sample.h"
#include "fuzz/support/sandbox.h"

// The drawing and ICU code are linked in, as the tool's modules would load them.
namespace {
const bool linked_modules = (cli::use_linked_drawing(drawing::linked_functions()),
                             exchange::use_linked_unicode(exchange::unicode::linked_functions()), true);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kMaxArguments = 24;
  std::vector<std::string> arguments{"kinroll", ""};
  for (std::size_t i = 0; i < size && arguments.size() <= kMaxArguments; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\0') {
      arguments.emplace_back();
    } else {
      arguments.back().push_back(c == '/' ? '_' : c);
    }
  }
  std::vector<char*> argv;
  for (auto& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);

  fuzz::Sandbox& box = fuzz::sandbox();
  box.begin_run();
  box.guard("family.ged", fuzz::sample_gedcom());
  static const char* const kWriters[] = {"import-gedcom", "init", "add", "change", "marry", "marriage",
                                         "parents", "delete", "note", "reorg", "undo", "sample"};
  const bool writing = std::any_of(std::begin(kWriters), std::end(kWriters), [&](const char* name) {
    return std::find(arguments.begin(), arguments.end(), name) != arguments.end();
  });
  const std::string options = fuzz::options_file("27,64/18/15/27,50/12/");
  for (const std::string folder : {"", "family/"}) {
    if (writing) {
      box.write(folder + "KINROL.OPT", options);
    } else {
      box.guard(folder + "KINROL.OPT", options);
    }
    fuzz::write_sample_family(box, !writing, folder);
  }
  {
    fuzz::QuietOutput quiet;
    cli::run_kinroll(static_cast<int>(argv.size()) - 1, argv.data());
  }
  if (writing)
    for (const std::string folder : {".", "family"}) {
      try {
        charts::read_options_of_folder(folder);
      } catch (const console::ProgramEnd&) {
        continue;
      }
      for (const charts::Finding& finding : charts::check_data_base(folder).findings)
        if (finding.kind != charts::FindingKind::parent_not_below) __builtin_trap();
    }
  box.end_run();
  return 0;
}
