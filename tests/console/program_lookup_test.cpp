// Finding the program QUIT hands over to: beside the program's own file first, then PATH,
// then the data folder, where (as beside the program) only a file of this user's (or root's)
// that no one else may change is taken; names without case.
#include "console/program_lookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;
using console::find_program;
using console::Lookup;
using console::ProgramLookup;

const char* name_of(Lookup l) {
  switch (l) {
    case Lookup::found: return "found";
    case Lookup::not_found: return "not found";
    case Lookup::not_executable: return "not executable";
    case Lookup::not_own: return "not own";
    case Lookup::writable: return "writable";
  }
  return "?";
}

class ProgramLookupTest : public kinroll_test::KinrollTest {
 protected:
  void SetUp() override {
    KinrollTest::SetUp();
    fs::create_directories(dir / "bin1");
    fs::create_directories(dir / "bin2");
  }
  // A program file with exactly the mode `mode` (umask aside).
  void program(const fs::path& path, mode_t mode = 0700) {
    std::ofstream(path) << "#!/bin/sh\nexit 0\n";
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
  }
  std::string path_variable() const { return (dir / "bin1").string() + ":" + (dir / "bin2").string(); }
  std::string describe(const ProgramLookup& l) const { return std::string(name_of(l.result)) + " " + l.path; }
};

TEST_F(ProgramLookupTest, PathComesBeforeTheDataFolder) {
  program("kinrol-m");
  program(dir / "bin2" / "KINROL-M");
  EXPECT_EQ(describe(find_program("KINROL-M", path_variable())), "found " + (dir / "bin2" / "KINROL-M").string());
  // Nothing on PATH: the data folder's own file, found whatever its case.
  EXPECT_EQ(describe(find_program("KINROL-M", "/nonexistent")), "found ./kinrol-m");
}

TEST_F(ProgramLookupTest, ExactNameBeforeOtherCaseInEveryDirectory) {
  program(dir / "bin1" / "Kinrol-R");
  program(dir / "bin1" / "KINROL-R");
  EXPECT_EQ(describe(find_program("KINROL-R", path_variable())), "found " + (dir / "bin1" / "KINROL-R").string());
  program("kinrol-r");
  program("KINROL-R");
  EXPECT_EQ(describe(find_program("KINROL-R", "")), "found ./KINROL-R");
}

TEST_F(ProgramLookupTest, TheDataFolderGivesOnlyAProgramNoOneElseMayChange) {
  struct Case {
    const char* what;
    mode_t mode;
    uid_t owner;  // 0 stands for this user; others need root to be made
    Lookup result;
  } cases[] = {
      {"own, 0700", 0700, 0, Lookup::found},
      {"own, 0755", 0755, 0, Lookup::found},
      {"writable by others", 0703, 0, Lookup::writable},
      {"writable by group", 0770, 0, Lookup::writable},
      {"not executable", 0600, 0, Lookup::not_executable},
      {"another user's", 0755, 1, Lookup::not_own},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("KINROL-M");
    program("KINROL-M", c.mode);
    if (c.owner != 0) {
      if (::getuid() != 0) continue;  // only root can give a file away
      ASSERT_EQ(::chown("KINROL-M", c.owner, static_cast<gid_t>(-1)), 0);
    }
    const ProgramLookup found = find_program("KINROL-M", path_variable());
    EXPECT_EQ(describe(found), std::string(name_of(c.result)) + (c.result == Lookup::found ? " ./KINROL-M" : " "));
  }
}

// "." or an empty entry on PATH would be the data folder without its checks.
TEST_F(ProgramLookupTest, RelativePathEntriesDoNotOpenTheDataFolder) {
  program("KINROL-M", 0777);
  fs::create_directories("sub");
  program("sub/KINROL-M");
  EXPECT_EQ(describe(find_program("KINROL-M", ".:sub::")), "writable ");
}

TEST_F(ProgramLookupTest, NotExecutableOnPathCountsOnlyWhenNothingRunnableFollows) {
  program(dir / "bin1" / "kinrol-m", 0600);
  EXPECT_EQ(describe(find_program("KINROL-M", path_variable())), "not executable ");
  program(dir / "bin2" / "kinrol-m");
  EXPECT_EQ(describe(find_program("KINROL-M", path_variable())), "found " + (dir / "bin2" / "kinrol-m").string());
}

TEST_F(ProgramLookupTest, DirectoriesAndEmptyNamesAreNoProgram) {
  fs::create_directories("kinrol-m");
  fs::create_directories(dir / "bin1" / "KINROL-M");
  EXPECT_EQ(describe(find_program("KINROL-M", path_variable())), "not found ");
  EXPECT_EQ(describe(find_program("", path_variable())), "not found ");
}

// The programs of one build or installation find each other: beside the program's own file
// before PATH and the data folder, every name asked for there before the next place; a file
// there that others may change is passed over for the next place, and said when nothing else
// is found.
TEST_F(ProgramLookupTest, BesideTheProgramsOwnFileComesFirstForEveryName) {
  using console::find_handover_program;
  const fs::path own = dir / "own";
  fs::create_directories(own);
  program(dir / "bin1" / "kinroll-charts");
  program(own / "charts");
  program("charts");
  const std::vector<std::string> names = {"kinroll-charts", "charts"};
  const auto lookup = [&](const std::string& search_path) {
    const ProgramLookup found = find_handover_program(names, own.string(), search_path);
    return describe(found) + " as " + found.name;
  };
  EXPECT_EQ(lookup(path_variable()), "found " + (own / "charts").string() + " as charts");
  program(own / "KINROLL-CHARTS");
  EXPECT_EQ(lookup(path_variable()), "found " + (own / "KINROLL-CHARTS").string() + " as kinroll-charts");
  // Beside the program as in the data folder: a file others may change is not taken.
  ASSERT_EQ(::chmod((own / "KINROLL-CHARTS").c_str(), 0722), 0);
  ASSERT_EQ(::chmod((own / "charts").c_str(), 0722), 0);
  EXPECT_EQ(lookup(path_variable()), "found " + (dir / "bin1" / "kinroll-charts").string() + " as kinroll-charts");
  EXPECT_EQ(lookup("/nonexistent"), "found ./charts as charts");
  fs::remove("charts");
  EXPECT_EQ(lookup("/nonexistent"), "writable  as ");
  // No folder of its own (it cannot be told): as find_program.
  EXPECT_EQ(describe(find_handover_program({"kinroll-charts"}, "", path_variable())),
            describe(find_program("kinroll-charts", path_variable())));
}

}  // namespace
