// A data folder received from someone else: a data base file or KINROL.OPT that is a link
// out of the folder, a FIFO or a device is refused by every kinroll reader with the file's
// name, and nothing outside the folder is read into any output or changed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/cli/process.h"
#include "tests/cli/tree_state.h"
#include "tests/support/harness.h"

namespace kinroll_test {
namespace {

namespace fs = std::filesystem;

const std::string kSecret = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmU=\n";

void sample_in(const fs::path& folder) {
  fs::create_directories(folder);
  for (const char* name : {"KINROL.OPT", "KINROL.DB1", "KINROL.DB2", "KINROL.DB4"})
    fs::copy_file(fs::path(KINROLL_SAMPLE_DIR) / name, folder / name, fs::copy_options::overwrite_existing);
}

struct HostileFile {
  const char* what;
  std::function<void()> plant;  // in data/, beside the private files outside it
  std::string said;             // after "kinroll: "
};

class DataFolderTest : public KinrollTest {};

TEST_F(DataFolderTest, EveryReaderRefusesALinkOutOfTheFolderAFifoAndADevice) {
  write_file("id_ed25519", kSecret);
  sample_in("elsewhere");
  std::vector<HostileFile> cases = {
      {"a place file linked to a private key",
       [] { fs::create_symlink("../id_ed25519", "data/KINROL.DB2"); },
       "KINROL.DB2 (data/KINROL.DB2): a link out of its folder"},
      {"a person file linked by its absolute path",
       [] { fs::create_symlink(fs::absolute("elsewhere/KINROL.DB1"), "data/KINROL.DB1"); },
       "KINROL.DB1 (data/KINROL.DB1): a link out of its folder"},
      {"an options file linked out of the folder",
       [] { fs::create_symlink("../elsewhere/KINROL.OPT", "data/KINROL.OPT"); },
       "KINROL.OPT (data/KINROL.OPT): a link out of its folder"},
      {"a person file that is a FIFO", [] { ASSERT_EQ(::mkfifo("data/KINROL.DB1", 0644), 0); },
       "KINROL.DB1 (data/KINROL.DB1): not a regular file"},
      {"a link into a folder that is not there", [] { fs::create_symlink("gone/KINROL.DB4", "data/KINROL.DB4"); },
       "KINROL.DB4 (data/KINROL.DB4): a link to no file"},
  };
  if (::geteuid() == 0)
    cases.push_back({"a note pad file that is a device made with mknod",
                     [] { ASSERT_EQ(::mknod("data/KINROL.DB4", S_IFCHR | 0666, ::makedev(1, 5)), 0); },
                     "KINROL.DB4 (data/KINROL.DB4): not a regular file"});
  const std::vector<std::vector<std::string>> readers = {
      {"chart", "family", "1", "--data", "data"},
      {"chart", "pedigree", "1", "--format", "svg", "-o", "tree.svg", "--data", "data"},
      {"persons", "--data", "data"},
      {"export-gedcom", "--data", "data"},
      {"site", "--data", "data", "-o", "family-site"},
      {"check", "--data", "data"},
      {"add", "Nils Sjöberg", "--sex", "M", "--born-place", "Köping", "--data", "data"},
  };
  for (const HostileFile& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("data");
    sample_in("data");
    for (const char* name : {"KINROL.OPT", "KINROL.DB1", "KINROL.DB2", "KINROL.DB4"}) {
      if (c.said.starts_with(name)) fs::remove(fs::path("data") / name);
    }
    c.plant();
    const TreeState before = tree_state(".");
    for (const auto& reader : readers) {
      SCOPED_TRACE(reader.front());
      const ProcessResult ran = kinroll(reader);
      // The editing store's lock file is its own, made before anything is read.
      fs::remove("data/KINROL.LCK");
      EXPECT_EQ(ran.status, 1);
      EXPECT_EQ(ran.err, "kinroll: " + c.said + "\n");
      EXPECT_EQ(ran.out, "");
      EXPECT_EQ(tree_state("."), before);
    }
  }
}

// The change log of a received folder linked to the user's shell start file: a change is
// made, but no line of it reaches that file.
TEST_F(DataFolderTest, AChangeLogLinkedOutOfTheFolderTakesNoLine) {
  sample_in("data");
  write_file("bashrc", "alias ll='ls -l'\n");
  fs::create_symlink("../bashrc", "data/KINROL.LOG");
  const ProcessResult added = kinroll({"add", "Nils Sjöberg", "--sex", "M", "--data", "data"});
  EXPECT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(added.err,
            "kinroll: the change is made, but the change log could not be written: KINROL.LOG "
            "(data/KINROL.LOG): a link out of its folder\n");
  EXPECT_EQ(read_file("bashrc"), "alias ll='ls -l'\n");
}

// A link that stays inside the data folder is the folder's own file and is read.
TEST_F(DataFolderTest, ALinkInsideTheFolderIsRead) {
  sample_in("data");
  fs::create_directory("data/kept");
  fs::rename("data/KINROL.DB2", "data/kept/places");
  fs::create_symlink("kept/places", "data/KINROL.DB2");
  const ProcessResult linked = kinroll({"chart", "family", "1", "--data", "data"});
  sample_in("plain");
  const ProcessResult plain = kinroll({"chart", "family", "1", "--data", "plain"});
  EXPECT_EQ(linked.status, 0) << linked.err;
  EXPECT_EQ(linked.out, plain.out);
}

struct PrinterCase {
  const char* what;
  std::function<void()> plant;
  std::string printer;  // KINROLL_PRINTER; empty for the default LPT1.PRN
  std::string said;     // standard error; empty when the chart is printed
  std::string printed;  // the file that then holds what it held before and the chart
};

// The default printer file came with the folder: written only as a regular file, never
// through a link (one to the user's shell start file would run what the printer codes
// hold) nor into a device or FIFO. A printer path the user names is theirs and used as given.
TEST_F(DataFolderTest, ThePrinterFileIsNeverWrittenThroughALinkButTheUsersPrinterIs) {
  sample_in("data");
  write_file("bashrc", "alias ll='ls -l'\n");
  std::vector<PrinterCase> cases = {
      {"LPT1.PRN linked to the shell's start file", [] { fs::create_symlink("bashrc", "LPT1.PRN"); }, "",
       "kinroll: Printer (LPT1.PRN): LPT1.PRN is a link; not followed\n", ""},
      {"LPT1.PRN a FIFO no one reads", [] { ASSERT_EQ(::mkfifo("LPT1.PRN", 0644), 0); }, "",
       "kinroll: Printer (LPT1.PRN): LPT1.PRN is not a regular file\n", ""},
      {"no LPT1.PRN yet", [] {}, "", "", "LPT1.PRN"},
      {"a printer path of the user's own, a link", [] { fs::create_symlink("bashrc", "my-printer"); }, "my-printer",
       "", "bashrc"},
  };
  if (::geteuid() == 0)
    cases.push_back({"LPT1.PRN a device made with mknod",
                     [] { ASSERT_EQ(::mknod("LPT1.PRN", S_IFCHR | 0666, ::makedev(1, 3)), 0); }, "",
                     "kinroll: Printer (LPT1.PRN): LPT1.PRN is not a regular file\n", ""});
  ::setenv("KINROLL_PRINTER", "reference.prn", 1);
  const ProcessResult chart = kinroll({"chart", "family", "1", "--printer", "--data", "data"});
  ::unsetenv("KINROLL_PRINTER");
  ASSERT_EQ(chart.status, 0) << chart.err;
  const std::string printed = read_file("reference.prn");
  fs::remove("reference.prn");
  for (const PrinterCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("LPT1.PRN");
    fs::remove("my-printer");
    write_file("bashrc", "alias ll='ls -l'\n");
    c.plant();
    if (!c.printer.empty()) ::setenv("KINROLL_PRINTER", c.printer.c_str(), 1);
    const TreeState before = tree_state(".");
    const ProcessResult ran = kinroll({"chart", "family", "1", "--printer", "--data", "data"});
    ::unsetenv("KINROLL_PRINTER");
    EXPECT_EQ(ran.err, c.said);
    EXPECT_EQ(ran.status, c.said.empty() ? 0 : 1);
    if (c.printed.empty()) {
      EXPECT_EQ(tree_state("."), before);
    } else {
      const std::string held = before.contains(c.printed) ? before.at(c.printed).substr(5) : "";
      EXPECT_EQ(read_file(c.printed), held + printed);
      EXPECT_EQ(ran.out, chart.out);
    }
  }
}

// A Diskette-File named to kinroll print is the user's own: a link of theirs is followed,
// while the charts program writes a data folder's Diskette-File only as a file of its folder.
TEST_F(DataFolderTest, KinrollPrintTakesTheDisketteFileTheUserNamesThroughALink) {
  sample_in("data");
  fs::create_directory("reports");
  write_file("reports/1986.rpt", "a chart line\r\n");
  fs::create_directory("links");
  fs::create_symlink("../reports/1986.rpt", "links/latest.rpt");
  const ProcessResult direct = kinroll({"print", "reports/1986.rpt", "-w", "80", "-o", "-", "--data", "data"});
  const ProcessResult linked = kinroll({"print", "links/latest.rpt", "-w", "80", "-o", "-", "--data", "data"});
  EXPECT_EQ(linked.status, 0) << linked.err;
  EXPECT_NE(direct.out.find("a chart line"), std::string::npos);
  EXPECT_EQ(linked.out, direct.out);
  EXPECT_EQ(read_file("reports/1986.rpt"), "a chart line\r\n");
}

}  // namespace
}  // namespace kinroll_test
