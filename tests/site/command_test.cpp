// `kinroll site` on the command line: the folder it writes, when it replaces one, and that a
// failure leaves nothing half written and the data base folder as it was.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <regex>

#include "tests/site/site_support.h"

namespace kinroll_test {
namespace {

namespace fs = std::filesystem;

class SiteCommandTest : public SiteTest {
 protected:
  void SetUp() override {
    SiteTest::SetUp();
    write_data(family());
    data_before = folder_files("data");
  }
  void TearDown() override {
    EXPECT_EQ(folder_files("data"), data_before) << "the data base folder changed";
    SiteTest::TearDown();
  }
  // The names in the current folder, the temporary folders of a site included.
  static std::set<std::string> here() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename().string());
    return names;
  }
  std::map<std::string, std::string> data_before;
};

TEST_F(SiteCommandTest, AnExistingFolderIsReplacedOnlyWithForceAndOnlyWhenItHoldsASite) {
  ASSERT_EQ(kinroll({"site", "--data", "data", "-o", "site"}).status, 0);
  write_file("site/persons/99.html", "left from an older site");
  const auto first = folder_files("site");

  const CommandResult again = kinroll({"site", "--data", "data", "-o", "site"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "kinroll: site: exists; --force replaces it\n");
  EXPECT_EQ(folder_files("site"), first);

  const CommandResult forced = kinroll({"site", "--data", "data", "-o", "site", "--force", "--title", "Smiths"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  const auto second = folder_files("site");
  EXPECT_EQ(second.count("persons/99.html"), 0u);
  EXPECT_NE(second.at("index.html").find("<h1>Smiths</h1>"), std::string::npos);
  EXPECT_EQ(here(), (std::set<std::string>{"data", "site"}));

  fs::create_directory("papers");
  write_file("papers/letter.txt", "not a site");
  fs::create_directory("empty");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::vector<Case> cases{
      {{"-o", "papers", "--force"}, 1, "kinroll: papers: holds something else than a site kinroll made; it is left as it is\n"},
      {{"-o", "papers/letter.txt", "--force"}, 1, "kinroll: papers/letter.txt: is not a folder; it is left as it is\n"},
      {{"-o", "data/site"}, 2, "kinroll: data/site: the site must be written outside the data base folder data\n"},
      {{"-o", "."}, 2, "kinroll: .: the site must be written outside the data base folder data\n"},
      {{"-o", "data", "--force"}, 2, "kinroll: data: the site must be written outside the data base folder data\n"},
      {{"-o", "no/such/folder"}, 1, "kinroll: " + (dir / "no/such").string() + ": No such file or directory\n"},
      {{}, 2, "kinroll: site: --output is required\n"},
      {{"-o", ""}, 2, "kinroll: --output: the site folder must be named\n"},
      {{"-o", "empty", "--force"}, 0, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"site", "--data", "data"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandResult result = kinroll(args);
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
  }
  EXPECT_EQ(read_file("papers/letter.txt"), "not a site");
  EXPECT_TRUE(fs::exists("empty/index.html"));
  EXPECT_EQ(here(), (std::set<std::string>{"data", "site", "papers", "empty"}));
}

TEST_F(SiteCommandTest, AFailureWhileWritingLeavesTheOldSiteAndNoTemporaryFolder) {
  // 40 persons: enough for the person pages to be written by processes of their own.
  Database many;
  for (int n = 1; n <= 40; ++n) many.person("Person " + std::to_string(n)).parents(n > 2 ? n - 2 : 0, n > 2 ? n - 1 : 0);
  fs::create_directory("many");
  many.write("many");
  fs::copy_file("data/KINROL.OPT", "many/KINROL.OPT");
  struct Case {
    std::string data;
    rlim_t limit;  // a file size limit that makes a write fail part way through the site
    std::string failing;
  };
  // The stylesheet, written first by this process, passes 3 000 bytes; of the pages the page
  // writers make, only the charts of the long line of 40 generations pass 30 000.
  for (const Case& c : {Case{"data", 3000, "style.css"}, Case{"many", 30000, "(persons|charts)/[0-9a-z-]+.html"}}) {
    SCOPED_TRACE(c.data);
    ASSERT_EQ(kinroll({"site", "--data", c.data, "-o", "site", "--force"}).status, 0);
    const auto before = folder_files("site");
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = c.limit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const CommandResult result = kinroll({"site", "--data", c.data, "-o", "site", "--force"});
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(std::regex_match(result.err, std::regex("kinroll: .*/" + c.failing + ": File too large\n")))
        << result.err;
    EXPECT_EQ(folder_files("site"), before);
    EXPECT_EQ(here(), (std::set<std::string>{"data", "many", "site"}));
  }
}

TEST_F(SiteCommandTest, AnEndSignalLeavesNeitherASiteNorItsTemporaryFolder) {
  const std::string bin = KINROLL_BIN_DIR;
  ASSERT_EQ(std::system((bin + "/make_database --generate 999 big >/dev/null && " + bin + "/make_database --options big >/dev/null").c_str()), 0);
  // Signalled once the writers of the pages are at work, as `kill -INT` does to the kinroll process.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl((bin + "/kinroll").c_str(), "kinroll", "site", "--data", "big", "-o", "site", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(pid, 0);
  bool writing = false;
  for (int waited = 0; waited < 2000 && !writing; ++waited) {
    for (const auto& entry : fs::directory_iterator("."))
      if (entry.path().filename().string().starts_with(".site.kinroll-new-") && fs::exists(entry.path() / "charts") &&
          !fs::is_empty(entry.path() / "charts"))
        writing = true;
    if (!writing) ::usleep(5000);
  }
  ::kill(pid, SIGINT);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(writing);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
  EXPECT_EQ(here(), (std::set<std::string>{"data", "big"}));
}

TEST_F(SiteCommandTest, AnEmptyOrMissingDataBaseWritesNoSite) {
  fs::create_directory("nobody");
  write_file("nobody/KINROL.DB1", "");
  write_file("nobody/KINROL.DB2", "");
  write_file("nobody/KINROL.DB4", "");
  fs::copy_file("data/KINROL.OPT", "nobody/KINROL.OPT");
  const CommandResult empty = kinroll({"site", "--data", "nobody", "-o", "site"});
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.err, "kinroll: nobody: the data base holds nobody; no site is written\n");
  const CommandResult missing = kinroll({"site", "--data", "gone", "-o", "site"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "kinroll: gone: No such file or directory\n");
  EXPECT_EQ(here(), (std::set<std::string>{"data", "nobody"}));
}

}  // namespace
}  // namespace kinroll_test
