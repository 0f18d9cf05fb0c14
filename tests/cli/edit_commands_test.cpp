// The commands that change a data base, as a script meets them: a family built from nothing
// whose charts show it as entered, refusals in one line with status 1, usage errors with 2,
// and a second writer refused while the first holds the data base.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "editing/operations.h"
#include "editing/store.h"
#include "tests/cli/process.h"
#include "tests/support/harness.h"

namespace kinroll_test {
namespace {

namespace fs = std::filesystem;

class EditCommandsTest : public KinrollTest {
 protected:
  // Runs kinroll and expects `status`, giving its standard output.
  std::string ok(const std::vector<std::string>& args, const std::string& expected_out = "") {
    const ProcessResult run = kinroll(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    if (!expected_out.empty()) {
      EXPECT_EQ(run.out, expected_out);
    }
    return run.out;
  }
  // Axel and Ida with their daughter Hulda; then Axel's second marriage to Karin and their son Sven.
  void build_family() {
    ok({"init", "."}, "kinroll init: an empty data base is in .; add the first person with: kinroll add NAME --sex M|F\n");
    ok({"add", "Axel Sjöberg", "--sex", "M", "--born", "09JAN1879", "--born-place", "Västerås, Sweden"}, "1\n");
    ok({"add", "Ida Ekström", "--sex", "F", "--born", "11SEP1884", "--died", "1918"}, "2\n");
    ok({"marry", "Axel", "Ida", "--date", "21JUN1908", "--place", "Lindström, Minn."}, "1 2\n");
    ok({"add", "Hulda Sjöberg", "--sex", "f", "--born", "26JUL1909", "--born-place", "Lindström, Minn."}, "3\n");
    ok({"parents", "Hulda", "--father", "Axel", "--mother", "Ida"});
    write_file("notes.txt", "Teacher at Lindström\r\nSang in the choir\n\n");
    ok({"note", "Hulda", "--file", "notes.txt"});
    ok({"add", "Karin Berg", "--sex", "F", "--born", "JUL1890"}, "4\n");
    ok({"marry", "Axel", "Karin", "--date", "02MAR1920"}, "2 5\n2 3 Ida Ekström\n3 4 Hulda Sjöberg\n4 5 Karin Berg\n");
    ok({"add", "Sven Sjöberg", "--sex", "M", "--born", "1921"}, "6\n");
    // Axel's first record stands for him; the couple's marriage gives his second record.
    ok({"parents", "Sven", "--father", "1", "--mother", "Karin"});
  }
};

TEST_F(EditCommandsTest, AFamilyBuiltFromNothingChartsAsEntered) {
  build_family();
  EXPECT_EQ(output_lines(ok({"persons"})), (std::vector<std::string>{
      "No. S Name                       Born      Died      Fa. Mo. Sp.",
      "  1 M Axel Sjöberg               09JAN1879             0   0   3",
      "  2 M Axel Sjöberg               09JAN1879             0   0   5",
      "  3 F Ida Ekström                11SEP1884 1918        0   0   1",
      "  4 F Hulda Sjöberg              26JUL1909             1   3   0",
      "  5 F Karin Berg                 JUL1890               0   0   2",
      "  6 M Sven Sjöberg               1921                  2   5   0"}));
  EXPECT_EQ(output_lines(ok({"chart", "family", "2", "--dates"})), (std::vector<std::string>{
      "======================================================================= 02-25-86",
      "                       FAMILY GROUP SHEET for Axel Sjöberg",
      "                            (b.09JAN1879 d.         )",
      "================================================================================",
      "",
      "   ----------Husband---------------------------Wife---------------------------",
      "     Name: | Axel Sjöberg                    | Karin Berg",
      "        b. | 09JAN1879 Västerås, Sweden      |   JUL1890",
      "        d. |                                 |",
      "        m. | 02MAR1920                       |",
      "   Father: |                                 |",
      "   Mother: |                                 |",
      "",
      "   ----------Children---------------------------------------------------------",
      "   1. M n. | Sven Sjöberg                    b.      1921",
      "           |                                 d.",
      "           | m.",
      "   --------+------------------------------------------------------------------"}));
  EXPECT_EQ(output_lines(ok({"chart", "descendants", "Axel", "--dates"})), (std::vector<std::string>{
      "======================================================================= 02-25-86",
      "                           DESCENDANTS of Axel Sjöberg",
      "                            (b.09JAN1879 d.         )",
      "================================================================================",
      "",
      "                        Great",
      "                Grand   Grand",
      "Person  Child   Child   Child",
      "|-------+-------+-------+-------",
      "|Axel Sjöberg",
      "|       |Hulda Sjöberg (1909-    )",
      "|       |Sven Sjöberg (1921-    )"}));
  const std::vector<std::string> pedigree = output_lines(ok({"chart", "pedigree", "Hulda", "--notes"}));
  const auto note = std::find(pedigree.begin(), pedigree.end(), "    Teacher at Lindström");
  ASSERT_NE(note, pedigree.end());
  EXPECT_EQ(*(note + 1), "    Sang in the choir");
  EXPECT_EQ(ok({"check"}), "6 person records, 2 places, 2 note records: no problems found\n");
  EXPECT_EQ(output_lines(ok({"log", "-n", "2"})).size(), 2u);
}

TEST_F(EditCommandsTest, RefusalsAreOneLineWithStatusOneAndChangeNothing) {
  build_family();
  const std::string before = read_file("KINROL.DB1");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::vector<Case> cases{
      {{"delete", "Karin"}, 1,
       "kinroll: Karin Berg (5) is married to Axel Sjöberg (1): a person who still has a spouse is not deleted (delete the marriage first)\n"},
      {{"delete", "--marriage", "Axel", "Ida"}, 1,
       "kinroll: the marriage of Axel Sjöberg (1) and Ida Ekström (3) has children, Hulda Sjöberg (4) first: a marriage that still has children is not deleted (take their parents away first)\n"},
      {{"marry", "Hulda", "Ida"}, 1, "kinroll: Hulda Sjöberg (4) and Ida Ekström (3) are both women: a marriage is of a man and a woman\n"},
      {{"parents", "Axel", "--father", "Sven"}, 1,
       "kinroll: Sven Sjöberg (6) cannot be a parent of Axel Sjöberg (1): he or she descends from the child\n"},
      {{"parents", "Ida", "--father", "Sven", "--mother", "Hulda"}, 1,
       "kinroll: Sven Sjöberg (6) and Hulda Sjöberg (4) are not married to each other: parents of one child are a married couple (marry them first)\n"},
      {{"change", "Ida", "--born", "31APR1884"}, 1, "kinroll: the birth date '31APR1884': APR 1884 has no day 31\n"},
      {{"add", "Olof Sjöberg den yngre av Västerås", "--sex", "M"}, 1,
       "kinroll: the name 'Olof Sjöberg den yngre av Västerås' is 34 characters long; it holds at most 26 (nothing is cut)\n"},
      {{"change", "Nobody", "--born", "1900"}, 1, "kinroll: PERSON 'Nobody': fits nobody in the data base\n"},
      {{"delete", "--parents", "Karin"}, 1, "kinroll: Karin Berg (5) has no parents recorded\n"},
      // Usage errors.
      {{"add", "Olof"}, 2, "kinroll: add: --sex is required\n"},
      {{"add", "Olof €", "--sex", "M"}, 2, "kinroll: NAME 'Olof €': holds a character the data base cannot hold\n"},
      {{"change", "Ida"}, 2, "kinroll: change: give a field to change (--name, --sex, --born, --born-place, --died, --died-place)\n"},
      {{"parents", "Ida"}, 2, "kinroll: parents: give --father, --mother or both, or --none alone\n"},
      {{"delete", "--marriage", "Axel"}, 2, "kinroll: delete --marriage: give PERSON and SPOUSE\n"},
      {{"note", "Ida"}, 2, "kinroll: note: give --file FILE (- for standard input) or --clear\n"},
      {{"marriage", "Axel", "Ida"}, 2, "kinroll: marriage: give --date or --place\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const ProcessResult run = kinroll(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(read_file("KINROL.DB1"), before);
  }
}

TEST_F(EditCommandsTest, DeleteReorgAndUndoPrintWhoMoved) {
  build_family();
  ok({"delete", "--parents", "Hulda"});
  ok({"delete", "Hulda"}, "5 4 Karin Berg\n6 5 Sven Sjöberg\n");
  const ProcessResult linked = kinroll({"parents", "Ida", "--mother", "Karin"});
  EXPECT_EQ(linked.err, "kinroll: the data base is out of sequence: Ida Ekstr\u00f6m (3) has a parent numbered above; REORG (`kinroll reorg`) will put it in order\n");
  // Every command says so while the data base is out of sequence, as the charts program does.
  const ProcessResult dry = kinroll({"reorg", "--dry-run"});
  EXPECT_EQ(dry.out, "3 4 Ida Ekstr\u00f6m\n4 3 Karin Berg\n");
  ok({"undo"}, "undone: parents of Ida Ekström (3): no father, Karin Berg (4)\n");
  ok({"undo"}, "undone: delete Hulda Sjöberg (4)\n");
  EXPECT_EQ(output_lines(ok({"persons", "Hulda"})).size(), 2u);
  const ProcessResult json = kinroll({"delete", "--parents", "Sven", "--format", "json"});
  EXPECT_EQ(json.out, "{\n  \"made\": [],\n  \"moved\": [],\n  \"notices\": []\n}\n");
}

TEST_F(EditCommandsTest, AParentAboveItsChildIsLinkedAndReorgPutsItInOrder) {
  ok({"init"});
  ok({"add", "Hulda", "--sex", "F"}, "1\n");
  ok({"add", "Axel", "--sex", "M"}, "2\n");
  const ProcessResult linked = kinroll({"parents", "Hulda", "--father", "Axel"});
  EXPECT_EQ(linked.status, 0);
  EXPECT_EQ(linked.err, "kinroll: the data base is out of sequence: Hulda (1) has a parent numbered above; REORG (`kinroll reorg`) will put it in order\n");
  ok({"reorg", "--dry-run"}, "1 2 Hulda\n2 1 Axel\n");
  const ProcessResult reorg = kinroll({"reorg"});
  EXPECT_EQ(reorg.out, "1 2 Hulda\n2 1 Axel\n");
  ok({"check"});
  ok({"reorg"}, "");
}

TEST_F(EditCommandsTest, ASecondWriterIsRefusedAndNothingIsLost) {
  build_family();
  std::string problem;
  auto holder = editing::Store::open(".", "KINROL-M", problem);
  ASSERT_TRUE(holder) << problem;
  const ProcessResult refused = kinroll({"add", "Olof", "--sex", "M"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "kinroll: the data base in . is being changed by KINROL-M (process " + std::to_string(::getpid()) +
                             "); try again when it has finished\n");
  editing::DataBase db = holder->data();
  ASSERT_TRUE(editing::add_person(db, {.name = "Per", .sex = '1'}).ok());
  ASSERT_EQ(holder->commit(db, "add Per"), "");
  holder.reset();
  ok({"add", "Olof", "--sex", "M"}, "8\n");
  EXPECT_EQ(output_lines(ok({"persons", "--format", "tsv"})).size(), 1u + 8);
}

TEST_F(EditCommandsTest, WritersStartedAtOnceAreEachDoneOrRefusedAndNoneIsLost) {
  ok({"init"});
  constexpr int kWriters = 12;
  std::string script;
  for (int i = 1; i <= kWriters; ++i) {
    const std::string n = std::to_string(i);
    script += "(" + built_program("kinroll") + " add 'Writer " + n + "' --sex M >out" + n + " 2>err" + n + "; echo $? >status" + n + ") & ";
  }
  ASSERT_EQ(std::system((script + "wait").c_str()), 0);
  std::set<std::string> numbers;
  int done = 0;
  for (int i = 1; i <= kWriters; ++i) {
    const std::string n = std::to_string(i);
    SCOPED_TRACE("writer " + n);
    if (read_file("status" + n) == "0\n") {
      ++done;
      EXPECT_EQ(read_file("err" + n), "");
      numbers.insert(read_file("out" + n));
    } else {
      EXPECT_EQ(read_file("status" + n), "1\n");
      EXPECT_EQ(read_file("err" + n).rfind("kinroll: the data base in . is being changed by kinroll add (process ", 0), 0u)
          << read_file("err" + n);
    }
  }
  // Every writer that said it was done is in the data base, under the number it printed.
  EXPECT_EQ(numbers.size(), static_cast<std::size_t>(done));
  const std::vector<std::string> listed = output_lines(ok({"persons", "--format", "tsv"}));
  EXPECT_EQ(listed.size(), 1u + done);
  EXPECT_EQ(output_lines(ok({"log"})).size(), 1u + done);
  ok({"check"});
}

TEST_F(EditCommandsTest, AFolderWithoutADataBaseSaysToRunInit) {
  fs::create_directory("empty");
  const ProcessResult run = kinroll({"add", "Olof", "--sex", "M", "--data", "empty"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "kinroll: there is no data base in empty: `kinroll init empty` makes one\n");
  ok({"init", "empty"});
  const ProcessResult again = kinroll({"init", "empty"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "kinroll: empty/KINROL.DB1: a data base is there already; init makes one only in a folder without one\n");
}

// The charts program started in a folder without a data base leaves empty files there, an
// empty KINROL.OPT among them: init makes the data base over them, with the standard options
// file. A place or note pad file that holds records is a data base's, and init keeps off it.
TEST_F(EditCommandsTest, InitMakesTheDataBaseOverTheChartsProgramsEmptyFilesOnly) {
  fs::create_directories("left/empty");
  for (const char* file : {"KINROL.OPT", "KINROL.DB1", "KINROL.DB2", "KINROL.DB4"}) write_file(std::string("left/") + file, "");
  ok({"init", "left"});
  ok({"init", "left/empty"});
  EXPECT_EQ(read_file("left/KINROL.OPT"), read_file("left/empty/KINROL.OPT"));
  EXPECT_EQ(read_file("left/KINROL.OPT").size(), 3u * 80u);
  ok({"add", "Olof", "--sex", "M", "--data", "left"});

  fs::create_directory("places");
  write_file("places/KINROL.DB2", "Uppsala             ");
  const ProcessResult refused = kinroll({"init", "places"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "kinroll: places/KINROL.DB2: a data base is there already; init makes one only in a folder without one\n");
  EXPECT_EQ(read_file("places/KINROL.DB2"), "Uppsala             ");
}

}  // namespace
}  // namespace kinroll_test
