// The unattended chart runner: the menus' lines for every chart kind, and a data base folder
// opened without a file created or changed in it.
#include "charts/charts/chart_run.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/cli/menu_run.h"

namespace kinroll_test {
namespace {

namespace fs = std::filesystem;
using charts::ChartKind;
using charts::ChartRequest;

// Gives the names directly inside the folder, subfolders and pipes included, as a set, so two
// listings compare equal whatever order the directory is read in. It sees files that appear or
// vanish, not changed contents.
std::set<std::string> folder_listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

class ChartRunTest : public MenuRunTest {};

TEST_F(ChartRunTest, EveryChartKindGivesTheLinesTheMenusWriteToTheDisketteFile) {
  copy_data_base(KINROLL_SAMPLE_DIR);
  // Persons 68, 52, 11 and 40 must exist among the sample's 72. The relations request carries a
  // second person, 40, and the scan request has person 0 and the text "Sj" instead.
  const std::vector<ChartRequest> requests{
      chart_request(ChartKind::pedigree, 68),
      chart_request(ChartKind::pedigree, 52, "6", "din"),
      chart_request(ChartKind::ancestors, 52, "7", "d"),
      chart_request(ChartKind::descendants, 11, "9", "in"),
      chart_request(ChartKind::family, 40, "4", "n"),
      chart_request(ChartKind::relations, 68, "4", "", 40),
      chart_request(ChartKind::scan, 0, "4", "", 0, "Sj"),
  };
  for (const ChartRequest& request : requests) {
    SCOPED_TRACE(std::string(charts::chart_kind_name(request.kind)) + " of " + std::to_string(request.person));
    const std::vector<std::string> expected = menu_chart(request);
    // Guards against two empty results agreeing with each other: a menu run that wrote five lines
    // or fewer stops the test here.
    ASSERT_GT(expected.size(), 5u);
    const charts::DataBaseLoad load = charts::open_data_base_folder(".");
    EXPECT_EQ(load.persons, 72);
    EXPECT_TRUE(load.warnings.empty());
    const charts::ChartLines chart = charts::chart_lines(request);
    EXPECT_EQ(chart.lines, expected);
    // The streamed front() is evaluated only when the expectation fails, that is when messages
    // holds something, so it is not called on an empty vector.
    EXPECT_TRUE(chart.messages.empty()) << chart.messages.front();
  }
  // Checked once after all the requests: neither the menu runs nor the openings may leave a
  // further file behind.
  EXPECT_EQ(folder_listing("."), (std::set<std::string>{"KINROL.OPT", "KINROL.DB1", "KINROL.DB2", "KINROL.DB4"}));
}

// Judged as `kinroll check` judges them: a missing file, a pipe (whose open would wait for a
// writer), a folder or an options file without its version mark ends the opening with the
// file's name, and nothing is created.
TEST_F(ChartRunTest, AFileThatIsMissingOrCannotBeReadEndsTheOpeningWithItsNameAndCreatesNothing) {
  // The damage runs with the data folder as the current folder, while the message names the file
  // by its path from the folder above.
  struct Case {
    std::string name;
    std::function<void()> damage;
    std::string message;
  };
  // The comma operator makes remove run before mkfifo or create_directory. That order is needed,
  // since mkfifo fails on a name that already exists.
  const std::vector<Case> cases{
      {"no options file", [] { fs::remove("KINROL.OPT"); }, "KINROL.OPT (data/KINROL.OPT): No such file or directory"},
      {"no person file", [] { fs::remove("KINROL.DB1"); }, "KINROL.DB1 (data/KINROL.DB1): No such file or directory"},
      {"no note pad file", [] { fs::remove("KINROL.DB4"); }, "KINROL.DB4 (data/KINROL.DB4): No such file or directory"},
      {"a pipe as the options file", [] { fs::remove("KINROL.OPT"), ::mkfifo("KINROL.OPT", 0600); },
       "KINROL.OPT (data/KINROL.OPT): not a regular file"},
      {"a pipe as the place file", [] { fs::remove("KINROL.DB2"), ::mkfifo("KINROL.DB2", 0600); },
       "KINROL.DB2 (data/KINROL.DB2): not a regular file"},
      {"a folder as the person file", [] { fs::remove("KINROL.DB1"), fs::create_directory("KINROL.DB1"); },
       "KINROL.DB1 (data/KINROL.DB1): Is a directory"},
      {"no version mark", [] { write_options_file("  "); },
       "KINROL.OPT (data/KINROL.OPT): Invalid KINROL.OPT file (no version mark \"3.\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is built anew for each case because the one before may have left a pipe or a
    // folder under a data base file's name.
    fs::remove_all("data");
    fs::create_directory("data");
    fs::current_path("data");
    copy_data_base(KINROLL_SAMPLE_DIR);
    c.damage();
    fs::current_path("..");
    // Listed after the damage, so a removed file counts as absent: without KINROL.OPT the three
    // other names must be there both before and after the opening.
    const std::set<std::string> before = folder_listing("data");
    try {
      charts::open_data_base_folder("data");
      // Reached only when no exception was thrown. The failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << "the folder opened";
    } catch (const console::ProgramEnd& end) {
      EXPECT_EQ(end.status, 1);
      EXPECT_EQ(end.message, c.message);
    }
    console::shutdown_devices();
    EXPECT_EQ(folder_listing("data"), before);
  }
  EXPECT_THROW(charts::open_data_base_folder("no-such-folder"), console::ProgramEnd);
  EXPECT_FALSE(fs::exists("no-such-folder"));
}

TEST_F(ChartRunTest, FileNamesWithADriveLetterAreLookedUpInThatDrivesFolder) {
  fs::create_directories("drive-b");
  fs::create_directories("data");
  fs::current_path("drive-b");
  copy_data_base(KINROLL_SAMPLE_DIR);
  // The data folder gets its own options file below. It never gets a KINROL.DB1, so the only
  // person file in reach is the one in drive-b.
  fs::remove("KINROL.OPT");
  fs::current_path("../data");
  // The person file on B:, the others beside KINROL.OPT.
  write_options_file("  B" + std::string(35, ' ') + "3.02");
  fs::copy_file(fs::path(KINROLL_SAMPLE_DIR) / "KINROL.DB2", "KINROL.DB2");
  fs::copy_file(fs::path(KINROLL_SAMPLE_DIR) / "KINROL.DB4", "KINROL.DB4");
  fs::current_path("..");
  ::setenv("KINROLL_DRIVE_B", "drive-b", 1);
  // The count of 72 proves that the person file came through KINROLL_DRIVE_B. The variable belongs
  // to the whole process, so it is unset again for the tests that follow.
  EXPECT_EQ(charts::open_data_base_folder("data").persons, 72);
  ::unsetenv("KINROLL_DRIVE_B");
}

TEST_F(ChartRunTest, WhatTheProgramWouldSayOnRow25ReachesTheCaller) {
  write_options_file();
  Database db;
  // Person 1 has person 2 as father. A parent's number must be below the child's, so this single
  // link causes the sequence warning, yet both persons are still loaded.
  db.person("Erik Berg").father(2);
  db.person("Sven Berg");
  db.write();
  const charts::DataBaseLoad load = charts::open_data_base_folder(".");
  EXPECT_EQ(load.persons, 2);
  EXPECT_EQ(load.warnings, std::vector<std::string>{"Data Base Out of Sequence - Use REORG to fix ..."});

  // Person 3 is one past the last person, 2. The request is answered with a message and no lines,
  // not with an exception.
  const charts::ChartLines nobody = charts::chart_lines(chart_request(ChartKind::descendants, 3));
  EXPECT_TRUE(nobody.lines.empty());
  EXPECT_EQ(nobody.messages, std::vector<std::string>{"Use SELECT option before RUN ..."});
}

}  // namespace
}  // namespace kinroll_test
