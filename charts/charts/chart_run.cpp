// Charts for the kinroll tool and its kin: the menus' RUN steps replayed on an unattended
// console. The data base is only ever read, and nothing is opened that is not there.
#include "charts/charts/chart_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "charts/charts/ancestors.h"
#include "charts/charts/chart_frame.h"
#include "charts/charts/descendants.h"
#include "charts/charts/family_group.h"
#include "charts/charts/names_scan.h"
#include "charts/charts/pedigree.h"
#include "charts/charts/relations.h"
#include "charts/database/person_table.h"
#include "charts/shell/menu.h"
#include "charts/shell/settings.h"
#include "charts/shell/startup.h"
#include "console/backend.h"
#include "console/console.h"
#include "console/files.h"

namespace charts {
namespace {

namespace fs = std::filesystem;

constexpr int kMessageRow = 25;
constexpr const char* kEscPrompt = "Press [Esc] to continue";

constexpr std::array<const char*, 6> kKindNames{"pedigree", "ancestors", "descendants", "family", "relations", "scan"};

// Nobody is at the keyboard: every wait is answered with Esc at once, which is all that any
// pause of a chart run accepts, and what row 25 said before it is kept for the caller.
class UnattendedBackend : public console::Backend {
 public:
  void present(const console::Screen&) override {}
  std::optional<console::Key> poll_key() override { return std::nullopt; }
  console::Key wait_key() override {
    keep_message(console::screen().row_text(kMessageRow));
    return console::char_key(console::kEsc);
  }
  double now() override { return clock_; }
  void sleep_until(double t) override {
    if (t > clock_) clock_ = t;
  }
  void bell() override {}

  std::vector<std::string> take_messages() { return std::exchange(messages_, {}); }

 private:
  void keep_message(std::string row) {
    if (const std::size_t prompt = row.rfind(kEscPrompt); prompt != std::string::npos) row.erase(prompt);
    const std::size_t last = row.find_last_not_of(' ');
    if (last != std::string::npos) messages_.push_back(row.substr(0, last + 1));
  }

  double clock_ = 0.0;
  std::vector<std::string> messages_;
};

UnattendedBackend& unattended() {
  static UnattendedBackend backend;
  return backend;
}

[[noreturn]] void not_there(const std::string& what, int error_number) {
  throw console::ProgramEnd{1, what + ": " + std::strerror(error_number), ""};
}

// A data folder's file as the program finds it: drive letters mapped, the name's case found.
std::string host_file(const std::string& dos_name, const std::string& folder) {
  const std::string path = console::host_path(dos_name, folder);
  // A folder such as "b:x" must not read as a drive letter when the path is opened again.
  return path.size() >= 2 && path[1] == ':' ? "./" + path : path;
}

// The program would create a missing file; here it is a failure, so nothing is left behind.
// A pipe or a device would hold the open up, or never end; a link out of the data folder
// would show a file of the user's that the folder's sender chose.
void require_file(const std::string& dos_name, const std::string& path) {
  const std::string what = dos_name == path ? path : dos_name + " (" + path + ")";
  std::string refusal;
  const int fd = console::open_data_folder_file(path, O_RDONLY, refusal);
  if (fd >= 0) {
    ::close(fd);
    return;
  }
  if (!refusal.empty()) throw console::ProgramEnd{1, what + ": " + refusal, ""};
  not_there(what, errno);
}

// The RUN choice of each chart menu, with what the menu does around it.
void run_menu_choice(ChartKind kind) {
  switch (kind) {
    case ChartKind::pedigree: run_pedigree_chart(); break;
    case ChartKind::ancestors: run_ancestors_chart(); break;
    case ChartKind::descendants: run_descendants_chart(); break;
    case ChartKind::family: run_family_group_sheet(); break;
    case ChartKind::relations:
      show_menu_choice();
      run_relations_chart();
      end_printed_chart();
      break;
    case ChartKind::scan:
      settings.selected_person = 0;
      run_names_scan();
      end_printed_chart();
      break;
  }
  draw_banner();
}

int selectable(int n) { return n >= 1 && n <= person_count ? n : 0; }

std::string without_trailing_blanks(const std::string& text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// What SELECT, GENERATIONS, DATES, IDS, NOTES and PRINTER would have left in the settings.
void apply(const ChartRequest& request) {
  settings.selected_person = selectable(request.person);
  settings.name_text = person(settings.selected_person).name;
  settings.second_person = selectable(request.second_person);
  settings.second_name_text = person(settings.second_person).name;
  if (request.kind == ChartKind::scan) settings.name_text = without_trailing_blanks(request.scan_text);
  settings.generations = request.generations;
  settings.print_dates = request.dates;
  settings.print_ids = request.ids;
  settings.print_notes = request.notes;
  settings.printer_reports = request.printer;
  if (request.printer) console::printer_width(150);
  settings.pause_at_bottom = false;
  settings.diskette_file_open = false;
}

// The sink is the caller's only for the one run, whatever ends it.
struct SinkInstalled {
  explicit SinkInstalled(const ReportSink& sink) { report_sink = sink; }
  ~SinkInstalled() { report_sink = nullptr; }
  SinkInstalled(const SinkInstalled&) = delete;
  SinkInstalled& operator=(const SinkInstalled&) = delete;
};

}  // namespace

const char* chart_kind_name(ChartKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

std::optional<ChartKind> chart_kind_named(const std::string& name) {
  for (std::size_t i = 0; i < kKindNames.size(); ++i)
    if (name == kKindNames[i]) return static_cast<ChartKind>(i);
  return std::nullopt;
}

DataFolderFiles read_data_folder_options(const std::string& folder) {
  const std::string where = folder.empty() ? "." : folder;
  std::error_code ec;
  if (!fs::is_directory(where, ec)) not_there(where, fs::exists(where, ec) ? ENOTDIR : ENOENT);

  DataFolderFiles files;
  files.options = host_file("KINROL.OPT", where);
  require_file("KINROL.OPT", files.options);
  if (!read_options_file(files.options))
    throw console::ProgramEnd{
        1, "KINROL.OPT (" + files.options + "): Invalid KINROL.OPT file (no version mark \"3.\")", ""};
  files.db1 = host_file(settings.db1_file_name, where);
  files.db2 = host_file(settings.db2_file_name, where);
  files.db4 = host_file(settings.db4_file_name, where);
  return files;
}

DataFolderFiles read_options_of_folder(const std::string& folder) {
  reset_charts_state();
  console::install_backend(&unattended());
  unattended().take_messages();
  DataFolderFiles files = read_data_folder_options(folder);
  settings.pause_at_bottom = false;
  return files;
}

DataBaseLoad open_data_base_folder(const std::string& folder) {
  const DataFolderFiles files = read_options_of_folder(folder);
  // All three are checked before the first is opened, so that a failure opens nothing.
  require_file(settings.db1_file_name, files.db1);
  require_file(settings.db2_file_name, files.db2);
  require_file(settings.db4_file_name, files.db4);
  settings.db1_file_name = files.db1;
  settings.db2_file_name = files.db2;
  settings.db4_file_name = files.db4;

  load_person_table();
  return DataBaseLoad{person_count, unattended().take_messages()};
}

std::vector<std::string> run_chart(const ChartRequest& request, const ReportSink& sink) {
  unattended().take_messages();
  apply(request);
  {
    const SinkInstalled installed(sink);
    run_menu_choice(request.kind);
  }
  return unattended().take_messages();
}

ChartLines chart_lines(const ChartRequest& request, bool names) {
  ChartLines chart;
  if (!names) {
    chart.messages = run_chart(request, [&chart](const std::string& line) { chart.lines.push_back(line); });
    return chart;
  }
  struct NamesInstalled {
    explicit NamesInstalled(ChartLines& chart) {
      named_report_sink = [&chart](const std::string& line, const std::vector<NameMark>& marks) {
        chart.lines.push_back(line);
        chart.names.push_back(marks);
      };
    }
    ~NamesInstalled() { named_report_sink = nullptr; }
    NamesInstalled(const NamesInstalled&) = delete;
    NamesInstalled& operator=(const NamesInstalled&) = delete;
  } installed(chart);
  chart.messages = run_chart(request, nullptr);
  return chart;
}

}  // namespace charts
