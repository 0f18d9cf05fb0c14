// KINROL-M keeping a family through the editing core: a family built from an empty folder
// with ADD NAME, SPOUSE and PARENTS, every CHANGE and DELETE and each refusal, a second
// writer kept out, and KINROL-R putting a data base back in sequence. The data base is read
// back as the charts read it and checked as `kinroll check` checks it.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "charts/database/data_base_check.h"
#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "charts/shell/settings.h"
#include "charts/shell/startup.h"
#include "demo/script.h"
#include "editing/store.h"
#include "maintenance/person_window.h"
#include "tests/maintenance/maintenance_support.h"

namespace kinroll_test {
namespace {

const NamedKey CtrlUKey{console::char_key(console::kCtrlU)};

// One person record as the charts read it: number, sex, father, mother, spouse, name, birth
// date, marriage date and place, death date.
std::string record_line(int n) {
  using namespace charts;
  const std::string r = read_person_record(n);
  const auto number = [&](Field f) { return std::to_string(field_value(r, f)); };
  const auto text = [](std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  };
  std::string line = number(person_field::number) + " " + field_text(r, person_field::sex) + " " +
                     number(person_field::father) + " " + number(person_field::mother) + " " + number(person_field::spouse) +
                     " " + field_text(r, person_field::name) + " b." + text(field_text(r, person_field::birth_date)) +
                     " m." + text(field_text(r, person_field::marriage_date));
  const std::string place = text(read_place(field_value(r, person_field::marriage_place)));
  if (!place.empty()) line += " " + place;
  return line + " d." + text(field_text(r, person_field::death_date));
}

class FamilyTest : public MaintenanceTest {
 protected:
  // The data base as it is on the disk now, one line a person record.
  std::vector<std::string> records() {
    maintenance::reset_maintenance_state();
    charts::read_options_file();
    charts::open_data_base();
    std::vector<std::string> lines;
    for (int n = 1; charts::field_value(charts::read_person_record(n), charts::person_field::number) == n; ++n)
      lines.push_back(record_line(n));
    return lines;
  }
  // What `kinroll check` finds, apart from the sequence a change may leave for REORG.
  std::vector<std::string> findings() {
    std::vector<std::string> found;
    const charts::DataBaseCheck check = charts::check_data_base(".");
    for (const std::string& u : check.unreadable) found.push_back(u);
    for (const charts::Finding& f : check.findings)
      if (f.kind != charts::FindingKind::parent_not_below) found.push_back(f.text);
    return found;
  }

  // Runs KINROL-M on `keys_then` from its main menu, to the point the script ends.
  template <typename... Args>
  void kinrol_m(const Args&... args) {
    // Each run is a new start of the program, as from the shell.
    maintenance::reset_maintenance_state();
    backend.keys.clear();
    keys(args...);
    EXPECT_TRUE(start_kinrol_m()) << "ended: " << (ended ? ended->message : "");
  }

  // The family of the demo from an empty folder: Axel and Ida, married, and their children
  // Karl and Greta.
  void build_family() {
    kinrol_m("m", "a", "n", cp("Axel Sjöberg"), Tab, "m", Tab, "09JAN1879", Enter,  //
             cp("Ida Ekström"), Tab, "f", Tab, "11SEP1884", Enter,                   //
             cp("Karl Sjöberg"), Tab, "M", Tab, "02MAR1910", Enter,                  //
             cp("Greta Sjöberg"), Tab, "F", Enter, Enter);
    kinrol_m("m", "a", "s", "i", "Axel", Enter, Space, Right, Enter, "Ida", Enter, Space, "j", "21JUN1908", Tab,
             cp("Lindström, Minn."), Enter);
    for (const char* child : {"Karl", "Greta"}) kinrol_m("m", "a", "p", "c", child, Enter, Space, "p", CtrlUKey, "Axel", Enter, Space, "j");
  }

  const std::vector<std::string> kFamily = {
      cp("1 1 0 0 2 Axel Sjöberg               b.09JAN1879 m.21JUN1908 Lindström, Minn. d."),
      cp("2 2 0 0 1 Ida Ekström                b.11SEP1884 m.21JUN1908 Lindström, Minn. d."),
      cp("3 1 1 2 0 Karl Sjöberg               b.02MAR1910 m. d."),
      cp("4 2 1 2 0 Greta Sjöberg              b. m. d."),
  };
};

TEST_F(FamilyTest, AFamilyBuiltFromAnEmptyFolderIsStoredWholeAsEntered) {
  ASSERT_NO_FATAL_FAILURE(build_family());
  // After JOIN of the parents the window shows the child with them.
  EXPECT_EQ(screen_row(9), cp("│   Name: Greta Sjöberg                  Sex: F        b.          d.          │"));
  EXPECT_EQ(screen_row(11), cp("│ Father: Axel Sjöberg                                                         │"));
  EXPECT_EQ(screen_row(12), cp("│ Mother: Ida Ekström                                                          │"));
  EXPECT_EQ(records(), kFamily);
  EXPECT_EQ(findings(), std::vector<std::string>{});
}

// The line the demo shows on page 14 is the one the program shows after storing Axel.
TEST_F(FamilyTest, StoringAPersonSaysItOnTheDemosLineAndEmptiesTheWindow) {
  kinrol_m("m", "a", "n", cp("Axel Sjöberg"), Tab, "M", Tab, "09JAN1879", Enter);
  const std::vector<std::string> script = demo::shipped_script();
  const auto said = std::find_if(script.begin(), script.end(),
                                 [](const std::string& l) { return l.find("has been added to the Data Base") != std::string::npos; });
  ASSERT_NE(said, script.end());
  std::string expected = *said;
  expected.resize(80, ' ');
  EXPECT_EQ(screen_row(11), expected);
  EXPECT_EQ(screen_row(7), cp("│  Name: __________________________      Sex: _                                │"));
  EXPECT_EQ(row(25), "");
  EXPECT_EQ(records(), std::vector<std::string>{cp("1 1 0 0 0 Axel Sjöberg               b.09JAN1879 m. d.")});
}

// The demo's pages of SPOUSE show the selection window as the program shows it: Axel after
// INDIVIDUAL-ID (page 24), Ida in his place after SPOUSE-ID (page 28), and after JOIN her
// spouse filled in (page 32). The person numbers are the demo's family's own. The charts'
// page of SELECT (page 54) shows the same window on the sample family, whose Axel has his
// death, spouse and parents.
TEST_F(FamilyTest, TheSpousePagesOfTheDemoShowTheProgramsWindow) {
  std::vector<std::vector<std::string>> blocks;  // the text blocks of the demo at rows 8 and 10
  std::vector<int> first_rows;
  const std::vector<std::string> script = demo::shipped_script();
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != ".ORG 08,01" && script[i] != ".ORG 10,01") continue;
    std::vector<std::string> block;
    for (std::size_t j = i + 1; j < script.size() && script[j] != ".ORGEND"; ++j) block.push_back(script[j]);
    blocks.push_back(block);
    first_rows.push_back(script[i] == ".ORG 08,01" ? 8 : 10);
  }
  ASSERT_EQ(blocks.size(), 4u);
  const auto same_rows = [&](std::size_t b) {
    for (std::size_t r = 0; r < blocks[b].size(); ++r) {
      std::string shown = screen_row(first_rows[b] + static_cast<int>(r));
      std::string expected = blocks[b][r];
      // The number over the top border is the person's own in each family.
      if (first_rows[b] + static_cast<int>(r) == 8) expected.replace(75, 3, shown.substr(75, 3));
      EXPECT_EQ(shown, expected) << "block " << b << ", row " << first_rows[b] + r;
    }
  };
  kinrol_m("m", "a", "n", cp("Axel Sjöberg"), Tab, "m", Tab, "09JAN1879", Enter, cp("Ida Ekström"), Tab, "f", Tab,
           "11SEP1884", Enter, Enter);
  kinrol_m("m", "a", "s", "i", "Axel", Enter);
  same_rows(0);
  kinrol_m("m", "a", "s", "i", "Axel", Enter, Space, Right, Enter, "Ida", Enter);
  same_rows(1);
  kinrol_m("m", "a", "s", "i", "Axel", Enter, Space, Right, Enter, "Ida", Enter, Space, "j", Enter);
  same_rows(2);
  for (const char* file : {"KINROL.OPT", "KINROL.DB1", "KINROL.DB2", "KINROL.DB4", "KINROL.GID"}) {
    std::filesystem::remove(file);
    if (std::filesystem::exists(std::filesystem::path(KINROLL_SAMPLE_DIR) / file))
      std::filesystem::copy_file(std::filesystem::path(KINROLL_SAMPLE_DIR) / file, file);
  }
  maintenance::reset_maintenance_state();
  kinrol_m("m", "c", "n", "Axel", Enter);
  same_rows(3);
}

// The line that says who was stored stays until the next person is begun (page 15).
TEST_F(FamilyTest, TheStoredLineGoesWithTheFirstKeyOfTheNextPerson) {
  kinrol_m("m", "a", "n", cp("Axel Sjöberg"), Tab, "M", Enter, "I");
  EXPECT_EQ(row(11), "");
  EXPECT_EQ(screen_row(7), cp("│  Name: I_________________________      Sex: _                                │"));
  EXPECT_EQ(console::screen().cursor_column(), 11);
}

// The spouse is looked for among persons of the other sex only: of the three Sjöbergs, only
// Greta is offered for Axel, and Down goes from her to the end of the data.
TEST_F(FamilyTest, SpouseIdOffersOnlyPersonsOfTheOtherSex) {
  ASSERT_NO_FATAL_FAILURE(build_family());
  kinrol_m("m", "a", "s", "i", "Axel", Enter, Space, Right, Enter, CtrlUKey, cp("Sjöberg"), Enter);
  EXPECT_EQ(row(3), "Specify Name of Spouse");
  EXPECT_EQ(screen_row(9), cp("│   Name: Greta Sjöberg                  Sex: F        b.          d.          │"));
  kinrol_m("m", "a", "s", "i", "Axel", Enter, Space, Right, Enter, CtrlUKey, cp("Sjöberg"), Enter, Down);
  EXPECT_EQ(screen_row(9), cp("│   Name: ------BOTTOM OF DATA------     Sex:          b.          d.          │"));
}

// Every refusal of the menus and of the data base is said on row 25 (beginning on row 24
// when it is long) and leaves the data base as it was.
TEST_F(FamilyTest, EachRefusalIsSaidAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(build_family());
  const std::string bytes = read_file("KINROL.DB1");
  struct Case {
    std::vector<NamedKey> keys;
    std::string row23;  // where a long reason begins
    std::string row24;
    std::string row25;
  };
  const auto k = [](char c) { return NamedKey{console::char_key(c)}; };
  const auto typed = [&](const std::string& text) {
    std::vector<NamedKey> ks{CtrlUKey};
    for (char c : text) ks.push_back(k(c));
    ks.push_back(Enter);
    return ks;
  };
  const auto join = [](std::vector<NamedKey> a, const std::vector<NamedKey>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<NamedKey> add = {k('m'), k('a')}, del = {k('m'), k('d')};
  const std::vector<Case> cases = {
      {join(add, {k('s'), k('j')}), "", "", "Use INDIVIDUAL-ID option before JOIN ... Press [Esc] to continue"},
      {join(add, {k('s'), k('s')}), "", "", "Use INDIVIDUAL-ID option before SPOUSE-ID ... Press [Esc] to continue"},
      {join(join(add, {k('s'), k('i')}), join(typed("Axel"), {Space, k('j')})), "", "",
       "Use SPOUSE-ID option before JOIN ... Press [Esc] to continue"},
      {join(add, {k('p'), k('j')}), "", "", "Use CHILD-ID option before JOIN ... Press [Esc] to continue"},
      {join(join(add, {k('p'), k('c')}), join(typed("Karl"), {Space, k('j')})), "", "",
       "Use PARENTS-ID option before JOIN ... Press [Esc] to continue"},
      {join(join(join(add, {k('p'), k('c')}), join(typed("Karl"), {Space, k('p')})), join(typed("Axel"), {Space, k('j')})), "", "",
       cp("Karl Sjöberg has Parents already - use CHANGE ... Press [Esc] to continue")},
      {join(join(add, {k('s'), k('i')}), join(typed("Axel"), join({Space, k('s')}, join(typed("Ida"), {Space, k('j'), Enter})))),
       "", cp("Axel Sjöberg (1) and Ida Ekström"),
       "(2) are married to each other already ... NOT STORED Press [Esc] to continue"},
      {join(join(del, {k('n')}), join(typed("Axel"), {Space, k('y')})), cp("Axel Sjöberg (1) is married to Ida Ekström"),
       "(2): a person who still has a spouse is",
       "not deleted (delete the marriage first) ... NOT STORED Press [Esc] to continue"},
      {join(join(del, {k('s')}), join(typed("Axel"), {Space, k('y')})), cp("The marriage of Axel Sjöberg (1) and Ida Ekström (2) has children,"),
       cp("Karl Sjöberg (3) first: a marriage that still has children is not"),
       "deleted (take their parents away first) ... NOT STORED Press [Esc] to continue"},
  };
  for (const Case& c : cases) {
    maintenance::reset_maintenance_state();
    backend.keys.clear();
    for (const NamedKey& key : c.keys) keys(key);
    EXPECT_TRUE(start_kinrol_m());
    SCOPED_TRACE(row(3));
    EXPECT_EQ(row(23), c.row23);
    EXPECT_EQ(row(24), c.row24);
    EXPECT_EQ(row(25), c.row25);
    EXPECT_EQ(read_file("KINROL.DB1"), bytes) << "the data base changed";
  }
}

// Every CHANGE and DELETE, each on the family as built, with the data base afterwards.
TEST_F(FamilyTest, EveryChangeAndDeleteIsStoredAsTheWindowsShowedIt) {
  struct Case {
    std::string what;
    std::vector<std::vector<std::string>> runs;  // the keys of each run of KINROL-M, "<Tab>" etc. named
    std::vector<std::string> family;
    std::string row25;     // after the last run
    std::string ida_note;  // the first line of person 2's note pad
  };
  const std::vector<Case> cases = {
      {"CHANGE NAME",
       {{"m", "c", "n", "<C-U>", "Ida", "<Enter>", "<Space>", "<Tab>", "<Tab>", "<Tab>", "<Tab>", "05MAY1960", "<Tab>",
         "Chisago", "<Tab>", cp("Född i Ekeby."), "<Enter>"}},
       {kFamily[0], cp("2 2 0 0 1 Ida Ekström                b.11SEP1884 m.21JUN1908 Lindström, Minn. d.05MAY1960"),
        kFamily[2], kFamily[3]},
       "",
       cp("Född i Ekeby.")},
      {"CHANGE MARRIAGE-INFO",
       {{"m", "c", "m", "<C-U>", "Ida", "<Enter>", "<Space>", "22JUN1908", "<Tab>", "<C-U>", "Chisago", "<Enter>"}},
       {cp("1 1 0 0 2 Axel Sjöberg               b.09JAN1879 m.22JUN1908 Chisago d."),
        cp("2 2 0 0 1 Ida Ekström                b.11SEP1884 m.22JUN1908 Chisago d."), kFamily[2], kFamily[3]},
       "",
       ""},
      {"a partial date goes through the windows again as it is",
       {{"m", "c", "m", "<C-U>", "Axel", "<Enter>", "<Space>", "<C-U>", "JUN1908", "<Enter>"},
        {"m", "c", "m", "<C-U>", "Axel", "<Enter>", "<Space>", "<Enter>"}},
       {cp("1 1 0 0 2 Axel Sjöberg               b.09JAN1879 m.  JUN1908 Lindström, Minn. d."),
        cp("2 2 0 0 1 Ida Ekström                b.11SEP1884 m.  JUN1908 Lindström, Minn. d."), kFamily[2], kFamily[3]},
       "",
       ""},
      {"CHANGE PARENTS to a single parent",
       {{"m", "c", "p", "c", "Greta", "<Enter>", "<Space>", "p", "<C-U>", "Karl", "<Enter>", "<Space>", "j"}},
       {kFamily[0], kFamily[1], kFamily[2], cp("4 2 3 0 0 Greta Sjöberg              b. m. d.")},
       "",
       ""},
      {"DELETE PARENTS",
       {{"m", "d", "p", "<C-U>", "Greta", "<Enter>", "<Space>", "y"}},
       {kFamily[0], kFamily[1], kFamily[2], cp("4 2 0 0 0 Greta Sjöberg              b. m. d.")},
       cp("Greta Sjöberg's parents unlinked ... Press [Esc] to continue"),
       ""},
      {"DELETE NAME, once the parents are gone",
       {{"m", "d", "p", "<C-U>", "Karl", "<Enter>", "<Space>", "y"}, {"m", "d", "n", "<C-U>", "Karl", "<Enter>", "<Space>", "y"}},
       {kFamily[0], kFamily[1], cp("3 2 1 2 0 Greta Sjöberg              b. m. d.")},
       cp("Karl Sjöberg deleted from the Data Base ... Press [Esc] to continue"),
       ""},
      {"DELETE SPOUSE, once the children are gone",
       {{"m", "d", "p", "<C-U>", "Karl", "<Enter>", "<Space>", "y"},
        {"m", "d", "p", "<C-U>", "Greta", "<Enter>", "<Space>", "y"},
        {"m", "d", "s", "<C-U>", "Axel", "<Enter>", "<Space>", "y"}},
       {cp("1 1 0 0 0 Axel Sjöberg               b.09JAN1879 m. d."), cp("2 2 0 0 0 Ida Ekström                b.11SEP1884 m. d."),
        cp("3 1 0 0 0 Karl Sjöberg               b.02MAR1910 m. d."), cp("4 2 0 0 0 Greta Sjöberg              b. m. d.")},
       cp("Axel Sjöberg's marriage deleted ... Press [Esc] to continue"),
       ""},
      {"NO keeps the person",
       {{"m", "d", "n", "<C-U>", "Greta", "<Enter>", "<Space>", "n"}},
       kFamily,
       "",
       ""},
  };
  const std::map<std::string, NamedKey> named = {{"<Tab>", Tab}, {"<Enter>", Enter}, {"<Space>", Space}, {"<C-U>", CtrlUKey}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* file : {"KINROL.OPT", "KINROL.DB1", "KINROL.DB2", "KINROL.DB4", "KINROL.LOG"}) std::filesystem::remove(file);
    std::filesystem::remove_all("KINROL.UND");
    ASSERT_NO_FATAL_FAILURE(build_family());
    for (const std::vector<std::string>& run : c.runs) {
      maintenance::reset_maintenance_state();
      backend.keys.clear();
      for (const std::string& key : run) {
        if (named.count(key)) keys(named.at(key));
        else keys(key);
      }
      EXPECT_TRUE(start_kinrol_m());
    }
    EXPECT_EQ(row(25), c.row25);
    EXPECT_EQ(records(), c.family);
    EXPECT_EQ(maintenance::stored_person(2).notes[0], c.ida_note);
    EXPECT_EQ(findings(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace kinroll_test

namespace kinroll_test {
namespace {

class ReorganisationTest : public FamilyTest {
 protected:
  // A child numbered before its parents: out of sequence.
  void SetUp() override {
    FamilyTest::SetUp();
    write_options_file();
    Database db;
    db.person("Child Lund", Sex::female).parents(2, 3);
    db.person("Father Lund").spouse(3);
    db.person("Mother Lund", Sex::female).spouse(2);
    db.write();
  }
};

TEST_F(ReorganisationTest, YesPutsTheDataBaseInSequenceAndSaysWhoMoved) {
  keys("y");
  EXPECT_TRUE(start_kinrol_r());
  const std::vector<std::string> expected = {
      "CHARTS  MAINTENANCE  PC-DOS",
      "Pedigree, Descendants, Ancestors, Family, Relations Charts",
      std::string(80, '='),
      "",
      "  KINROL-R puts the Data Base back in sequence: every person is numbered after",
      "  his or her parents, and the further marriage records of a person stand right",
      "  behind the person's own record. Places and note pad lines that no person",
      "  uses any more are dropped. Nothing else changes.",
      "",
      "  Press Y to reorganize the Data Base now, N or Esc to leave it as it is.",
      "",
      "  3 persons moved to a new number.",
      "  The Data Base is now in sequence.",
      "",
      "    001 -> 003  Child Lund",
      "    002 -> 001  Father Lund",
      "    003 -> 002  Mother Lund",
  };
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(row(3 + static_cast<int>(i)), expected[i]) << "row " << 3 + i;
  EXPECT_EQ(records(), (std::vector<std::string>{"1 1 0 0 2 Father Lund                b. m. d.",
                                                 "2 2 0 0 1 Mother Lund                b. m. d.",
                                                 "3 2 1 2 0 Child Lund                 b. m. d."}));
  const charts::DataBaseCheck check = charts::check_data_base(".");
  EXPECT_TRUE(check.findings.empty());
}

TEST_F(ReorganisationTest, NoOrEscLeavesTheDataBaseAsItIs) {
  const std::string before = read_file("KINROL.DB1");
  for (const NamedKey& answer : {NamedKey{console::char_key('n')}, Esc}) {
    maintenance::reset_maintenance_state();
    backend.keys.clear();
    keys(answer);
    EXPECT_TRUE(start_kinrol_r());
    EXPECT_EQ(row(3), "CHARTS  MAINTENANCE  PC-DOS");
    EXPECT_EQ(row(14), "  The Data Base was not changed.");
    EXPECT_EQ(read_file("KINROL.DB1"), before);
  }
}

// While another program changes the data base, KINROL-M and KINROL-R say who it is on row 25
// and end, the data base untouched.
TEST_F(ReorganisationTest, ASecondWriterIsRefusedWithTheHolderNamed) {
  std::string problem;
  const auto holder = editing::Store::open(".", "kinroll add", problem);
  ASSERT_TRUE(holder) << problem;
  const std::string before = read_file("KINROL.DB1");
  for (const bool reorganisation : {false, true}) {
    const auto start = [&] { return reorganisation ? start_kinrol_r() : start_kinrol_m(); };
    maintenance::reset_maintenance_state();
    backend.keys.clear();
    EXPECT_TRUE(start());
    const std::string said = row(23) + " " + row(24) + " " + row(25);
    EXPECT_NE(said.find("kinroll add"), std::string::npos) << said;
    EXPECT_NE(row(25).find("Press [Esc] to continue"), std::string::npos) << row(25);
    maintenance::reset_maintenance_state();
    keys(Esc);
    ended.reset();
    EXPECT_FALSE(start());
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->status, 1);
    EXPECT_NE(ended->message.find("kinroll add"), std::string::npos) << ended->message;
    EXPECT_EQ(read_file("KINROL.DB1"), before);
  }
}

}  // namespace
}  // namespace kinroll_test

namespace kinroll_test {
namespace {

// The charts program started in an empty folder leaves empty files behind, KINROL.OPT among
// them; KINROL-M makes its new data base there all the same.
TEST_F(FamilyTest, TheEmptyFilesTheChartsProgramLeavesGetANewDataBase) {
  for (const char* file : {"KINROL.OPT", "KINROL.DB1", "KINROL.DB2", "KINROL.DB4"}) write_file(file, "");
  kinrol_m("m", "a", "n", cp("Axel Sjöberg"), Tab, "m", Enter);
  EXPECT_EQ(row(3), "NAME  SPOUSE  PARENTS");
  EXPECT_EQ(records(), std::vector<std::string>{cp("1 1 0 0 0 Axel Sjöberg               b. m. d.")});
  EXPECT_EQ(read_file("KINROL.OPT").size(), 3u * 80u);
}

}  // namespace
}  // namespace kinroll_test
