// The command lines a new user types, as a table: each with the whole standard output (or
// the chart it must equal), standard error and status, under the one rule of every
// subcommand: 0 done, 1 the data or a file at fault, 2 wrong usage. Requests a chart cannot
// honour are usage errors or one notice, never silent; --quiet counts warnings instead of
// listing them.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/menu_run.h"
#include "tests/cli/process.h"

namespace kinroll_test {
namespace {

namespace fs = std::filesystem;

struct Case {
  std::vector<std::string> args;
  int status;
  std::string err;
  std::string out;                       // the whole standard output ...
  std::vector<std::string> out_same_as = {};  // ... or the output of this command line, when given
};

std::string shown(const std::vector<std::string>& args) {
  std::string line = "kinroll";
  for (const std::string& arg : args) line += " " + arg;
  return line;
}

void run_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(shown(c.args));
    const ProcessResult run = kinroll(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    if (c.out_same_as.empty()) {
      EXPECT_EQ(run.out, c.out);
    } else {
      const ProcessResult same = kinroll(c.out_same_as);
      EXPECT_EQ(same.status, 0) << same.err;
      EXPECT_GT(output_lines(same.out).size(), 3u);
      EXPECT_TRUE(run.out == same.out) << "standard output differs from that of " << shown(c.out_same_as);
    }
  }
}

class CommandLineTest : public KinrollTest {
 protected:
  void SetUp() override {
    KinrollTest::SetUp();
    copy_data_base(KINROLL_SAMPLE_DIR);
  }
};

TEST_F(CommandLineTest, AChartSaysWhatItCannotHonourAndStillDrawsWhatItCan) {
  run_cases({
      {{"chart", "pedigree", "68", "-g", "11"}, 0,
       "kinroll: notice: --generations 11: a pedigree chart has 8 generations at most; it shows 8\n", "",
       {"chart", "pedigree", "68", "-g", "8"}},
      {{"chart", "pedigree", "68", "-g", "8"}, 0, "", "", {"chart", "pedigree", "68", "--generations", "8"}},
      {{"chart", "ancestors", "68", "-g", "12"}, 0,
       "kinroll: notice: --generations 12: an ancestors chart has 11 generations at most; it shows 11\n", "",
       {"chart", "ancestors", "68", "-g", "11"}},
      {{"chart", "family", "40", "-g", "3"}, 0,
       "kinroll: notice: --generations: a family group sheet has no generations; it is left aside\n", "",
       {"chart", "family", "40"}},
      {{"chart", "relations", "68", "--second", "40", "-g", "2"}, 0,
       "kinroll: notice: --generations: a relationship has no generations; it is left aside\n", "",
       {"chart", "relations", "68", "--second", "40"}},
      // Descendants go as deep as asked.
      {{"chart", "descendants", "1", "-g", "30"}, 0, "", "", {"chart", "descendants", "1", "-g", "30", "--encoding", "utf-8"}},
      {{"chart", "pedigree", "68", "--paper", "Letter"}, 2,
       "kinroll: --paper: sets the pages of a drawn chart; use it with --format pdf\n", ""},
      {{"chart", "family", "40", "--landscape"}, 2,
       "kinroll: --landscape: sets the pages of a drawn chart; use it with --format pdf\n", ""},
  });
}

TEST_F(CommandLineTest, APersonOrTextThatFitsNobodyAndAMissingFileAreTheDatasFault) {
  fs::create_directory("empty");
  run_cases({
      {{"chart", "pedigree", "ingrid"}, 0, "", "", {"chart", "pedigree", "68"}},
      {{"persons", "Ingrid", "--format", "tsv"}, 0, "",
       "number\tsex\tname\tborn\tdied\tfather\tmother\tspouse\n68\tF\tIngrid Sjöberg\t14FEB1938\t\t63\t65\t70\n"},
      {{"persons", "sjoberg", "--format", "tsv"}, 0, "", "", {"persons", "Sjöberg", "--format", "tsv"}},
      {{"persons", "Olsson"}, 1, "kinroll: TEXT 'Olsson': fits nobody in the data base\n", ""},
      {{"chart", "family", "Olsson"}, 1, "kinroll: PERSON 'Olsson': fits nobody in the data base\n", ""},
      {{"import-gedcom", "tree.ged", "--into", "family"}, 1,
       "kinroll: tree.ged: cannot be opened: No such file or directory\n", ""},
      {{"persons", "--data", "empty"}, 1,
       "kinroll: no Kinroll data base in empty (KINROL.OPT not found); give --data DIR\n", ""},
      {{"print", "KINROL.RPT", "-w", "80"}, 1, "kinroll: KINROL.RPT: No such file or directory\n", ""},
  });
  EXPECT_TRUE(fs::is_empty("empty"));
  EXPECT_FALSE(fs::exists("family"));
}

TEST_F(CommandLineTest, AnOutputThatExistsIsReplacedOnlyWithForceAndOtherwiseStatus1) {
  ASSERT_EQ(kinroll({"site", "-o", "../site"}).status, 0);
  ASSERT_EQ(kinroll({"sample", "../family"}).status, 0);
  write_file("../tree.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME Karl /Lind/\n0 TRLR\n");
  run_cases({
      {{"site", "-o", "../site"}, 1, "kinroll: ../site: exists; --force replaces it\n", ""},
      {{"sample", "../family"}, 1, "kinroll: ../family/KINROL.OPT: exists; --force replaces it\n", ""},
      {{"import-gedcom", "../tree.ged", "--into", "../family"}, 1,
       "kinroll: ../family/KINROL.DB1: a data base is already there; --force replaces it\n", ""},
  });
  std::error_code ec;
  for (const char* made : {"../site", "../family", "../tree.ged"}) fs::remove_all(made, ec);
}

TEST_F(CommandLineTest, QuietCountsTheWarningsInTheSummaryInsteadOfListingThem) {
  write_file("tree.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME Karl /Lind/\n1 _UID 77\n");
  fs::create_directory("broken");
  Database db;
  db.person("Adam Lind").spouse(2);
  db.person("Eva Lind", Sex::female).spouse(1).raw(5, "x01");
  db.write("broken");
  fs::copy_file("KINROL.OPT", "broken/KINROL.OPT");
  run_cases({
      {{"import-gedcom", "tree.ged", "--into", "family", "--quiet"}, 0, "",
       "wrote family/KINROL.DB1: 1 person, 0 marriages, 0 places, 0 note lines; 2 warnings\n"},
      {{"export-gedcom", "--data", "broken", "-o", "broken.ged", "-q"}, 0,
       "kinroll: wrote broken.ged: 2 persons, 1 family; 1 warning\n", ""},
  });
  // To standard output the GEDCOM is the output, and the count the one line said.
  const ProcessResult piped = kinroll({"export-gedcom", "--data", "broken", "--quiet"});
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.err, "kinroll: export-gedcom: 1 warning\n");
  EXPECT_EQ(piped.out, read_file("broken.ged"));
  // Without --quiet each warning has its line.
  const ProcessResult listed = kinroll({"import-gedcom", "tree.ged", "--into", "family", "--force"});
  EXPECT_EQ(output_lines(listed.err).size(), 2u);
  const ProcessResult site = kinroll({"site", "-o", "../quiet-site", "--quiet"});
  EXPECT_EQ(site.status, 0);
  EXPECT_EQ(site.err, "");
  EXPECT_EQ(site.out.rfind("kinroll site: 68 persons, ", 0), 0u) << site.out;
  std::error_code ec;
  fs::remove_all("../quiet-site", ec);
}

// Standard output made a terminal by script(1), as a user's shell would give it.
TEST_F(CommandLineTest, APdfOrPngIsNotWrittenToATerminal) {
  if (run_process("/bin/sh", {"-c", "command -v script"}).status != 0) GTEST_SKIP() << "script (util-linux) is not installed";
  for (const std::string format : {"pdf", "png"}) {
    SCOPED_TRACE(format);
    const ProcessResult run = run_process(
        "/usr/bin/script", {"-qec", built_program("kinroll") + " chart pedigree 68 --format " + format + " -o -", "/dev/null"});
    EXPECT_EQ(run.status, 2);
    std::string said = run.out;
    std::erase(said, '\r');
    EXPECT_EQ(said, "kinroll: -o -: standard output is a terminal; send the " + std::string(format == "pdf" ? "PDF" : "PNG") +
                        " to a file (-o FILE) or a pipe (-o - | lp)\n");
  }
  // An SVG is text, and a pipe or a file is no terminal.
  const ProcessResult svg = run_process("/usr/bin/script", {"-qec", built_program("kinroll") + " chart pedigree 68 --format svg -o -", "/dev/null"});
  EXPECT_EQ(svg.status, 0);
  EXPECT_EQ(svg.out.rfind("<?xml", 0), 0u);
  const ProcessResult piped = kinroll({"chart", "pedigree", "68", "--format", "pdf", "-o", "-"});
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.out.rfind("%PDF-", 0), 0u);
}

}  // namespace
}  // namespace kinroll_test
