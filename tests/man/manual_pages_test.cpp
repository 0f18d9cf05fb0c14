// The manual pages as man(1) shows them: each renders without a warning, and kinroll(1)
// documents every subcommand and option that `--help` lists, the full-screen programs' pages
// (kinroll-charts(1), kinroll-demo(6), kinrol-m(1), kinrol-r(1)) theirs.
// `make install` (cmake --install) puts the programs and the pages under the prefix.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the command could not be started or was ended by a signal, so a check
// for 0 fails in both cases. The output is what the command wrote to its standard output; its
// errors are in it only where the command says 2>&1.
struct Ran {
  int status = -1;
  std::string output;
};

// Runs the command by the system's shell through popen(), so redirections and variable settings in
// it work. The output is read to its end before pclose(), which waits for the command and hands
// over its status; a command with much to say would otherwise block on a full pipe.
Ran shell(const std::string& command) {
  Ran ran;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return ran;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) ran.output.append(buffer, got);
  const int status = ::pclose(pipe);
  // WEXITSTATUS means something only after a normal exit.
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

// Single quotes keep spaces and $ in the path from the shell. The path itself must hold no single
// quote.
std::string quoted(const std::string& path) { return "'" + path + "'"; }

// `command -v` answers with status 0 when the shell finds the program; its output is dropped, as
// only the status counts.
bool installed(const std::string& program) { return shell("command -v " + program + " >/dev/null 2>&1").status == 0; }

// Empty lines are kept, which subcommands() needs to find the end of its list. A last line without
// a line end counts too, and empty text gives no lines at all.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The whole line must match, so "OPTIONS" is not found in a line reading "GLOBAL OPTIONS".
bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The page as an 80-column terminal shows it, without the pager's highlighting.
std::string rendered(const std::string& page) {
  // With -l man takes the path as a file instead of looking up a name, so the page tested is the
  // built one and not one installed on the host. The width is fixed because the tests compare
  // headings to the space. Complaints are dropped here, since warnings() collects them.
  return shell("MANWIDTH=80 MANPAGER=cat MAN_KEEP_FORMATTING= man -l " + quoted(page) + " 2>/dev/null").output;
}

// What man and groff say about the page besides the page itself.
std::string warnings(const std::string& page) {
  // The order of the redirections matters: standard error goes to the pipe first, and only then is
  // standard output thrown away. The other way round both would be lost and no page would ever
  // show a warning.
  std::string said = shell("MANWIDTH=80 MANPAGER=cat man --warnings -l " + quoted(page) + " 2>&1 >/dev/null").output;
  // -z keeps groff from printing the page and -ww turns all its warnings on, so anything it says
  // is a complaint. Without groff, man's word alone decides.
  if (installed("groff")) said += shell("groff -ww -z -man " + quoted(page) + " 2>&1").output;
  return said;
}

// The long options a --help text lists ("--data", "--format", ...), --help itself left out.
std::set<std::string> long_options(const std::string& help) {
  // A row such as "  -o, --output FILE" gives --output: the pattern wants two dashes and a small
  // letter, so short options are passed over. An option named in several rows is kept once.
  std::set<std::string> options;
  const std::regex option(R"(--[a-z][a-z0-9-]*)");
  for (const std::string& line : lines_of(help)) {
    if (line.rfind("  -", 0) != 0) continue;  // option rows only, not examples in the footer
    for (std::sregex_iterator it(line.begin(), line.end(), option), end; it != end; ++it)
      if (it->str() != "--help") options.insert(it->str());
  }
  return options;
}

// The subcommands listed under "Subcommands:" in `kinroll --help`.
std::vector<std::string> subcommands() {
  std::vector<std::string> names;
  bool listing = false;
  // Names are read only between the heading and the next empty line. A row must have its first
  // letter in column 3, so description lines indented deeper are passed over. In "  persons   List
  // them" the space after the name is at index 9, and 9 - 2 gives the 7 letters of "persons".
  for (const std::string& line : lines_of(shell(quoted(KINROLL_BIN_DIR "/kinroll") + " --help").output)) {
    if (line == "Subcommands:") {
      listing = true;
      continue;
    }
    // Empty lines above the heading do not end the search, as `listing` is still false there.
    if (listing && line.empty()) break;
    if (listing && line.size() > 2 && line[2] != ' ') names.push_back(line.substr(2, line.find(' ', 2) - 2));
  }
  return names;
}

class ManualPages : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp() keeps the test's body from running, so hosts without man report these
    // tests as skipped and not as failed.
    if (!installed("man")) GTEST_SKIP() << "man is not installed";
  }
};

TEST_F(ManualPages, EachRendersWithoutWarningsUnderItsNameAndSection) {
  const std::vector<std::pair<std::string, std::string>> pages{
      {"kinroll.1", "kinroll(1)                      Kinroll Manual                      kinroll(1)"},
      {"kinroll-charts.1", "kinroll-charts(1)               Kinroll Manual               kinroll-charts(1)"},
      {"kinroll-demo.6", "kinroll-demo(6)                 Kinroll Manual                 kinroll-demo(6)"},
      {"kinrol-m.1", "kinrol-m(1)                     Kinroll Manual                     kinrol-m(1)"},
      {"kinrol-r.1", "kinrol-r(1)                     Kinroll Manual                     kinrol-r(1)"},
  };
  for (const auto& [page, heading] : pages) {
    SCOPED_TRACE(page);
    const std::string path = KINROLL_MAN_DIR "/" + page;
    // A failed ASSERT leaves the whole test, not just this turn of the loop; the one on `lines`
    // below also protects lines.front(), which needs at least one line.
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(warnings(path), "");
    const std::vector<std::string> lines = lines_of(rendered(path));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), heading);
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "SEE ALSO"}) {
      // kinroll(1) heads this section GLOBAL OPTIONS, the one heading that differs between the
      // pages.
      const bool global = page == "kinroll.1" && std::string(section) == "OPTIONS";
      EXPECT_TRUE(has_line(lines, global ? "GLOBAL OPTIONS" : section)) << section;
    }
  }
}

TEST_F(ManualPages, KinrollDocumentsEverySubcommandAndOptionItsHelpLists) {
  // The lines serve to find section headings, the whole text to find options anywhere in the page.
  const std::vector<std::string> lines = lines_of(rendered(KINROLL_MAN_DIR "/kinroll.1"));
  const std::string page = rendered(KINROLL_MAN_DIR "/kinroll.1");
  const std::vector<std::string> names = subcommands();
  // Should the layout of --help change so that no names are found, the loop below would check
  // nothing and pass; this minimum makes that a failure.
  ASSERT_GE(names.size(), 4U);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Each subcommand has a section headed "kinroll NAME ...".
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.rfind("   kinroll " + name, 0) == 0; }));
    const std::string help = shell(quoted(KINROLL_BIN_DIR "/kinroll") + " " + name + " --help").output;
    for (const std::string& option : long_options(help)) EXPECT_NE(page.find(option), std::string::npos) << option;
  }
}

TEST_F(ManualPages, TheFullScreenProgramsDocumentTheOptionsTheyAnswer) {
  // The build folder's names differ from the installed ones for two programs: charts is installed
  // as kinroll-charts and demo as kinroll-demo.
  const std::vector<std::pair<std::string, std::string>> pages = {
      {"charts", "kinroll-charts.1"}, {"demo", "kinroll-demo.6"}, {"kinrol-m", "kinrol-m.1"}, {"kinrol-r", "kinrol-r.1"}};
  for (const auto& [program, page_file] : pages) {
    SCOPED_TRACE(program);
    const std::string page = rendered(std::string(KINROLL_MAN_DIR) + "/" + page_file);
    const std::string help = shell(quoted(std::string(KINROLL_BIN_DIR) + "/" + program) + " --help").output;
    const std::set<std::string> options = long_options(help);
    // An empty help text would leave the loop below with nothing to check, so one option is
    // demanded by name.
    EXPECT_TRUE(options.count("--version"));
    for (const std::string& option : options) EXPECT_NE(page.find(option), std::string::npos) << option;
  }
}

TEST(Install, PutsTheProgramsAndTheirPagesUnderThePrefixInDestdir) {
  std::random_device rd;
  // The process number and a random number keep test runs going on at the same time out of each
  // other's folders.
  const fs::path destdir = fs::temp_directory_path() / ("kinroll-install-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  // DESTDIR is put before the prefix, so the files land in destdir/usr/local while the install
  // still counts /usr/local as its prefix. The host's own /usr/local is not written to.
  const Ran install = shell("DESTDIR=" + quoted(destdir.string()) + " " + quoted(KINROLL_CMAKE) + " --install " +
                            quoted(KINROLL_BUILD_DIR) + " --prefix /usr/local 2>&1");
  ASSERT_EQ(install.status, 0) << install.output;
  const fs::path prefix = destdir / "usr/local";
  // Installed under Kinroll's name, each program answers under it.
  for (const char* program : {"kinroll-charts", "kinroll-demo", "kinroll", "kinrol-m", "kinrol-r"}) {
    SCOPED_TRACE(program);
    const fs::path path = prefix / "bin" / program;
    ASSERT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(::access(path.c_str(), X_OK), 0);
    EXPECT_EQ(shell(quoted(path.string()) + " --version").output, std::string(program) + " (Kinroll) 3.02\n");
  }
  std::set<std::string> programs;
  for (const auto& entry : fs::directory_iterator(prefix / "bin")) programs.insert(entry.path().filename().string());
  // The sets must be equal, so a program installed by mistake fails the test as much as a missing
  // one.
  EXPECT_EQ(programs, (std::set<std::string>{"kinroll", "kinroll-charts", "kinroll-demo", "kinrol-m", "kinrol-r"}));
  // The sample family is installed with them, and `kinroll sample` copies it from there.
  const fs::path copy = destdir / "family";
  const Ran sample = shell(quoted((prefix / "bin/kinroll").string()) + " sample " + quoted(copy.string()) + " 2>&1");
  EXPECT_EQ(sample.status, 0) << sample.output;
  for (const char* file : {"KINROL.OPT", "KINROL.DB1", "KINROL.DB2", "KINROL.DB4", "family.txt"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(kinroll_test::read_file((prefix / "share/kinroll/sample" / file).string()),
              kinroll_test::read_file(std::string(KINROLL_SAMPLE_DIR) + "/" + file));
    EXPECT_EQ(kinroll_test::read_file((copy / file).string()), kinroll_test::read_file(std::string(KINROLL_SAMPLE_DIR) + "/" + file));
  }
  // Each shell finds the completion where it looks under the prefix: bash-completion and fish
  // in the data folders XDG_DATA_DIRS names (here the staged share/), zsh on its fpath.
  const std::string share = (prefix / "share").string();
  // The staged programs come first on the path, ahead of any kinroll the host has. "$PATH" stands
  // in double quotes for the shell to fill in.
  const std::string path = "PATH=" + quoted((prefix / "bin").string()) + ":\"$PATH\" ";
  if (installed("bash") && fs::exists("/usr/share/bash-completion/bash_completion")) {
    // The inner commands run in bash whatever the system's shell is. __load_completion reads the
    // completion file for kinroll, and `complete -p` then prints what that file registered.
    const Ran bash = shell(path + "XDG_DATA_DIRS=" + quoted(share) +
                           " bash -c '. /usr/share/bash-completion/bash_completion; __load_completion kinroll; complete -p kinroll'");
    EXPECT_EQ(bash.output, "complete -F _kinroll kinroll\n");
  }
  if (installed("fish")) {
    // fish lists the words that could complete "kinroll he", each followed by a tab and its
    // description.
    const Ran fish = shell(path + "XDG_DATA_DIRS=" + quoted(share) + " fish -c 'complete -C \"kinroll he\"'");
    EXPECT_EQ(fish.output, "help\tShow the help of kinroll, or of COMMAND\n");
  }
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/zsh/site-functions/_kinroll"));
  if (installed("zsh")) {
    // -f leaves out the user's startup files, so the list is zsh's own default. It names the final
    // folder under /usr/local, not the staged one, which is why the file itself is checked
    // separately above.
    const std::vector<std::string> fpath = lines_of(shell("zsh -f -c 'print -l $fpath'").output);
    EXPECT_TRUE(has_line(fpath, "/usr/local/share/zsh/site-functions"));
  }
  // The installed kinroll draws with the modules installed for it, as the built one does.
  EXPECT_TRUE(fs::is_regular_file(prefix / "lib/kinroll/kinroll-drawing.so"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "lib/kinroll/kinroll-svg.so"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "lib/kinroll/kinroll-unicode.so"));
  // The same words are given to the installed and the built program. Errors are joined to the
  // output, so a drawing module that cannot be loaded shows in the failure message.
  const std::string chart = " chart pedigree 68 --dates --data " + quoted(KINROLL_SAMPLE_DIR) + " --format svg -o - 2>&1";
  const Ran drawn = shell(quoted((prefix / "bin/kinroll").string()) + chart);
  EXPECT_EQ(drawn.status, 0) << drawn.output;
  EXPECT_EQ(drawn.output.rfind("<?xml", 0), 0u) << drawn.output;
  EXPECT_EQ(drawn.output, shell(quoted(std::string(KINROLL_BIN_DIR) + "/kinroll") + chart).output);
  for (const char* page :
       {"man1/kinroll.1", "man1/kinroll-charts.1", "man6/kinroll-demo.6", "man1/kinrol-m.1", "man1/kinrol-r.1"}) {
    SCOPED_TRACE(page);
    const fs::path path = prefix / "share/man" / page;
    ASSERT_TRUE(fs::is_regular_file(path));
    // The build keeps its pages in one folder without man1 or man6, so only the file name is used
    // to find the page's counterpart.
    EXPECT_EQ(kinroll_test::read_file(path.string()),
              kinroll_test::read_file(std::string(KINROLL_MAN_DIR) + "/" + path.filename().string()));
    if (installed("man")) {
      EXPECT_EQ(warnings(path.string()), "");
    }
  }
  std::error_code ec;
  // With an error code given, remove_all() does not throw when the cleaning up fails.
  fs::remove_all(destdir, ec);
}

}  // namespace
