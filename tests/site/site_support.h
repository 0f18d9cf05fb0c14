// What the site tests share: a small family with the cases a site must get right (further
// marriages, children of an unrecorded parent, markup in a name and a note) in data/, the
// `kinroll` command line run in-process, and readers of a written site.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace kinroll_test {

struct CommandResult {
  int status = 0;
  std::string out, err;
};

// `kinroll ARGS...` in this process, with standard output and standard error captured.
CommandResult kinroll(const std::vector<std::string>& args);

// Every file below `folder` by its relative path ("persons/3.html"), with its bytes.
std::map<std::string, std::string> folder_files(const std::filesystem::path& folder);

class SiteTest : public KinrollTest {
 protected:
  void SetUp() override;
  // Writes the data base of `db` and an options file into data/.
  void write_data(const Database& db);
  // The small family of the site tests:
  //   1 Adam Smith + 2 Eve Brown: child 3 John; Adam also has 9 Paul with no mother recorded
  //   3 John Smith + 4 the markup name: child 7 Ann; 5 John's further marriage + 6 Sue Green:
  //   child 8 Tom; 10 Ida Öberg alone. Adam's note pad holds markup too.
  Database family();
};

inline const std::string kMarkupName = "Mary <script>x()</script>";
inline const std::string kMarkupNote = "<b>Bold</b> & <img src=x onerror=alert(1)>";

}  // namespace kinroll_test
