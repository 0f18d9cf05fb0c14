// Finding the program to start: current directory first, then PATH, names without case.
#include "console/terminal/program_start.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace console::terminal {
namespace {

namespace fs = std::filesystem;

class FindProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("kinroll-start-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "work");
    fs::create_directories(root_ / "bin1");
    fs::create_directories(root_ / "bin2");
    previous_ = fs::current_path();
    fs::current_path(root_ / "work");
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(root_);
  }
  void file(const fs::path& path, bool executable) {
    std::ofstream(path) << "#!/bin/sh\nexit 0\n";
    fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
  }
  std::string path_variable() const { return (root_ / "bin1").string() + ":" + (root_ / "bin2").string(); }

  fs::path root_;
  fs::path previous_;
};

TEST_F(FindProgram, CurrentDirectoryFirstWhateverTheCase) {
  file(root_ / "work" / "kinrol-m", true);
  file(root_ / "bin1" / "KINROL-M", true);
  const ProgramLookup found = find_program("KINROL-M", path_variable());
  EXPECT_EQ(found.status, 0);
  EXPECT_EQ(found.path, "./kinrol-m");
}

TEST_F(FindProgram, ExactNameBeforeOtherCase) {
  file(root_ / "work" / "Kinrol-R", true);
  file(root_ / "work" / "KINROL-R", true);
  EXPECT_EQ(find_program("KINROL-R", path_variable()).path, "./KINROL-R");
}

TEST_F(FindProgram, ThenEachDirectoryOnPath) {
  file(root_ / "bin2" / "kinrol-r", true);
  const ProgramLookup found = find_program("KINROL-R", path_variable());
  EXPECT_EQ(found.status, 0);
  EXPECT_EQ(found.path, (root_ / "bin2" / "kinrol-r").string());
}

TEST_F(FindProgram, NotExecutableIs126UnlessARunnableOneFollows) {
  file(root_ / "work" / "kinrol-m", false);
  ProgramLookup found = find_program("KINROL-M", path_variable());
  EXPECT_EQ(found.status, 126);
  EXPECT_EQ(found.error, EACCES);
  EXPECT_EQ(found.path, "");

  file(root_ / "bin1" / "kinrol-m", true);
  found = find_program("KINROL-M", path_variable());
  EXPECT_EQ(found.status, 0);
  EXPECT_EQ(found.path, (root_ / "bin1" / "kinrol-m").string());
}

TEST_F(FindProgram, MissingDirectoryOrEmptyNameIs127) {
  fs::create_directories(root_ / "work" / "kinrol-m");  // a directory is no program
  ProgramLookup found = find_program("KINROL-M", path_variable());
  EXPECT_EQ(found.status, 127);
  EXPECT_EQ(found.error, ENOENT);
  EXPECT_EQ(find_program("", path_variable()).status, 127);
  EXPECT_EQ(find_program("KINROL-M", "").status, 127);
}

TEST_F(FindProgram, StartProgramReportsWhyItCannot) {
  file(root_ / "work" / "kinrol-r", false);
  ::testing::internal::CaptureStderr();
  const int not_found = start_program("KINROL-M-NOT-THERE");
  const int not_runnable = start_program("KINROL-R");
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(not_found, 127);
  EXPECT_EQ(not_runnable, 126);
  EXPECT_EQ(said, "KINROL-M-NOT-THERE: No such file or directory\nKINROL-R: Permission denied\n");
}

}  // namespace
}  // namespace console::terminal
