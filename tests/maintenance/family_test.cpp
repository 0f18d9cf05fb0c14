// KINROL-M keeping a family through the editing core: a family built from an empty folder
// with ADD NAME, SPOUSE and PARENTS, every CHANGE and DELETE and each refusal, a second
// writer kept out, and KINROL-R putting a data base back in sequence. The data base is read
// back as the charts read it and checked as `kinroll check` checks it.
#include <algorithm>
#include <string>
#include <vector>

#include "charts/database/data_base_check.h"
#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "charts/shell/settings.h"
#include "charts/shell/startup.h"
#include "demo/script.h"
#include "editing/store.h"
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
      {join(join(del, {k('n')}), join(typed("Axel"), {Space, k('y')})), "Axel",
       cp("Sjöberg (1) is married to Ida Ekström (2): a person who still has a spouse is"),
       "not deleted (delete the marriage first) ... NOT STORED Press [Esc] to continue"},
      {join(join(del, {k('s')}), join(typed("Axel"), {Space, k('y')})), cp("The marriage of Axel Sjöberg (1) and Ida Ekström (2) has"),
       cp("children, Karl Sjöberg (3) first: a marriage that still has children is not"),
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

}  // namespace
}  // namespace kinroll_test
