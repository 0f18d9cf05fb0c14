// Opening the data base for a subcommand and finding the person an argument means.
#include "cli/data_base.h"

#include <filesystem>
#include <iostream>

#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "charts/shell/settings.h"
#include "cli/command.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/files.h"
#include "editing/store.h"

namespace cli {
namespace {

// Any number past the largest data base.
constexpr int kNoPerson = charts::kMaxPersons + 1;

bool all_digits(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The names scan's rule: a further marriage record directly behind the individual's first
// record repeats the name and names its principal record.
bool continues_individual(int n) {
  return n > 1 && charts::person(n).name == charts::person(n - 1).name &&
         charts::field_text(charts::read_person_record(n), charts::person_field::principal) != "000";
}

// " (YYYY-YYYY)": the years of the person's birth and death date fields.
std::string life_years(int person) {
  const std::string& record = charts::read_person_record(person);
  return " (" + charts::field_text(record, charts::person_field::birth_date).substr(5, 4) + "-" +
         charts::field_text(record, charts::person_field::death_date).substr(5, 4) + ")";
}

// The folder open_data opened, whose record identities a PERSON given as an xref names.
std::string opened_folder = ".";

// The records the GEDCOM import gave the xref of "@XREF@" (all of the individual's records).
std::vector<int> records_of_xref(const std::string& text) {
  if (text.size() < 3 || text.front() != '@' || text.back() != '@') return {};
  const std::vector<editing::Identity> identities = record_identities(opened_folder);
  const std::string xref = text.substr(1, text.size() - 2);
  std::vector<int> found;
  for (int n = 1; n <= charts::person_count && static_cast<std::size_t>(n) <= identities.size(); ++n)
    if (identities[static_cast<std::size_t>(n - 1)].xref == xref) found.push_back(n);
  return found;
}

}  // namespace

void add_data_option(CLI::App& command, std::string& folder) {
  command.add_option("--data", folder, "Folder of KINROL.OPT and the data base (default: the current folder)")
      ->option_text("DIR");
}

void require_sound_today() {
  // A chart or file dated with a day that is not one would look right and be wrong, as in the program.
  if (const std::string problem = console::today_setting_problem(); !problem.empty()) throw Failure{2, problem};
}

void require_options_file(const std::string& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder.empty() ? "." : folder, ec)) return;
  if (std::filesystem::exists(console::host_path("KINROL.OPT", folder), ec) || ec) return;
  const std::string where = folder.empty() || folder == "." ? "here" : "in " + folder;
  throw Failure{1, "no Kinroll data base " + where + " (KINROL.OPT not found); give --data DIR"};
}

charts::DataBaseLoad open_data(const std::string& folder, bool quiet) {
  require_sound_today();
  require_options_file(folder);
  opened_folder = folder.empty() ? "." : folder;
  try {
    charts::DataBaseLoad load = charts::open_data_base_folder(folder);
    if (!quiet)
      for (const std::string& warning : load.warnings)
        std::cerr << "kinroll: " << charts::settings.db1_file_name << ": " << console::cp437::to_utf8(warning) << '\n';
    return load;
  } catch (const console::ProgramEnd& end) {
    throw Failure{1, end.message};
  }
}

std::vector<editing::Identity> record_identities(const std::string& folder) {
  // Read only as a regular file of the folder, as the data base files are; reading them
  // takes the folder's options again, so the charts' files are opened again after.
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(console::host_path(editing::kIdentitiesFile, folder), ec);
  if (ec || !std::filesystem::is_regular_file(status)) return {};
  std::string problem;
  std::vector<editing::Identity> identities = editing::read_identities(folder, problem);
  if (!problem.empty()) std::cerr << "kinroll: warning: " << problem << '\n';
  charts::open_data_base_folder(folder);
  return identities;
}

std::vector<int> records_named(const std::string& text) {
  // A GEDCOM xref the import kept ("@I0536@") names its individual.
  if (std::vector<int> of_xref = records_of_xref(text); !of_xref.empty()) return of_xref;
  auto holding = [](auto&& holds) {
    std::vector<int> found;
    for (int n = 1; n <= charts::person_count; ++n)
      if (holds(charts::person(n).name)) found.push_back(n);
    return found;
  };
  std::vector<int> exact = holding([&](const std::string& name) { return name.find(text) != std::string::npos; });
  if (!exact.empty()) return exact;
  const std::string loose = console::cp437::search_form(text);
  return holding([&](const std::string& name) { return console::cp437::search_form(name).find(loose) != std::string::npos; });
}

int resolve_person(const std::string& text, const std::string& argument, const std::string& shown_text) {
  const int count = charts::person_count;
  if (all_digits(text)) {
    const std::size_t first = text.find_first_not_of('0');
    const std::string digits = first == std::string::npos ? "0" : text.substr(first);
    const int n = digits.size() > 3 ? kNoPerson : std::stoi(digits);
    if (n >= 1 && n <= count) return n;
    throw Failure{1, argument + " " + shown_text + ": no such person (the data base holds persons 1 to " +
                         std::to_string(count) + ")"};
  }
  std::vector<int> fitting = records_named(text);
  std::erase_if(fitting, continues_individual);
  if (fitting.empty()) throw Failure{1, argument + " '" + shown_text + "': fits nobody in the data base"};
  if (fitting.size() == 1) return fitting.front();
  std::cerr << "kinroll: " << argument << " '" << shown_text << "' fits " << fitting.size()
            << " persons; give the number of one:\n";
  for (const int n : fitting)
    std::cerr << (n < 10 ? "    " : n < 100 ? "   " : "  ") << n << "  "
              << console::cp437::to_utf8(charts::person(n).name + life_years(n)) << '\n';
  throw Failure{2, ""};
}

}  // namespace cli
