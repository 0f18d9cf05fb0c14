// The real charts program on a data folder received from someone else: a data base file or
// KINROL.OPT that is a link out of the folder is refused with its name, on row 25 or on the
// restored terminal, and the file it leads to is neither shown nor changed. (The Diskette-File
// linked out of it: device_failures_test.cpp.)
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/charts_screens.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kSecret = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmU=\n";

class ReceivedFolderTerminal : public ChartsTerminal {
 protected:
  void SetUp() override {
    copy_sample();
    std::ofstream(home_.path() / "id_ed25519", std::ios::binary) << kSecret;
  }

  // The data folder's file `name` replaced by a link to the private file outside it.
  void link_to_private_file(const std::string& name) {
    fs::remove(dir_.path() / name);
    fs::create_symlink(home_.path() / "id_ed25519", dir_.path() / name);
  }

  TempDir home_;
};

TEST_F(ReceivedFolderTerminal, APlaceFileLinkedOutOfTheFolderIsNamedOnRow25AndNotRead) {
  link_to_private_file("KINROL.DB2");
  ASSERT_NO_FATAL_FAILURE(start_at_main_menu(program_line(kCharts)));
  press("p", 3, kPedigreeMenu);
  press("s", 25, "KINROL.DB2 error: a link out of its folder ... " + kPause);
  press("Escape", 25, "Data Base empty, use MAINTENANCE to create ... " + kPause);
  press("Escape", 25, "");
  EXPECT_EQ(session_->row(3), kPedigreeMenu);
  press("Escape", 3, kMainMenu);
  press("Escape", 3, kQuitMenu);
  session_->send_keys({"p"});
  expect_screen(screen_of({ended_line(0)}));
  EXPECT_EQ(file_text(home_.path() / "id_ed25519"), kSecret);
}

TEST_F(ReceivedFolderTerminal, AnOptionsFileLinkedOutOfTheFolderEndsTheStartWithItsName) {
  link_to_private_file("KINROL.OPT");
  session_ = std::make_unique<TmuxSession>(program_line(kCharts), dir_.path());
  expect_screen(screen_of({"KINROL.OPT: a link out of its folder", ended_line(1)}));
  EXPECT_EQ(file_text(home_.path() / "id_ed25519"), kSecret);
  EXPECT_TRUE(fs::is_symlink(dir_.path() / "KINROL.OPT"));
}

}  // namespace
}  // namespace e2e
