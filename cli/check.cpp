// `kinroll check`: the data base check, one line a finding and a summary line on standard
// output. Status 0 when nothing was found, 1 when something was or the files cannot be
// read. No file is created or changed, not even the options file.
#include <iostream>
#include <memory>
#include <string>

#include "charts/charts/chart_run.h"
#include "charts/database/data_base_check.h"
#include "charts/shell/settings.h"
#include "cli/command.h"
#include "cli/data_base.h"
#include "cli/output.h"
#include "console/console.h"

namespace cli {
namespace {

// Files that cannot be read are the data's fault, as everywhere in the tool; the message
// tells them from findings.
constexpr int kUnreadable = 1;

struct CheckOptions {
  std::string data = ".";
};

// The options file is judged as every chart run judges it.
void read_file_names(const std::string& folder) {
  charts::reset_charts_state();
  require_options_file(folder);
  try {
    charts::read_data_folder_options(folder);
  } catch (const console::ProgramEnd& end) {
    throw Failure{kUnreadable, end.message};
  }
}

int run_check(const CheckOptions& options) {
  read_file_names(options.data);
  const charts::DataBaseCheck data_check = charts::check_data_base(options.data);
  if (!data_check.unreadable.empty()) {
    for (std::size_t i = 0; i + 1 < data_check.unreadable.size(); ++i)
      std::cerr << "kinroll: " << data_check.unreadable[i] << '\n';
    throw Failure{kUnreadable, data_check.unreadable.back()};
  }
  const int status = data_check.findings.empty() ? 0 : 1;
  try {
    LineOutput out(Encoding::utf8);
    for (const charts::Finding& finding : data_check.findings) out.line(charts::finding_line(finding));
    out.line(charts::summary_line(data_check));
    out.flush();
  } catch (const Failure& failure) {
    // A reader that went away ends the check quietly, but the status still says what was found.
    if (failure.status == 0 && failure.message.empty()) return status;
    throw;
  }
  return status;
}

Runner add_check_command(CLI::App* check) {
  auto options = std::make_shared<CheckOptions>();
  add_data_option(*check, options->data);
  check->footer(
      "Reads the data base as the charts program does and lists every problem the charts would meet\n"
      "or step over without a word, one line each with its file, record number and field, then a\n"
      "summary line. Status 0: nothing found; 1: problems found, or the files cannot be read.\n"
      "No file is changed or created.\n"
      "Examples:\n"
      "  kinroll check --data ~/family\n"
      "  kinroll check >/dev/null || echo 'the data base needs mending'");
  return [options] { return run_check(*options); };
}

const bool registered = register_command(
    {40, "check", "List every problem the charts would meet in the data base", add_check_command});

}  // namespace
}  // namespace cli
