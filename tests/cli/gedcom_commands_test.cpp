// kinroll export-gedcom and import-gedcom as a script meets them: the data folder of an export
// left untouched, an existing data base replaced only with --force, a failed import leaving
// the folder as it was, and the options file written only where there is none.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/cli/process.h"
#include "tests/support/harness.h"

namespace kinroll_test {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = read_file(entry.path().string());
  return files;
}

const std::string kTwoPersons =
    "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Anna /Lind/\n1 SEX F\n0 @I2@ INDI\n1 NAME Olof /Lind/\n0 TRLR\n";

class GedcomCommandsTest : public KinrollTest {};

TEST_F(GedcomCommandsTest, ExportLeavesTheDataFolderAsItWasAndSaysWhatItLeftOut) {
  fs::create_directory("data");
  Database db;
  db.person("Adam Lind").spouse(2);
  db.person("Eva Lind", Sex::female).spouse(1).raw(5, "x01");
  db.write("data");
  write_file("data/KINROL.OPT", read_file(std::string(KINROLL_SAMPLE_DIR) + "/KINROL.OPT"));
  fs::remove("data/KINROL.DB4");  // a missing note pad file is not created by the export
  const auto before = snapshot("data");
  const ProcessResult ran = kinroll({"export-gedcom", "--data", "data"});
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.err, "kinroll: KINROL.DB4 (data/KINROL.DB4): No such file or directory\n");
  EXPECT_EQ(snapshot("data"), before);

  write_file("data/KINROL.DB4", "");
  const auto complete = snapshot("data");
  const ProcessResult exported = kinroll({"export-gedcom", "--data", "data", "-o", "family.ged"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.err,
            "kinroll: warning: data/KINROL.DB1 record 2, father number: \"x01\" is not a person number and reads as none; "
            "left out of the export\nkinroll: wrote family.ged: 2 persons, 1 family\n");
  EXPECT_EQ(snapshot("data"), complete);
  EXPECT_TRUE(read_file("family.ged").starts_with("0 HEAD\n1 SOUR KINROLL\n"));

  const ProcessResult refused = kinroll({"export-gedcom", "--data", "data", "-o", "data/kinrol.db1"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "kinroll: data/kinrol.db1: refusing to write over the data base file KINROL.DB1 (data/KINROL.DB1)\n");
  EXPECT_EQ(snapshot("data"), complete);
}

TEST_F(GedcomCommandsTest, ImportReplacesADataBaseOnlyWithForceAndKeepsItsOptions) {
  write_file("tree.ged", kTwoPersons);
  const ProcessResult first = kinroll({"import-gedcom", "tree.ged", "--into", "family"});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "wrote family/KINROL.DB1: 2 persons, 0 marriages, 0 places, 0 note lines; 0 warnings\n");
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(read_file("family/KINROL.OPT"), read_file(std::string(KINROLL_SAMPLE_DIR) + "/KINROL.OPT"));

  write_file("family/KINROL.OPT", read_file("family/KINROL.OPT").replace(200, 2, "02"));
  const auto before = snapshot("family");
  const ProcessResult refused = kinroll({"import-gedcom", "tree.ged", "--into", "family"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "kinroll: family/KINROL.DB1: a data base is already there; --force replaces it\n");
  EXPECT_EQ(snapshot("family"), before);

  write_file("bad.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME Anna\n2 SURN\n4 GIVN Anna\n0 TRLR\n");
  const ProcessResult failed = kinroll({"import-gedcom", "bad.ged", "--into", "family", "--force"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err,
            "kinroll: bad.ged:5: the level 4 jumps by more than one (the line before is level 2); nothing was written\n");
  EXPECT_EQ(snapshot("family"), before);

  write_file("tree.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME Karl /Lind/\n1 _UID 77\n");
  const ProcessResult forced = kinroll({"import-gedcom", "tree.ged", "--into", "family", "--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(forced.out, "wrote family/KINROL.DB1: 1 person, 0 marriages, 0 places, 0 note lines; 2 warnings\n");
  EXPECT_EQ(forced.err,
            "kinroll: tree.ged:4: warning: custom tag INDI _UID not kept\n"
            "kinroll: tree.ged:4: warning: the file has no TRLR line at its end; read to the end\n");
  const auto after = snapshot("family");
  EXPECT_EQ(after.at("KINROL.OPT"), before.at("KINROL.OPT"));
  EXPECT_EQ(after.at("KINROL.DB1").substr(56, 9), "Karl Lind");
  EXPECT_EQ(after.at("KINROL.DB1").size(), 86u);
  EXPECT_EQ(after.size(), 4u);

  const ProcessResult missing = kinroll({"import-gedcom", "nothing.ged", "--into", "elsewhere"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "kinroll: nothing.ged: cannot be opened: No such file or directory\n");
  EXPECT_FALSE(fs::exists("elsewhere"));
}

TEST_F(GedcomCommandsTest, ImportReadsAPipeAsAFileAndRefusesAFolder) {
  write_file("tree.ged", kTwoPersons);
  const ProcessResult piped =
      run_process("/bin/sh", {"-c", "cat tree.ged | '" + built_program("kinroll") + "' import-gedcom /dev/stdin --into family"});
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, "wrote family/KINROL.DB1: 2 persons, 0 marriages, 0 places, 0 note lines; 0 warnings\n");
  EXPECT_EQ(piped.err, "");

  fs::create_directory("folder.ged");
  const ProcessResult folder = kinroll({"import-gedcom", "folder.ged", "--into", "elsewhere"});
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.err, "kinroll: folder.ged: Is a directory\n");
  EXPECT_FALSE(fs::exists("elsewhere"));
}

}  // namespace
}  // namespace kinroll_test
