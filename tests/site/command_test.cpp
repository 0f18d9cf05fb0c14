// `kinroll site` on the command line: the folder it writes, when it replaces one, and that a
// failure leaves nothing half written and the data base folder as it was.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <sstream>

#include "tests/site/site_support.h"

namespace kinroll_test {
namespace {

namespace fs = std::filesystem;

std::string shell_words(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += " '" + word + "'";
  return line;
}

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
  // What the user put into the site is theirs; a page the old site wrote and the new one does
  // not is the site's to remove.
  fs::create_directory("site/photos");
  write_file("site/photos/anna.jpg", "a photo");
  write_file("site/persons/99.html", "the user's own page");
  write_file("site/charts/77-pedigree.html", "a chart of an older site");
  write_file("site/.kinroll-site", read_file("site/.kinroll-site") + "charts/77-pedigree.html\n");
  const auto first = folder_files("site");

  const CommandResult again = kinroll({"site", "--data", "data", "-o", "site"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "kinroll: site: exists; --force replaces it\n");
  EXPECT_EQ(folder_files("site"), first);

  const CommandResult forced = kinroll({"site", "--data", "data", "-o", "site", "--force", "--title", "Smiths"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(forced.err, "kinroll: site: kept what kinroll site did not write: persons/99.html, photos\n");
  const auto second = folder_files("site");
  EXPECT_EQ(second.at("persons/99.html"), "the user's own page");
  EXPECT_EQ(second.at("photos/anna.jpg"), "a photo");
  EXPECT_EQ(second.count("charts/77-pedigree.html"), 0u);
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
      {{"-o", "t", "--title", std::string("Lind\x01")}, 2, "kinroll: --title: holds a control character\n"},
      {{"-o", "t", "--title", std::string("Sj\xF6") + "berg"}, 2, "kinroll: --title: is not UTF-8 text\n"},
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
    // Each page of the old site differs from the new one's, so that every page is written
    // again, not kept.
    for (const auto& [name, bytes] : folder_files("site"))
      if (name != ".kinroll-site") write_file("site/" + name, bytes + "\n");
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

// The processes whose command line names `marker` (a kinroll site and its page writers).
int processes_naming(const std::string& marker) {
  int found = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos || pid == std::to_string(::getpid())) continue;
    // A process may end while it is read: its line is then what came, or nothing.
    const int fd = ::open((entry.path() / "cmdline").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    std::string line;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) line.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    if (line.find(marker) != std::string::npos) ++found;
  }
  return found;
}

TEST_F(SiteCommandTest, AKilledSiteLeavesTheOldOrTheNewAndTheNextRunClearsItsLeftovers) {
  const std::string bin = KINROLL_BIN_DIR;
  ASSERT_EQ(std::system((bin + "/make_database --generate 999 big >/dev/null && " + bin + "/make_database --options big >/dev/null").c_str()), 0);
  const std::string site = (dir / "site").string();
  const auto run_site = [&](const std::string& title) {
    return std::vector<std::string>{bin + "/kinroll", "site", "--data", "big", "-o", site, "--force", "--title", title};
  };
  const auto title_of = [&]() {
    const std::string index = read_file("site/index.html");
    const std::size_t at = index.find("<h1>");
    return at == std::string::npos ? std::string("(none)") : index.substr(at + 4, index.find("</h1>") - at - 4);
  };
  ASSERT_EQ(std::system((shell_words(run_site("T0")) + " >/dev/null 2>&1").c_str()), 0);
  fs::create_directory("site/photos");
  write_file("site/photos/anna.jpg", "a photo");
  write_file("site/notes.txt", "notes");
  std::srand(static_cast<unsigned>(::getpid()));
  for (int trial = 1; trial <= 10; ++trial) {
    SCOPED_TRACE(trial);
    const std::vector<std::string> args = run_site("T" + std::to_string(trial));
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::freopen("/dev/null", "w", stdout);
      ::freopen("/dev/null", "w", stderr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    ::usleep(static_cast<useconds_t>(std::rand() % 150000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The writers end with it.
    int running = processes_naming(site);
    for (int waited = 0; running > 0 && waited < 200; ++waited, running = processes_naming(site)) ::usleep(5000);
    EXPECT_EQ(running, 0);
    // The site in place is the old one or the new one, whole.
    const std::string title = title_of();
    EXPECT_TRUE(title == "T" + std::to_string(trial - 1) || title == "T" + std::to_string(trial)) << title;
    std::istringstream list(read_file("site/.kinroll-site"));
    for (std::string name; std::getline(list, name);) EXPECT_TRUE(fs::exists("site/" + name)) << name;
    // The next run clears what the killed one left and keeps the user's files.
    ASSERT_EQ(std::system((shell_words(run_site("T" + std::to_string(trial))) + " >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(here(), (std::set<std::string>{"data", "big", "site"}));
    EXPECT_EQ(read_file("site/photos/anna.jpg"), "a photo");
    EXPECT_EQ(read_file("site/notes.txt"), "notes");
  }
}

TEST_F(SiteCommandTest, AReplacedSitesUnchangedPagesAreKeptAndEveryOtherPageIsWrittenAnew) {
  ASSERT_EQ(kinroll({"site", "--data", "data", "-o", "site"}).status, 0);
  ASSERT_EQ(kinroll({"site", "--data", "data", "-o", "fresh"}).status, 0);
  const auto inode = [](const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_ino;
  };
  // A page the user changed, one whose permissions they changed, and one linked from
  // elsewhere, which the new site must not share: each is made again.
  write_file("site/persons/3.html", read_file("site/persons/3.html") + "<!-- an edit -->");
  fs::permissions("site/persons/7.html", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_hard_link("site/search.js", "saved-search.js");
  write_file("saved-search.js", "the user's copy");
  fs::rename("site/persons/9.html", "page-9.html");
  fs::create_symlink(fs::absolute("page-9.html"), "site/persons/9.html");
  std::map<std::string, ino_t> before;
  for (const auto& [name, bytes] : folder_files("site")) before[name] = inode("site/" + name);
  before["persons/9.html"] = inode("site/persons/9.html");

  const CommandResult forced = kinroll({"site", "--data", "data", "-o", "site", "--force"});
  ASSERT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(folder_files("site"), folder_files("fresh"));
  EXPECT_EQ(read_file("saved-search.js"), "the user's copy");
  EXPECT_EQ(read_file("page-9.html"), read_file("fresh/persons/9.html"));
  EXPECT_EQ(fs::hard_link_count("page-9.html"), 1u);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("site/persons/9.html")));
  const auto mode = [](const std::string& path) { return fs::status(path).permissions(); };
  for (const auto& [name, bytes] : folder_files("site")) {
    SCOPED_TRACE(name);
    EXPECT_EQ(mode("site/" + name), mode("fresh/" + name));
    const bool remade = name == "persons/3.html" || name == "persons/7.html" || name == "persons/9.html" || name == "search.js";
    EXPECT_EQ(inode("site/" + name) == before.at(name), !remade);
  }
  EXPECT_EQ(fs::hard_link_count("site/persons/1.html"), 1u);
  EXPECT_EQ(here(), (std::set<std::string>{"data", "site", "fresh", "saved-search.js", "page-9.html"}));
}

TEST_F(SiteCommandTest, TheFoldersOfEndedRunsAreClearedAndWhatTheyHeldOfTheUsersPutBack) {
  ASSERT_EQ(kinroll({"site", "--data", "data", "-o", "site"}).status, 0);
  // A run killed while the user's files stood in its folder, before the new site took its
  // place; and a run of another folder's site, which is not this one's to touch.
  fs::create_directories(".site.kinroll-new-a1b2c3/photos");
  write_file(".site.kinroll-new-a1b2c3/.kinroll-site", "index.html\n");
  write_file(".site.kinroll-new-a1b2c3/index.html", "a page of the killed run");
  write_file(".site.kinroll-new-a1b2c3/photos/anna.jpg", "a photo");
  fs::create_directory(".other.kinroll-new-d4e5f6");
  ASSERT_EQ(kinroll({"site", "--data", "data", "-o", "site", "--force"}).status, 0);
  EXPECT_EQ(read_file("site/photos/anna.jpg"), "a photo");
  EXPECT_EQ(here(), (std::set<std::string>{"data", "site", ".other.kinroll-new-d4e5f6"}));

  // A run killed between setting the old site aside and putting the new one in its place.
  fs::rename("site", ".site.kinroll-old-g7h8i9");
  const CommandResult again = kinroll({"site", "--data", "data", "-o", "site"});
  EXPECT_EQ(again.status, 1) << again.err;
  EXPECT_EQ(again.err, "kinroll: site: exists; --force replaces it\n");
  EXPECT_EQ(read_file("site/photos/anna.jpg"), "a photo");
  EXPECT_EQ(here(), (std::set<std::string>{"data", "site", ".other.kinroll-new-d4e5f6"}));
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
