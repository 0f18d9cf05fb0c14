// `kinroll print` with a printer that fails or that names a file of the data base: status 1,
// one line naming the printer and the reason, and the data base exactly as it was.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "tests/support/harness.h"

namespace kinroll_test {
namespace {

namespace fs = std::filesystem;

class PrintRefusalTest : public KinrollTest {
 protected:
  // Runs `kinroll print` of the folder's Diskette-File with KINROLL_PRINTER set; returns
  // the status and what it said on standard error.
  std::pair<int, std::string> print_with(const std::string& printer) {
    ::setenv("KINROLL_PRINTER", printer.c_str(), 1);
    std::vector<std::string> args = {"kinroll", "print", "family/KINROL.RPT", "-w", "80", "--data", "family"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream err;
    std::streambuf* old_err = std::cerr.rdbuf(err.rdbuf());
    const int status = cli::run_kinroll(static_cast<int>(argv.size()), argv.data());
    std::cerr.rdbuf(old_err);
    ::unsetenv("KINROLL_PRINTER");
    return {status, err.str()};
  }
};

TEST_F(PrintRefusalTest, APrinterThatFailsOrNamesTheDataBaseIsSaidWithStatusOne) {
  fs::create_directory("family");
  Database db;
  db.person("Anna Lind", Sex::female);
  db.write("family");
  write_options_file();
  fs::rename("KINROL.OPT", "family/KINROL.OPT");
  write_file("family/KINROL.RPT", "a chart line\r\n");
  const std::string person_file = read_file("family/KINROL.DB1");
  const struct {
    std::string printer;
    std::string said;
  } cases[] = {
      {"family/kinrol.db1", "kinroll: Printer (family/kinrol.db1): it would write into family/KINROL.DB1\n"},
      {"family/Kinrol.Opt", "kinroll: Printer (family/Kinrol.Opt): it would write into family/KINROL.OPT\n"},
      {"/dev/full", "kinroll: Printer (/dev/full): No space left on device\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printer);
    EXPECT_EQ(print_with(c.printer), std::make_pair(1, c.said));
  }
  EXPECT_EQ(read_file("family/KINROL.DB1"), person_file);
  EXPECT_EQ(read_file("family/KINROL.RPT"), "a chart line\r\n");
}

}  // namespace
}  // namespace kinroll_test
