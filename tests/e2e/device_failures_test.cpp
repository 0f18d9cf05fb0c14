// The real charts program in a real terminal when a device fails in the session: a printer
// or Diskette-File that cannot be written, a data base file that cannot be opened. Row 25
// says why, the setting goes off, the chart goes on, and nothing shown is missing from the
// Diskette-File.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/charts_screens.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The Diskette-File's lines as the screen shows them; a last line without its line end is
// kept as it is, marked.
Rows shown_lines(const std::string& text) {
  Rows lines = crlf_lines(text);
  for (std::string& line : lines)
    if (!line.ends_with(kNoLineEnd)) line = as_on_screen(line);
  return lines;
}

class DeviceFailureTerminal : public ChartsTerminal {
 protected:
  void SetUp() override { copy_sample(); }

  void start(const std::vector<std::string>& environment = {}, const std::string& before = "") {
    start_at_main_menu(before + program_line(kCharts, environment));
  }

  // From the main menu: OPTIONS, DISKETTE OPEN, PRINTER YES, back to the main menu.
  void open_diskette_file_and_printer() {
    press("o", 3, kOptionsMenu);
    open_diskette_file();
    printer_yes();
    press("Escape", 3, kMainMenu);
  }
};

struct DeviceCase {
  const char* name;
  std::function<void(const fs::path& dir)> prepare;
  std::string printer;  // KINROLL_PRINTER, empty for LPT1.PRN
  std::string message;  // row 25 at the chart's first line
  bool diskette_file_kept;  // the Diskette-File receives both charts whole
  std::string before;       // shell words before the program's line (a limit, say)
};

// A failing case is named by its name, not by a dump of its bytes.
void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }

class DeviceFailureTable : public DeviceFailureTerminal, public ::testing::WithParamInterface<DeviceCase> {};

// The chart goes on after the message, the next chart runs without it (the setting is
// off), both charts are the same on the screen and, where the Diskette-File could be
// written, in it line for line; the session ends well, with nothing said after it.
TEST_P(DeviceFailureTable, RowTwentyFiveSaysWhyAndTheSessionGoesOn) {
  const DeviceCase& c = GetParam();
  c.prepare(dir_.path());
  std::vector<std::string> environment;
  if (!c.printer.empty()) environment.push_back("KINROLL_PRINTER=" + c.printer);
  const std::string db1_before = file_text(dir_.path() / "KINROL.DB1");
  ASSERT_NO_FATAL_FAILURE(start(environment, c.before));
  ASSERT_NO_FATAL_FAILURE(open_diskette_file_and_printer());

  ASSERT_NO_FATAL_FAILURE(chart_ingrid(c.message));
  EXPECT_EQ(session_->row(25), c.message);
  press("Escape", 25, kPause);
  const Rows first = session_->rows();
  EXPECT_EQ(first[2], std::string(80, '=')) << session_->screen_dump();

  press("Escape", 3, kPedigreeMenu);
  press("r", 25, kPause);
  const Rows second = session_->rows();
  EXPECT_EQ(joined(second), joined(first));

  if (c.diskette_file_kept) {
    Rows written = shown_lines(file_text(dir_.path() / "KINROL.RPT"));
    ASSERT_EQ(written.size() % 2, 0u) << joined(written);
    const std::size_t half = written.size() / 2;
    Rows one(written.begin(), written.begin() + static_cast<long>(half));
    Rows two(written.begin() + static_cast<long>(half), written.end());
    EXPECT_EQ(joined(one), joined(two));
    one.resize(24);
    EXPECT_EQ(joined(one), joined(Rows(first.begin(), first.begin() + 24)));
  }
  EXPECT_EQ(file_text(dir_.path() / "KINROL.DB1"), db1_before) << "the data base was written to";

  press("Escape", 3, kPedigreeMenu);
  press("Escape", 3, kMainMenu);
  press("Escape", 3, kQuitMenu);
  session_->send_keys({"p"});
  EXPECT_TRUE(session_->wait_for_row(1, ended_line(0))) << session_->screen_dump();
}

std::string printer_message(const std::string& reason) {
  return "Printer error: " + reason + " ... " + kPause;
}

void nothing(const fs::path&) {}

const DeviceCase kDeviceCases[] = {
    {"FolderAsPrinter", [](const fs::path& d) { fs::create_directory(d / "spool"); }, "spool",
     printer_message("Is a directory"), true, ""},
    {"FullDevice", nothing, "/dev/full", printer_message("No space left on device"), true, ""},
    {"PathUnderARegularFile", [](const fs::path& d) { std::ofstream(d / "plain") << "x"; }, "plain/lpt1",
     printer_message("Not a directory"), true, ""},
    {"CommandNotFound", nothing, "|no-such-lp",
     printer_message("sh: 1: no-such-lp: not found"), true, ""},
    {"DefaultPrinterFileAsALink",
     [](const fs::path& d) { fs::create_symlink("gone/LPT1.PRN", d / "LPT1.PRN"); }, "",
     printer_message("LPT1.PRN is a link; not followed"), true, ""},
    {"PrinterNamingThePersonFile", nothing, "kinrol.db1", printer_message("it would write into KINROL.DB1"), true, ""},
    {"PrinterNamingTheDisketteFileThroughALink",
     [](const fs::path& d) { fs::create_symlink("KINROL.RPT", d / "paper"); }, "paper",
     printer_message("it would write into KINROL.RPT"), true, ""},
    // The Diskette-File is written only as a regular file of the data folder, so the disk
    // that fills up is stood for by a file size limit of 0 (the signal it would send ignored).
    {"FullDisketteFile", nothing, "/dev/null", "Diskette-File error: File too large ... " + kPause, false,
     "trap '' XFSZ; ulimit -f 0; "},
};

INSTANTIATE_TEST_SUITE_P(Devices, DeviceFailureTable, ::testing::ValuesIn(kDeviceCases),
                         [](const ::testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.name); });

struct OpenRefusal {
  const char* name;
  std::function<void(const fs::path& dir, const fs::path& home)> prepare;
  std::string message;  // row 25 after OPEN
};

void PrintTo(const OpenRefusal& c, std::ostream* os) { *os << c.name; }

class DisketteOpenRefusal : public DeviceFailureTerminal, public ::testing::WithParamInterface<OpenRefusal> {
 protected:
  TempDir home_;  // a folder of the user's outside the data folder
};

const std::string kUsersFile = "alias ll='ls -l'\n";

// OPEN of a Diskette-File that cannot be created, or that a received data folder linked to a
// file of the user's elsewhere: the message, and the file stays closed, so the chart after it
// is shown and written nowhere else.
TEST_P(DisketteOpenRefusal, SaysWhyAndTheFileStaysClosed) {
  std::ofstream(home_.path() / "bashrc") << kUsersFile;
  GetParam().prepare(dir_.path(), home_.path());
  ASSERT_NO_FATAL_FAILURE(start());
  press("o", 3, kOptionsMenu);
  press("d", 3, kDisketteMenu);
  press("o", 25, GetParam().message);
  press("Escape", 25, "");
  press("Escape", 3, kOptionsMenu);
  press("Escape", 3, kMainMenu);
  ASSERT_NO_FATAL_FAILURE(chart_ingrid(kPause));
  EXPECT_EQ(session_->row(3), std::string(80, '='));
  EXPECT_EQ(file_text(home_.path() / "bashrc"), kUsersFile);
  // The folder that stood as the Diskette-File took no file either.
  if (fs::is_directory(dir_.path() / "KINROL.RPT")) {
    EXPECT_TRUE(fs::is_empty(dir_.path() / "KINROL.RPT"));
  }
}

const OpenRefusal kOpenRefusals[] = {
    {"AFolder", [](const fs::path& d, const fs::path&) { fs::create_directory(d / "KINROL.RPT"); },
     "Diskette-File error: Is a directory ... " + kPause},
    // Chart lines hold the folder's names and notes: they must not reach a shell's start file.
    {"ALinkOutOfTheDataFolder",
     [](const fs::path& d, const fs::path& home) { fs::create_symlink(home / "bashrc", d / "KINROL.RPT"); },
     "Diskette-File error: a link out of its folder ... " + kPause},
};

INSTANTIATE_TEST_SUITE_P(Diskette, DisketteOpenRefusal, ::testing::ValuesIn(kOpenRefusals),
                         [](const ::testing::TestParamInfo<OpenRefusal>& info) { return std::string(info.param.name); });

// A person file that cannot be opened: the message names it, the data base reads as empty
// for that SELECT; once the file can be read, the next SELECT finds the family.
TEST_F(DeviceFailureTerminal, APersonFileThatCannotBeOpenedIsNamedAndTheNextSelectFindsTheFamily) {
  fs::rename(dir_.path() / "KINROL.DB1", dir_.path() / "saved.db1");
  fs::create_directory(dir_.path() / "KINROL.DB1");
  ASSERT_NO_FATAL_FAILURE(start());
  press("p", 3, kPedigreeMenu);
  press("s", 25, "KINROL.DB1 error: Is a directory ... " + kPause);
  press("Escape", 25, "Data Base empty, use MAINTENANCE to create ... " + kPause);
  press("Escape", 25, "");
  EXPECT_EQ(session_->row(3), kPedigreeMenu);

  fs::remove(dir_.path() / "KINROL.DB1");
  fs::rename(dir_.path() / "saved.db1", dir_.path() / "KINROL.DB1");
  press("Escape", 3, kMainMenu);
  ASSERT_NO_FATAL_FAILURE(chart_ingrid(kPause));
  EXPECT_EQ(session_->row(3), std::string(80, '='));
}

// A person file that fails while it is read ends the program; the restored terminal names
// the drive letter's folder in its own characters, not read as code page 437.
TEST_F(DeviceFailureTerminal, AReadFailureNamesTheDriveFolderInItsOwnCharacters) {
  const fs::path folder = dir_.path() / "Släkt";
  fs::create_directory(folder);
  const fs::path person_file = folder / "KINROL.DB1";
  std::ofstream(person_file).put('\n');
  // Reading this process's memory at the offsets of records fails with an I/O error. A data
  // base file is read only as a regular file of its folder, never through a link out of it,
  // so the memory file is mounted over the person file itself.
  const std::string memory = "/proc/" + std::to_string(::getpid()) + "/mem";
  if (::mount(memory.c_str(), person_file.c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "a bind mount needs root: " << std::strerror(errno);
  struct Unmounted {
    std::string path;
    ~Unmounted() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmounted{person_file.string()};
  std::string options = file_text(dir_.path() / "KINROL.OPT");
  options[2] = 'B';
  std::ofstream(dir_.path() / "KINROL.OPT", std::ios::binary) << options;
  ASSERT_NO_FATAL_FAILURE(start({"KINROLL_DRIVE_B=" + folder.string()}));
  session_->send_keys({"p"});
  ASSERT_TRUE(session_->wait_for_row(3, kPedigreeMenu)) << session_->screen_dump();
  session_->send_keys({"s"});
  const std::string message = "B:KINROL.DB1 (" + person_file.string() + "): Input/output error";
  ASSERT_TRUE(session_->wait_for_text(ended_line(1))) << session_->screen_dump();
  EXPECT_EQ(joined(session_->rows()), joined(screen_of({message, ended_line(1)})));
}

}  // namespace
}  // namespace e2e
