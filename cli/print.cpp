// `kinroll print REPORT-FILE -w WIDTH`: the Diskette-File printed in strips, as the charts
// program's PRINT does, to the printer or with `-o -` to standard output.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "charts/charts/chart_run.h"
#include "charts/output/diskette.h"
#include "charts/shell/settings.h"
#include "cli/command.h"
#include "cli/data_base.h"
#include "console/console.h"
#include "console/files.h"
#include "console/printer.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

// The widths PRINT's question takes; it reads others as 80 or 240.
constexpr int kMaxWidth = 240;
constexpr const char* kStandardOutput = "/dev/stdout";

struct PrintOptions {
  std::string report_file;
  int width = 0;
  std::string output;
  std::string data = ".";
};

int print_report(const PrintOptions& o) {
  if (!o.output.empty() && o.output != "-")
    throw Failure{2, "-o " + o.output + ": only - (standard output) is taken; without -o the strips go to the printer"};
  std::error_code ec;
  const fs::file_status status = fs::status(o.report_file, ec);
  if (status.type() == fs::file_type::not_found)
    throw Failure{1, o.report_file + ": " + std::strerror(ENOENT)};
  if (status.type() == fs::file_type::directory) throw Failure{1, o.report_file + ": " + std::strerror(EISDIR)};

  charts::DataFolderFiles files;
  require_options_file(o.data);
  try {
    files = charts::read_options_of_folder(o.data);
  } catch (const console::ProgramEnd& end) {
    throw Failure{1, end.message + " (the printer codes come from it; --data names its folder)"};
  }
  // The file named here is the user's own, a link of theirs included: it is taken where the
  // link leads (the Diskette-File rule refuses a link only for a file a data folder brought).
  // A name such as "b:x" must not read as a drive letter.
  const std::string named = o.report_file.size() >= 2 && o.report_file[1] == ':' ? "./" + o.report_file : o.report_file;
  const fs::path resolved = fs::canonical(named, ec);
  const std::string path = ec ? named : resolved.string();
  charts::settings.report_file_name = path;
  // The printer must not write into this data base, wherever its folder is.
  console::keep_printer_off({path, files.options, files.db1, files.db2, files.db4});
  // The printer stream is the console's own: standard output becomes its destination.
  if (o.output == "-") ::setenv("KINROLL_PRINTER", kStandardOutput, 1);
  charts::StripsPrinted printed = charts::StripsPrinted::done;
  std::string reason;
  std::string notice;
  try {
    printed = charts::print_strips(o.width);
    reason = printed == charts::StripsPrinted::printer_failed ? console::take_printer_failure() : console::file_failure();
    console::shutdown_devices();
    // A printer command that failed at its end is said once it has ended.
    notice = console::take_printer_notice();
  } catch (const console::ProgramEnd& end) {
    throw Failure{1, end.message};
  }
  if (printed == charts::StripsPrinted::file_failed) throw Failure{1, o.report_file + ": " + reason};
  if (printed == charts::StripsPrinted::done && !notice.empty()) throw Failure{1, notice};
  if (printed == charts::StripsPrinted::printer_failed) {
    // A reader that went away ends the printing quietly, as for every other output.
    if (o.output == "-" && reason == std::strerror(EPIPE)) throw Failure{0, ""};
    const char* printer = std::getenv("KINROLL_PRINTER");
    throw Failure{1, std::string("Printer (") + (printer && *printer ? printer : "LPT1.PRN") + "): " + reason};
  }
  return 0;
}

Runner setup_print_command(CLI::App* command) {
  auto o = std::make_shared<PrintOptions>();
  command->footer(
      "Every chart is printed once for its first WIDTH columns, and wide charts again, strip after\n"
      "strip, with the printer codes of KINROL.OPT. The printer is KINROLL_PRINTER (default LPT1.PRN).\n"
      "Examples:\n"
      "  kinroll print KINROL.RPT -w 80\n"
      "  kinroll print KINROL.RPT -w 132 -o - | lp -o raw");
  command->add_option("REPORT-FILE", o->report_file, "The Diskette-File to print (KINROL.RPT)")->required();
  command->add_option("-w,--width", o->width, "Printer width in characters, 1 to 240")
      ->required()
      ->check(CLI::Range(1, kMaxWidth))
      ->option_text("WIDTH REQUIRED");
  command->add_option("-o,--output", o->output, "- : write the printer's bytes to standard output")->option_text("-");
  add_data_option(*command, o->data);
  return [o] { return print_report(*o); };
}

const bool registered = register_command(
    {30, "print", "Print a Diskette-File in strips no wider than the printer", setup_print_command});

}  // namespace
}  // namespace cli
