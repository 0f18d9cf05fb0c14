// The relationship finder on one small family that holds every shape it must tell apart:
// marriages (also through additional marriage records), blood lines, in-laws, the limits of
// the search, and the two ways of choosing one individual twice.
#include <ostream>
#include <string>
#include <vector>

#include "charts/charts/relations.h"
#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "charts/shell/settings.h"
#include "console/console.h"
#include "tests/support/harness.h"

namespace {

using kinroll_test::Database;
using kinroll_test::Esc;
using kinroll_test::Sex;

// The family, by person number (parents always numbered before their children).
namespace family {
// Wendy, her husband Henry, her parents, brother, sister with husband, and grandfather.
constexpr int kGeorgeDunn = 1;  // Wendy's grandfather
constexpr int kWalterDunn = 2;  // Wendy's father
constexpr int kMarthaDunn = 3;  // Wendy's mother
constexpr int kWendyHall = 4;
constexpr int kBruceDunn = 5;  // Wendy's brother
constexpr int kHenryHall = 6;  // Wendy's husband
constexpr int kSarahKent = 7;  // Wendy's sister
constexpr int kKevinKent = 8;  // Sarah's husband
// Adam, married three times; the third marriage is recorded on his side only.
constexpr int kAdamMoss = 9;
constexpr int kAdamSecondMarriage = 10;
constexpr int kAdamThirdMarriage = 11;
constexpr int kBettyMoss = 12;  // 1st wife, named in Adam's principal record
constexpr int kCarolMoss = 13;  // 2nd wife
constexpr int kDianaMoss = 14;  // 3rd wife, her record names no spouse
// Mary, married to Frank and then to Gary, with a child of each marriage.
constexpr int kFrankLee = 15;
constexpr int kGaryFox = 16;
constexpr int kMaryLee = 17;
constexpr int kMarySecondMarriage = 18;
constexpr int kLucyLee = 19;  // Frank's and Mary's daughter
constexpr int kTomFox = 20;   // Gary's son, by Mary's additional marriage record
// Otto married Nora, the daughter of his sister Susan: their son Carl is Susan's nephew
// through Otto and her grandson through Nora.
constexpr int kPaulWood = 21;
constexpr int kRoseWood = 22;
constexpr int kOttoWood = 23;
constexpr int kSusanBell = 24;
constexpr int kHugoBell = 25;
constexpr int kNoraWood = 26;
constexpr int kCarlWood = 27;
// Mark's line up to slot 100 of his ancestor table and one generation beyond it:
// mother (slot 3), her father (6), his father (12), his mother (25), her father (50), his
// father (100) and that man's father (200).
constexpr int kEzraStone = 28;   // slot 200, generation 7
constexpr int kAmosStone = 29;   // slot 100, generation 6
constexpr int kJonasStone = 30;  // slot 50
constexpr int kEdithStone = 31;  // slot 25
constexpr int kIsaacGray = 32;   // slot 12
constexpr int kJacobGray = 33;   // slot 6
constexpr int kAnneGray = 34;    // slot 3
constexpr int kMarkYoung = 35;
}  // namespace family

using namespace family;

const std::string kNotRelated = "   are not related ... or relationship exceeds 6 generations.";

std::string row80(const std::string& text) {
  std::string row = text;
  row.resize(80, ' ');
  return row;
}

std::vector<std::string> heading(const std::string& name) {
  const std::string title = "RELATIONSHIPS to " + name;
  const std::size_t blanks = (81 - title.size()) / 2;
  return {std::string(71, '=') + " 02-25-86", std::string(blanks, ' ') + title, std::string(80, '='), ""};
}

class RelationsTest : public kinroll_test::KinrollTest {
 protected:
  void SetUp() override {
    KinrollTest::SetUp();
    kinroll_test::write_options_file();
    load_options();
    build_family();
    console::open_text(charts::kReportFile, "KINROL.RPT", console::TextMode::append);
    charts::settings.diskette_file_open = true;
  }

  void build_family() {
    Database db;
    EXPECT_EQ(db.person("George Dunn"), kGeorgeDunn);
    EXPECT_EQ(db.person("Walter Dunn").father(kGeorgeDunn).spouse(kMarthaDunn), kWalterDunn);
    EXPECT_EQ(db.person("Martha Dunn", Sex::female).spouse(kWalterDunn), kMarthaDunn);
    EXPECT_EQ(db.person("Wendy Hall", Sex::female).parents(kWalterDunn, kMarthaDunn).spouse(kHenryHall), kWendyHall);
    EXPECT_EQ(db.person("Bruce Dunn").parents(kWalterDunn, kMarthaDunn), kBruceDunn);
    EXPECT_EQ(db.person("Henry Hall").spouse(kWendyHall), kHenryHall);
    EXPECT_EQ(db.person("Sarah Kent", Sex::female).parents(kWalterDunn, kMarthaDunn).spouse(kKevinKent), kSarahKent);
    EXPECT_EQ(db.person("Kevin Kent").spouse(kSarahKent), kKevinKent);

    EXPECT_EQ(db.person("Adam Moss").spouse(kBettyMoss), kAdamMoss);
    EXPECT_EQ(db.person("Adam Moss").spouse(kCarolMoss).additional_of(kAdamMoss), kAdamSecondMarriage);
    EXPECT_EQ(db.person("Adam Moss").spouse(kDianaMoss).additional_of(kAdamMoss, '3'), kAdamThirdMarriage);
    EXPECT_EQ(db.person("Betty Moss", Sex::female).spouse(kAdamMoss), kBettyMoss);
    EXPECT_EQ(db.person("Carol Moss", Sex::female).spouse(kAdamSecondMarriage), kCarolMoss);
    EXPECT_EQ(db.person("Diana Moss", Sex::female), kDianaMoss);

    EXPECT_EQ(db.person("Frank Lee").spouse(kMaryLee), kFrankLee);
    EXPECT_EQ(db.person("Gary Fox").spouse(kMarySecondMarriage), kGaryFox);
    EXPECT_EQ(db.person("Mary Lee", Sex::female).spouse(kFrankLee), kMaryLee);
    EXPECT_EQ(db.person("Mary Lee", Sex::female).spouse(kGaryFox).additional_of(kMaryLee), kMarySecondMarriage);
    EXPECT_EQ(db.person("Lucy Lee", Sex::female).parents(kFrankLee, kMaryLee), kLucyLee);
    EXPECT_EQ(db.person("Tom Fox").parents(kGaryFox, kMarySecondMarriage), kTomFox);

    EXPECT_EQ(db.person("Paul Wood").spouse(kRoseWood), kPaulWood);
    EXPECT_EQ(db.person("Rose Wood", Sex::female).spouse(kPaulWood), kRoseWood);
    EXPECT_EQ(db.person("Otto Wood").parents(kPaulWood, kRoseWood).spouse(kNoraWood), kOttoWood);
    EXPECT_EQ(db.person("Susan Bell", Sex::female).parents(kPaulWood, kRoseWood).spouse(kHugoBell), kSusanBell);
    EXPECT_EQ(db.person("Hugo Bell").spouse(kSusanBell), kHugoBell);
    EXPECT_EQ(db.person("Nora Wood", Sex::female).parents(kHugoBell, kSusanBell).spouse(kOttoWood), kNoraWood);
    EXPECT_EQ(db.person("Carl Wood").parents(kOttoWood, kNoraWood), kCarlWood);

    EXPECT_EQ(db.person("Ezra Stone"), kEzraStone);
    EXPECT_EQ(db.person("Amos Stone").father(kEzraStone), kAmosStone);
    EXPECT_EQ(db.person("Jonas Stone").father(kAmosStone), kJonasStone);
    EXPECT_EQ(db.person("Edith Stone", Sex::female).father(kJonasStone), kEdithStone);
    EXPECT_EQ(db.person("Isaac Gray").mother(kEdithStone), kIsaacGray);
    EXPECT_EQ(db.person("Jacob Gray").father(kIsaacGray), kJacobGray);
    EXPECT_EQ(db.person("Anne Gray", Sex::female).father(kJacobGray), kAnneGray);
    EXPECT_EQ(db.person("Mark Young").mother(kAnneGray), kMarkYoung);
    db.write();
  }

  void choose(int first, int second) {
    charts::settings.selected_person = first;
    charts::settings.second_person = second;
  }

  // Runs the chart; true when it returned by itself rather than waiting for a key.
  bool run_chart() {
    bool returned = false;
    EXPECT_TRUE(run([&] {
      charts::run_relations_chart();
      returned = true;
    }));
    return returned;
  }

  static std::vector<std::string> report() { return kinroll_test::file_lines("KINROL.RPT"); }
};

struct RelationCase {
  const char* label;
  int first;
  int second;
  std::string line1;
  std::string line2;
};

void PrintTo(const RelationCase& c, std::ostream* os) { *os << c.label; }

class RelationStatement : public RelationsTest, public ::testing::WithParamInterface<RelationCase> {};

TEST_P(RelationStatement, BodyOfTheReport) {
  const RelationCase& c = GetParam();
  choose(c.first, c.second);
  keys(Esc);
  ASSERT_TRUE(run_chart());

  std::vector<std::string> expected = heading(charts::person(c.first).name);
  expected.insert(expected.end(), {c.line1, c.line2});
  // A statement is followed by a line of one blank; the not-related lines are not.
  if (c.line2 != kNotRelated) expected.push_back(" ");
  EXPECT_EQ(report(), expected);
  // The chart end: the Esc pause, then a cleared screen.
  EXPECT_EQ(screen_row(1), row80(""));
  EXPECT_EQ(screen_row(25), row80(""));
}

const RelationCase kCases[] = {
    {"Husband", kHenryHall, kWendyHall, "Henry Hall is Wendy Hall's Husband", "Wendy Hall is Henry Hall's Wife"},
    {"Wife", kWendyHall, kHenryHall, "Wendy Hall is Henry Hall's Wife", "Henry Hall is Wendy Hall's Husband"},
    {"AdditionalMarriageRecordAsFirst", kAdamSecondMarriage, kCarolMoss, "Adam Moss is Carol Moss's Husband",
     "Carol Moss is Adam Moss's Wife"},
    {"PrincipalRecordAndWifeOfSecondMarriage", kAdamMoss, kCarolMoss, "Adam Moss is Carol Moss's Husband",
     "Carol Moss is Adam Moss's Wife"},
    {"WifeOfSecondMarriageAndPrincipalRecord", kCarolMoss, kAdamMoss, "Carol Moss is Adam Moss's Wife",
     "Adam Moss is Carol Moss's Husband"},
    {"PrincipalRecordAndWifeOfThirdMarriage", kAdamMoss, kDianaMoss, "Adam Moss is Diana Moss's Husband",
     "Diana Moss is Adam Moss's Wife"},
    {"MarriageRecordedOnlyOnTheSecondsSide", kDianaMoss, kAdamMoss, "Diana Moss is Adam Moss's Wife",
     "Adam Moss is Diana Moss's Husband"},
    {"FirstWife", kBettyMoss, kAdamThirdMarriage, "Betty Moss is Adam Moss's Wife",
     "Adam Moss is Betty Moss's Husband"},
    {"DaughterAndFather", kLucyLee, kFrankLee, "Lucy Lee is Frank Lee's Daughter", "Frank Lee is Lucy Lee's Father"},
    {"SonAndMotherThroughHerAdditionalRecord", kTomFox, kMaryLee, "Tom Fox is Mary Lee's Son",
     "Mary Lee is Tom Fox's Mother"},
    {"HalfSiblingsThroughTheMother", kLucyLee, kTomFox, "Lucy Lee is Tom Fox's Sister",
     "Tom Fox is Lucy Lee's Brother"},
    {"LowestSlotOfTheFirstWins", kCarlWood, kSusanBell, "Carl Wood is Susan Bell's Nephew",
     "Susan Bell is Carl Wood's Aunt"},
    {"LowestSlotOfTheFirstWinsSwapped", kSusanBell, kCarlWood, "Susan Bell is Carl Wood's Grand Mother",
     "Carl Wood is Susan Bell's Grand Son"},
    {"SixGenerationsThroughSlot100", kMarkYoung, kAmosStone,
     "Mark Young is Amos Stone's Great-Great-Great-Great-Grand Son",
     "Amos Stone is Mark Young's Great-Great-Great-Great-Grand Father"},
    {"SixGenerationsInTheSecondTable", kAmosStone, kMarkYoung,
     "Amos Stone is Mark Young's Great-Great-Great-Great-Grand Father",
     "Mark Young is Amos Stone's Great-Great-Great-Great-Grand Son"},
    {"SevenGenerationsIsTooFar", kMarkYoung, kEzraStone, "Mark Young and Ezra Stone ...", kNotRelated},
    {"FatherInLaw", kHenryHall, kWalterDunn, "Henry Hall is Walter Dunn's Son-in-law",
     "Walter Dunn is Henry Hall's Father-in-law"},
    {"WifesBrother", kHenryHall, kBruceDunn, "Henry Hall is Bruce Dunn's Brother-in-law",
     "Bruce Dunn is Henry Hall's Brother-in-law"},
    {"WifesSister", kHenryHall, kSarahKent, "Henry Hall is Sarah Kent's Brother-in-law",
     "Sarah Kent is Henry Hall's Sister-in-law"},
    {"SistersHusbandThroughTheSecondsSpouse", kBruceDunn, kHenryHall, "Bruce Dunn is Henry Hall's Brother-in-law",
     "Henry Hall is Bruce Dunn's Brother-in-law"},
    {"WifesGrandfather", kHenryHall, kGeorgeDunn, "Henry Hall and George Dunn ...", kNotRelated},
    {"WifesSistersHusband", kHenryHall, kKevinKent, "Henry Hall and Kevin Kent ...", kNotRelated},
    {"MothersSecondHusband", kLucyLee, kGaryFox, "Lucy Lee and Gary Fox ...", kNotRelated},
};

INSTANTIATE_TEST_SUITE_P(Family, RelationStatement, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RelationCase>& info) { return std::string(info.param.label); });

TEST_F(RelationsTest, WholeReportOfAStatement) {
  choose(kHenryHall, kWendyHall);
  keys(Esc);
  ASSERT_TRUE(run_chart());
  std::vector<std::string> expected = heading("Henry Hall");
  expected.insert(expected.end(), {"Henry Hall is Wendy Hall's Husband", "Wendy Hall is Henry Hall's Wife", " "});
  EXPECT_EQ(report(), expected);
}

// The heading names the selected record, the statement the principal records: they differ
// where the additional marriage record spells the name differently.
TEST_F(RelationsTest, StatementNamesThePrincipalRecords) {
  Database db;
  db.person("Adam Moss").spouse(3);
  db.person("Adam Moss (2nd marriage)").spouse(4).additional_of(1);
  db.person("Betty Moss", Sex::female).spouse(1);
  db.person("Carol Moss", Sex::female).spouse(2);
  db.write();
  choose(2, 4);
  keys(Esc);
  ASSERT_TRUE(run_chart());
  std::vector<std::string> expected = heading("Adam Moss (2nd marriage)");
  expected.insert(expected.end(), {"Adam Moss is Carol Moss's Husband", "Carol Moss is Adam Moss's Wife", " "});
  EXPECT_EQ(report(), expected);
}

TEST_F(RelationsTest, NoSecondIndividual) {
  choose(kHenryHall, 0);
  EXPECT_FALSE(run_chart());  // waits at the message's pause
  EXPECT_EQ(screen_row(25), row80("Use SELECT option before RUN ... Press [Esc] to continue"));
  EXPECT_EQ(report(), std::vector<std::string>{});
}

TEST_F(RelationsTest, SamePersonNumberTwiceBeforeAnyOutput) {
  choose(kHenryHall, kHenryHall);
  EXPECT_FALSE(run_chart());
  EXPECT_EQ(screen_row(25), row80("Same Individual for 1st and 2nd SELECT ... Press [Esc] to continue"));
  EXPECT_EQ(report(), std::vector<std::string>{});
}

TEST_F(RelationsTest, TwoRecordsOfOneIndividualAfterTheHeading) {
  for (const auto& [first, second] : {std::pair{kAdamMoss, kAdamSecondMarriage},
                                      std::pair{kAdamThirdMarriage, kAdamSecondMarriage}}) {
    SCOPED_TRACE("records " + std::to_string(first) + " and " + std::to_string(second));
    kinroll_test::write_file("KINROL.RPT", "");
    choose(first, second);
    EXPECT_FALSE(run_chart());
    EXPECT_EQ(screen_row(25), row80("Same Individual for 1st and 2nd SELECT ... Press [Esc] to continue"));
    EXPECT_EQ(report(), heading("Adam Moss"));
  }
}

// The message's own pause is the only one: no chart end follows, the heading stays on screen.
TEST_F(RelationsTest, TwoRecordsOfOneIndividualEndWithoutTheChartEnd) {
  choose(kAdamSecondMarriage, kAdamMoss);
  keys(Esc);
  EXPECT_TRUE(run_chart());
  EXPECT_EQ(screen_row(1), std::string(71, '=') + " 02-25-86");
  EXPECT_EQ(screen_row(25), row80(""));
}

TEST_F(RelationsTest, PrincipalNumber) {
  ASSERT_TRUE(run([] { charts::load_person_table(); }));
  EXPECT_EQ(charts::principal_number(0), 0);
  EXPECT_EQ(charts::principal_number(kAdamMoss), kAdamMoss);
  EXPECT_EQ(charts::principal_number(kAdamSecondMarriage), kAdamMoss);
  EXPECT_EQ(charts::principal_number(kAdamThirdMarriage), kAdamMoss);
  EXPECT_EQ(charts::principal_number(kMarySecondMarriage), kMaryLee);
  EXPECT_EQ(charts::principal_number(kTomFox), kTomFox);
  EXPECT_EQ(charts::principal_number(-4), 0);
  EXPECT_EQ(charts::principal_number(1000), 0);
}

}  // namespace
