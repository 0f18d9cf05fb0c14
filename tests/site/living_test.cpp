// The living kept private: a family with persons presumed living by each part of the rule
// and persons who are not, what each --living choice shows of each of them in the site and
// the GEDCOM export, and that nothing of the withheld is anywhere in the written files.
#include <regex>

#include "charts/charts/chart_run.h"
#include "charts/database/living.h"
#include "charts/database/person_table.h"
#include "tests/site/site_support.h"

namespace kinroll_test {
namespace {

// Today is 25 Feb 1986 (the harness): born after 25 Feb 1886 is less than 100 years ago.
class LivingTest : public SiteTest {
 protected:
  void SetUp() override {
    SiteTest::SetUp();
    Database db;
    const auto place = [&db](const std::string& name) { return db.place(name); };
    db.person("Old Dead").born("01JAN1850", place("Oldtown")).died("01JAN1920");                          // 1
    db.person("Born Recent").born("15MAR1950", place("Birthplace Two")).spouse(6)
        .notes(db.note_pad({"Note of number two"}));                                                        // 2
    db.person("Year Only").born("     1886", place("Birthplace Three"));                                   // 3: 31 Dec 1886 at the latest
    db.person("Day Too Early").born("01JAN1886");                                                          // 4
    db.person("Married Recent", Sex::female).married("12JUN1930", place("Weddingplace Five"));            // 5
    db.person("Undated Spouse", Sex::female).spouse(2);                                                    // 6
    db.person("Undated Parent");                                                                           // 7
    db.person("Parent By Child", Sex::female).parents(7, 0).notes(db.note_pad({"Note of number eight"}));  // 8
    db.person("Child Recent").parents(0, 8).born("03APR1940", place("Birthplace Nine"));                   // 9
    db.person("Undated Alone");                                                                            // 10
    db.person("Died Young").born("02FEB1950").died("03MAR1960", place("Deathplace Eleven"));               // 11
    db.person("Old Bride", Sex::female).born("01JAN1800").spouse(13).married("04MAY1960", place("Weddingplace Twelve"));  // 12
    db.person("Young Groom").born("05MAY1940").spouse(12).married("04MAY1960", place("Weddingplace Twelve"));            // 13
    write_data(db);
  }
};

TEST_F(LivingTest, EachPartOfTheRule) {
  charts::open_data_base_folder("data");
  const std::vector<bool> living = charts::presumed_living(100, "02-25-1986");
  std::string found;
  for (int n = 1; n <= charts::person_count; ++n)
    if (living[static_cast<std::size_t>(n)]) found += std::to_string(n) + " ";
  // 2 by birth, 3 by a year alone, 5 by a marriage, 6 as the spouse of 2, 7 as the parent of
  // 8, who is living by her child 9's birth, 13 by birth. Not 1 or 11 (a death), 4 (a day too
  // early), 10 (nothing dated, nobody living near), 12 (born long ago, though married lately).
  EXPECT_EQ(found, "2 3 5 6 7 8 9 13 ");
  const std::vector<bool> fewer = charts::presumed_living(40, "02-25-1986");
  found.clear();
  for (int n = 1; n <= charts::person_count; ++n)
    if (fewer[static_cast<std::size_t>(n)]) found += std::to_string(n) + " ";
  EXPECT_EQ(found, "2 6 ");
}

// What a page of person N shows: "-" for no page, else its heading, birth and note pad, and
// whether the index and the search name the person.
std::string shown(const std::map<std::string, std::string>& files, int n) {
  const std::string path = "persons/" + std::to_string(n) + ".html";
  std::string row = std::to_string(n) + ": ";
  std::smatch m;
  const auto found = files.find(path);
  if (found == files.end()) {
    row += "no page";
  } else {
    const std::string& page = found->second;
    row += std::regex_search(page, m, std::regex("<h1>([^<]*)</h1>")) ? m[1].str() : "?";
    if (std::regex_search(page, m, std::regex("<dd class=\"born\">(.*)</dd>")))
      row += ", born " + std::regex_replace(m[1].str(), std::regex("<[^>]*>"), "");
    if (page.find("class=\"withheld\"") != std::string::npos) row += ", withheld";
    if (page.find("id=\"notes\"") != std::string::npos) row += ", notes";
  }
  const bool indexed = files.at("index.html").find("href=\"" + path + "\"") != std::string::npos;
  const bool searched = files.at("search-index.js").find("{\"n\":" + std::to_string(n) + ",") != std::string::npos;
  return row + (indexed ? ", indexed" : "") + (searched ? ", searched" : "");
}

TEST_F(LivingTest, WhatEachChoiceShowsOfEachPerson) {
  struct Choice {
    std::vector<std::string> args;
    std::vector<std::string> rows;  // persons 2, 3, 4, 6, 8, 11, 12
  };
  const std::vector<Choice> choices{
      {{"--living", "show"},
       {"2: Born Recent, born 15 Mar 1950 in Birthplace Two, notes, indexed, searched",
        "3: Year Only, born 1886 in Birthplace Three, indexed, searched", "4: Day Too Early, born 1 Jan 1886, indexed, searched",
        "6: Undated Spouse, indexed, searched", "8: Parent By Child, notes, indexed, searched",
        "11: Died Young, born 2 Feb 1950, indexed, searched", "12: Old Bride, born 1 Jan 1800, indexed, searched"}},
      {{},  // names, the default
       {"2: Born Recent, withheld, indexed, searched", "3: Year Only, withheld, indexed, searched",
        "4: Day Too Early, born 1 Jan 1886, indexed, searched", "6: Undated Spouse, withheld, indexed, searched",
        "8: Parent By Child, withheld, indexed, searched", "11: Died Young, born 2 Feb 1950, indexed, searched",
        "12: Old Bride, born 1 Jan 1800, indexed, searched"}},
      {{"--living", "hide"},
       {"2: no page", "3: no page", "4: Day Too Early, born 1 Jan 1886, indexed, searched", "6: no page", "8: no page",
        "11: Died Young, born 2 Feb 1950, indexed, searched", "12: Old Bride, born 1 Jan 1800, indexed, searched"}},
      {{"--living-years", "40"},
       {"2: Born Recent, withheld, indexed, searched", "3: Year Only, born 1886 in Birthplace Three, indexed, searched",
        "4: Day Too Early, born 1 Jan 1886, indexed, searched", "6: Undated Spouse, withheld, indexed, searched",
        "8: Parent By Child, notes, indexed, searched", "11: Died Young, born 2 Feb 1950, indexed, searched",
        "12: Old Bride, born 1 Jan 1800, indexed, searched"}},
  };
  for (const Choice& choice : choices) {
    SCOPED_TRACE(testing::PrintToString(choice.args));
    std::vector<std::string> args{"site", "--data", "data", "-o", "site", "--force"};
    args.insert(args.end(), choice.args.begin(), choice.args.end());
    const CommandResult result = kinroll(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const auto files = folder_files("site");
    std::vector<std::string> rows;
    for (const int n : {2, 3, 4, 6, 8, 11, 12}) rows.push_back(shown(files, n));
    EXPECT_EQ(rows, choice.rows);
  }
}

// Every text of the living: their dates as the charts and the pages write them, their
// places, their note pads, the marriage of the old bride to a living groom.
const std::vector<std::string> kTextsOfTheLiving = {
    "15MAR1950", "15 Mar 1950", "Birthplace Two", "Note of number two", "Birthplace Three",
    "12 Jun 1930", "Weddingplace Five", "Note of number eight", "03APR1940", "3 Apr 1940", "1940",
    "Birthplace Nine", "05MAY1940", "04MAY1960", "4 May 1960", "Weddingplace Twelve"};

TEST_F(LivingTest, NothingOfTheWithheldIsAnywhereInTheSitesFiles) {
  struct Case {
    std::string living;
    std::vector<std::string> names;  // the names that must not stand anywhere either
  };
  for (const Case& c : {Case{"names", {}}, Case{"hide", {"Born Recent", "Year Only", "Undated Spouse", "Parent By Child"}}}) {
    SCOPED_TRACE(c.living);
    ASSERT_EQ(kinroll({"site", "--data", "data", "-o", "site", "--force", "--living", c.living}).status, 0);
    std::vector<std::string> texts = kTextsOfTheLiving;
    texts.insert(texts.end(), c.names.begin(), c.names.end());
    int files = 0;
    for (const auto& [path, bytes] : folder_files("site")) {
      ++files;
      for (const std::string& text : texts) EXPECT_EQ(bytes.find(text), std::string::npos) << path << " holds " << text;
    }
    EXPECT_GE(files, 8);
  }
  // With --living show each of them is there: the texts above are the ones to look for.
  ASSERT_EQ(kinroll({"site", "--data", "data", "-o", "site", "--force", "--living", "show"}).status, 0);
  std::string all;
  for (const auto& [path, bytes] : folder_files("site")) all += bytes;
  for (const std::string& text : kTextsOfTheLiving) EXPECT_NE(all.find(text), std::string::npos) << text;
}

TEST_F(LivingTest, TheGedcomExportShowsEverythingUnlessAsked) {
  const CommandResult all = kinroll({"export-gedcom", "--data", "data"});
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_NE(all.out.find("2 DATE 15 MAR 1950"), std::string::npos);
  EXPECT_NE(all.out.find("Birthplace Two"), std::string::npos);
  const CommandResult names = kinroll({"export-gedcom", "--data", "data", "--living", "names"});
  ASSERT_EQ(names.status, 0) << names.err;
  for (const char* text : {"15 MAR 1950", "Birthplace Two", "Note of number two", "Weddingplace Twelve", "4 MAY 1960"})
    EXPECT_EQ(names.out.find(text), std::string::npos) << text;
  EXPECT_NE(names.out.find("Born /Recent/"), std::string::npos);
  const CommandResult hide = kinroll({"export-gedcom", "--data", "data", "--living", "hide"});
  ASSERT_EQ(hide.status, 0) << hide.err;
  EXPECT_EQ(hide.out.find("Born"), std::string::npos);
  EXPECT_NE(hide.out.find("1 NAME Living /person/"), std::string::npos);
  const CommandResult wrong = kinroll({"export-gedcom", "--data", "data", "--living", "some"});
  EXPECT_EQ(wrong.status, 2);
}

}  // namespace
}  // namespace kinroll_test
