// Making a chart without anyone at the keyboard: the data base folder opened read-only, the
// very chart code of the program run with the screen unseen and the pause off, and the lines
// the Diskette-File would get handed to the caller. The kinroll tool, pictures, exports and
// the site make their charts through here; there is no second chart code.
//
//   charts::DataBaseLoad load = charts::open_data_base_folder("family");   // ProgramEnd on failure
//   for (const std::string& w : load.warnings) std::cerr << w << '\n';
//   charts::ChartRequest request;
//   request.kind = charts::ChartKind::descendants;
//   request.person = 1;
//   charts::ChartLines chart = charts::chart_lines(request);   // chart.lines: code page 437
//
// Everything runs on the program's one state (settings, person table, console); one data base
// is open at a time, and the interactive program must not run in the same process meanwhile.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "charts/output/report.h"

namespace charts {

enum class ChartKind { pedigree, ancestors, descendants, family, relations, scan };

// "pedigree", "ancestors", "descendants", "family", "relations", "scan" and back.
const char* chart_kind_name(ChartKind kind);
std::optional<ChartKind> chart_kind_named(const std::string& name);

// One RUN of a chart menu with the settings the menus would have made.
struct ChartRequest {
  ChartKind kind = ChartKind::pedigree;
  int person = 0;              // the selected person, 1 to person_count (not for scan)
  int second_person = 0;       // relations: the 2nd individual
  std::string scan_text;       // scan: the partial name (trailing blanks are dropped, as SELECT does)
  std::string generations = "4";  // as GENERATIONS takes it: text read as a number
  bool dates = false;          // DATES YES
  bool ids = false;            // IDS YES
  bool notes = false;          // NOTES YES
  bool printer = false;        // PRINTER YES: the chart goes to the printer as well
};

struct DataBaseLoad {
  int persons = 0;  // person_count; 0 for a data base with nobody in it
  // What the program would have said on row 25 while loading, without its "Press [Esc] to
  // continue", e.g. "Data Base Out of Sequence - Use REORG to fix ...".
  std::vector<std::string> warnings;
};

// A data folder's options file and the data base files it names, as host paths: drive
// letters map to KINROLL_DRIVE_<L>, else to the folder; a name is found in any case.
struct DataFolderFiles {
  std::string options;
  std::string db1;
  std::string db2;
  std::string db4;
};

// The one judgement of a data folder, for the chart runs and the data base check alike:
// reads `folder`/KINROL.OPT (read-only; no other file is opened, nothing is created) into the
// settings and returns the paths of the files, the data base files not yet looked at. A
// folder that is not there or no folder, an options file that is missing, a folder, no
// regular file (a pipe would hold the open up) or without the version mark "3." ends with
// console::ProgramEnd{1, "KINROL.OPT (path): reason"} (the folder alone for a folder). Leaves
// the program state as it was apart from the settings the options file gives.
DataFolderFiles read_data_folder_options(const std::string& folder);

// Resets the whole program state, installs the unattended console (every pause is passed at
// once, nothing is shown) and reads the options file of `folder` with
// read_data_folder_options: file names, printer codes, colours. Opens no data base file.
DataFolderFiles read_options_of_folder(const std::string& folder);

// read_options_of_folder, then opens the three data base files read-only and loads the person
// table with the program's own loader. Never creates or changes a file: a data base file that
// is missing, a folder or no regular file ends with console::ProgramEnd{1, "NAME (path):
// reason"} before anything is opened.
DataBaseLoad open_data_base_folder(const std::string& folder);

// Runs the chart of `request` on the open data base exactly as the charts program's menus do
// with WAITING NO, giving `sink` every line the Diskette-File would get (code page 437,
// trailing blanks removed, no line end) at the moment it is made. A person number outside 1
// to person_count counts as nobody selected. Returns the row-25 messages the run met, e.g.
// "Use SELECT option before RUN ..." (then no line was made). Printer failures and the like
// end with console::ProgramEnd, as in the program.
std::vector<std::string> run_chart(const ChartRequest& request, const ReportSink& sink);

struct ChartLines {
  std::vector<std::string> lines;     // exactly the Diskette-File's lines for this chart
  std::vector<std::string> messages;  // as run_chart returns them
  // With names: for each line, where the chart put the name of which person.
  std::vector<std::vector<NameMark>> names;
};
// run_chart collecting the lines, and with `names` where each person's name stands.
ChartLines chart_lines(const ChartRequest& request, bool names = false);

}  // namespace charts
