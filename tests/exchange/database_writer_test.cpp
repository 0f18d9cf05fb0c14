// The one data base writer: the sample family that tools/make_database writes through it is
// byte for byte the shipped one, and a folder that cannot take the files is left as it was.
#include "exchange/database_writer.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/harness.h"

namespace kinroll_test {
namespace {

namespace fs = std::filesystem;

class DatabaseWriterTest : public KinrollTest {};

TEST_F(DatabaseWriterTest, MakeDatabaseWritesTheShippedSampleByteForByte) {
  const std::string tool = std::string(KINROLL_BIN_DIR) + "/make_database";
  const std::string sample = KINROLL_SAMPLE_DIR;
  ASSERT_EQ(std::system((tool + " " + sample + "/family.txt out >/dev/null").c_str()), 0);
  ASSERT_EQ(std::system((tool + " --options out >/dev/null").c_str()), 0);
  for (const char* name : {"KINROL.DB1", "KINROL.DB2", "KINROL.DB4", "KINROL.OPT"})
    EXPECT_EQ(read_file(std::string("out/") + name), read_file(sample + "/" + name)) << name;
}

TEST_F(DatabaseWriterTest, AFailedWriteLeavesTheFolderAsItWas) {
  fs::create_directory("data");
  write_file("data/KINROL.DB1", "old persons");
  // A folder where the second file should go: nothing is replaced, not even the first file.
  fs::create_directory("data/KINROL.DB2");
  write_file("data/KINROL.DB2/keep", "a place file that is a folder cannot be moved over");
  const std::string error = exchange::write_files("data", {{"KINROL.DB1", "new"}, {"KINROL.DB2", "new"}});
  EXPECT_NE(error, "");
  EXPECT_EQ(read_file("data/KINROL.DB1"), "old persons");
  EXPECT_EQ(read_file("data/KINROL.DB2/keep"), "a place file that is a folder cannot be moved over");
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator("data")) names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"KINROL.DB1", "KINROL.DB2"}));
}

}  // namespace
}  // namespace kinroll_test
