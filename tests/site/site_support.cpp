// The site tests' family, the in-process command line and the folder reader.
#include "tests/site/site_support.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "cli/command.h"

namespace kinroll_test {

namespace fs = std::filesystem;

// Gives the site tests an in-process command line, a reader for written folders and a fixed family
// to publish. SiteTest::SetUp makes the data folder that write_data later fills with a data base
// and its options file. kinroll() then runs a command against it with both streams captured, and
// folder_files() turns a folder into a map that can be compared byte for byte.
CommandResult kinroll(const std::vector<std::string>& args) {
  std::vector<std::string> words{"kinroll"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of words, so that vector must be complete before this loop
  // and must not grow after it.
  for (std::string& word : words) argv.push_back(word.data());
  std::ostringstream out, err;
  std::streambuf* const old_out = std::cout.rdbuf(out.rdbuf());
  std::streambuf* const old_err = std::cerr.rdbuf(err.rdbuf());
  CommandResult result;
  result.status = cli::run_kinroll(static_cast<int>(argv.size()), argv.data());
  // The old buffers go back before out and err are destroyed, or std::cout and std::cerr would
  // keep pointing at dead buffers.
  std::cout.rdbuf(old_out);
  std::cerr.rdbuf(old_err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

std::map<std::string, std::string> folder_files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[fs::relative(entry.path(), folder).generic_string()] = bytes.str();
  }
  return files;
}

void SiteTest::SetUp() {
  KinrollTest::SetUp();
  // The base SetUp has already moved into the test's fresh directory, so the relative name lands
  // there.
  fs::create_directory("data");
}

void SiteTest::write_data(const Database& db) {
  db.write("data");
  write_options_file();
  // write_options_file() writes to the current directory, hence the move.
  fs::rename("KINROL.OPT", "data/KINROL.OPT");
}

Database SiteTest::family() {
  Database db;
  // Places are numbered from 1 in call order: Boston 1, Salem 2, Lynn 3.
  const int boston = db.place("Boston"), salem = db.place("Salem"), lynn = db.place("Lynn");
  const int notes = db.note_pad({"Farmer at Lynn.", kMarkupNote});
  db.person("Adam Smith").born("04JUL1776", boston).died("01JAN1840", salem).spouse(2).married("12MAY1800", lynn)
      .notes(notes);                                                                               // 1
  // Blanks stand in for the missing day, keeping the month and year in their columns of the
  // nine-character date.
  db.person("Eve Brown", Sex::female).born("  MAR1780").spouse(1).married("12MAY1800", lynn);        // 2
  db.person("John Smith").parents(1, 2).born("09SEP1801", salem).spouse(4).married("05JUN1825");     // 3
  db.person(cp(kMarkupName), Sex::female).spouse(3).married("05JUN1825");                            // 4
  db.additional_marriage(3, 6).married("07JUL1840", salem);                                          // 5
  db.person("Sue Green", Sex::female).spouse(5).married("07JUL1840", salem);                         // 6
  db.person("Ann Smith", Sex::female).parents(3, 4).born("     1826");                               // 7
  // The father is 5, John's further marriage record, and not his own number 3; this ties Tom to
  // the marriage with Sue.
  db.person("Tom Smith").parents(5, 6);                                                              // 8
  db.person("Paul Smith").parents(1, 0).born("01JAN1810");                                           // 9
  db.person(cp("Ida Öberg"), Sex::female);                                                           // 10
  return db;
}

}  // namespace kinroll_test
