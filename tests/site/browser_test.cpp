// The site in a real browser: Debian's Chromium, driven by puppeteer-core from
// tests/site/browser, opens the pages of the sample family's site, of a 999-person data
// base's site and of a site with markup in its data, all written by the real kinroll.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "charts/charts/chart_run.h"
#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "console/cp437.h"
#include "tests/site/site_support.h"

namespace kinroll_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kBin = KINROLL_BIN_DIR;
const fs::path kCheck = KINROLL_SITE_CHECK;

// The program's path when it is on PATH, else "".
std::string on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const fs::path candidate = fs::path(folders.substr(start, end - start)) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return "";
}

std::string shell_word(const std::string& word) {
  std::string out = "'";
  for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs a shell command line; its standard output (and standard error when `both`) and status.
CommandResult shell(const std::string& command, bool both = false) {
  CommandResult result;
  std::FILE* pipe = ::popen((command + (both ? " 2>&1" : "")).c_str(), "r");
  if (pipe == nullptr) return CommandResult{-1, "", "popen failed"};
  std::array<char, 65536> buffer{};
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) result.out.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The data base as its layout has it, read with the person table: an additional marriage
// record belongs to the principal record it names, and the rest stand for themselves.
struct DataBaseFamily {
  std::vector<int> owner;
  std::vector<int> individuals;

  DataBaseFamily() {
    const int count = charts::person_count;
    owner.assign(static_cast<std::size_t>(count) + 1, 0);
    for (int n = 1; n <= count; ++n) {
      int principal = n;
      const std::string record = charts::read_person_record(n);
      if (charts::is_additional_marriage(record)) {
        const int p = charts::person_link(record, charts::person_field::principal);
        if (p >= 1 && p <= count && p != n && !charts::is_additional_marriage(charts::read_person_record(p))) principal = p;
      }
      owner[static_cast<std::size_t>(n)] = principal;
      if (principal == n) individuals.push_back(n);
    }
  }
  int of(int n) const { return n >= 1 && n < static_cast<int>(owner.size()) ? owner[static_cast<std::size_t>(n)] : 0; }
  std::vector<int> records(int individual) const {
    std::vector<int> found;
    for (int n = 1; n < static_cast<int>(owner.size()); ++n)
      if (of(n) == individual) found.push_back(n);
    return found;
  }
  std::string name(int n) const {
    const std::string name = trimmed(console::cp437::to_utf8(charts::person(n).name));
    return name.empty() ? "Person " + std::to_string(n) + " (no name)" : name;
  }
};

json persons_expected(const DataBaseFamily& db, bool pedigree) {
  json persons = json::object();
  std::map<int, std::set<int>> children;
  for (const int q : db.individuals)
    for (const int parent : {db.of(charts::person(q).father), db.of(charts::person(q).mother)})
      if (parent != 0) children[parent].insert(q);
  for (const int n : db.individuals) {
    json spouses = json::array();
    for (const int r : db.records(n))
      if (const int spouse = db.of(charts::person(r).spouse); spouse != 0) spouses.push_back(spouse);
    persons[std::to_string(n)] = {{"name", db.name(n)},
                                  {"father", db.of(charts::person(n).father)},
                                  {"mother", db.of(charts::person(n).mother)},
                                  {"spouses", spouses},
                                  {"children", std::vector<int>(children[n].begin(), children[n].end())},
                                  {"pedigree", pedigree && (db.of(charts::person(n).father) != 0 ||
                                                            db.of(charts::person(n).mother) != 0)}};
  }
  return persons;
}

// The chart pages of `individuals` with the text `kinroll chart` writes for them, at the
// site's depths: the pedigree at 4 generations, the ancestors at 11, the descendants to the
// end. A chart naming nobody but its person has no page, and a couple has one sheet.
json charts_expected(const DataBaseFamily& db, const std::vector<int>& individuals, const fs::path& data) {
  std::map<int, std::set<int>> children_of_record;
  for (const int q : db.individuals)
    for (const int parent : {charts::person(q).father, charts::person(q).mother})
      if (parent != 0) children_of_record[parent].insert(q);
  struct Wanted {
    std::string kind;
    int person;
    int generations;
  };
  std::vector<Wanted> wanted;
  for (const int n : individuals) {
    if (db.of(charts::person(n).father) != 0 || db.of(charts::person(n).mother) != 0) {
      wanted.push_back({"pedigree", n, 4});
      wanted.push_back({"ancestors", n, 11});
    }
    bool children = false;
    for (const int r : db.records(n)) children = children || !children_of_record[r].empty();
    if (children) wanted.push_back({"descendants", n, 99});
    for (const int r : db.records(n)) {
      const std::string record = charts::read_person_record(r);
      const bool married = charts::person(r).spouse != 0 || !children_of_record[r].empty() ||
                           trimmed(charts::field_text(record, charts::person_field::marriage_date)) != "" ||
                           charts::field_value(record, charts::person_field::marriage_place) > 0;
      const int s = charts::person(r).spouse;
      if (married && (s == 0 || charts::person(s).spouse != r || r <= s)) wanted.push_back({"family", r, 0});
    }
  }
  // One shell runs the kinroll processes eight at a time, each into a file of its own.
  fs::create_directory("expected-charts");
  std::string script;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const Wanted& w = wanted[i];
    // A family group sheet has no generations to give.
    const std::string generations = w.generations > 0 ? " -g " + std::to_string(w.generations) : "";
    script += shell_word((kBin / "kinroll").string()) + " chart " + w.kind + " " + std::to_string(w.person) + generations +
              " --dates --data " + shell_word(data.string()) + " > expected-charts/" +
              std::to_string(i) + " || echo " + w.kind + " " + std::to_string(w.person) + " &\n";
    if (i % 8 == 7) script += "wait\n";
  }
  script += "wait\n";
  std::ofstream("expected-charts.sh") << script;
  const CommandResult run = shell("sh expected-charts.sh", true);
  EXPECT_EQ(run.out, "") << "kinroll chart failed for these";
  json charts = json::object();
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    std::ifstream in("expected-charts/" + std::to_string(i), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    charts["charts/" + std::to_string(wanted[i].person) + "-" + wanted[i].kind + ".html"] = text.str();
  }
  return charts;
}

// Every individual's name, by number, as the pages show it.
json names_of(const DataBaseFamily& db) {
  json names = json::object();
  for (const int n : db.individuals) names[std::to_string(n)] = db.name(n);
  return names;
}

// A piece of the person's name, in other capitals, that at most 50 names hold (the search
// shows the first 50), so that the person is among the results.
json search_for(const DataBaseFamily& db, int person) {
  auto folded = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const std::string name = db.name(person);
  std::string piece = name.size() > 4 ? name.substr(1, name.size() - 2) : name;
  int holders = 0;
  for (const int n : db.individuals) holders += folded(db.name(n)).find(folded(piece)) != std::string::npos;
  EXPECT_LE(holders, 50) << piece;
  std::string shown = piece;
  for (char& c : shown) c = static_cast<char>(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c));
  return {{"text", shown}, {"person", person}};
}

class BrowserTest : public SiteTest {
 protected:
  void SetUp() override {
    SiteTest::SetUp();
    chromium = on_path("chromium");
    node = on_path("node");
    if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
    if (node.empty()) GTEST_SKIP() << "node is not installed";
    if (!fs::exists(kCheck.parent_path() / "node_modules" / "puppeteer-core"))
      GTEST_SKIP() << "puppeteer-core is not installed: npm ci --prefix " << kCheck.parent_path().string();
  }

  // Writes the site of `data` with the real kinroll, then has the browser check it against
  // `expected` (to which the site's folder is added).
  // The charts are compared with kinroll chart's, which withholds nothing: the living are shown
  // unless `living` says otherwise.
  void check_site(const fs::path& data, json expected, const std::string& living = "show") {
    const auto data_before = folder_files(data);
    const CommandResult made = shell(shell_word((kBin / "kinroll").string()) + " site --living " + living + " --data " +
                                     shell_word(data.string()) + " -o site", true);
    ASSERT_EQ(made.status, 0) << made.out;
    EXPECT_EQ(folder_files(data), data_before) << "the data base folder changed";
    expected["site"] = (dir / "site").string();
    expected["names"] = names_of(DataBaseFamily());
    std::ofstream("expected.json") << expected.dump(1);
    const std::string limit = on_path("timeout").empty() ? "" : "timeout -k 5 240 ";
    const CommandResult checked =
        shell(limit + shell_word(node) + " " + shell_word(kCheck.string()) + " --chromium " + shell_word(chromium) + " --expected expected.json", true);
    EXPECT_EQ(checked.status, 0) << checked.out;
    if (checked.status == 0) std::cout << checked.out;
  }

  std::string chromium, node;
};

// A person with a great-grandparent, and the line up to them: father where there is one.
json line_up(const DataBaseFamily& db) {
  for (const int n : db.individuals) {
    std::vector<int> up;
    for (int p = n; up.size() < 3;) {
      const int next = db.of(charts::person(p).father) != 0 ? db.of(charts::person(p).father) : db.of(charts::person(p).mother);
      if (next == 0) break;
      up.push_back(p = next);
    }
    if (up.size() == 3) return {{"start", n}, {"up", up}};
  }
  return nullptr;
}

TEST_F(BrowserTest, TheSampleFamilysSiteEveryPageLinkPersonAndChart) {
  const fs::path data = KINROLL_SAMPLE_DIR;
  charts::open_data_base_folder(data);
  const DataBaseFamily db;
  const json line = line_up(db);
  ASSERT_FALSE(line.is_null());
  json expected = {{"persons", persons_expected(db, true)},
                   {"charts", charts_expected(db, db.individuals, data)},
                   {"searches", json::array({search_for(db, 68), search_for(db, 15),
                                             {{"text", "jons nyst"}, {"person", 46}}})},
                   {"screenshot", {{"page", "persons/15.html"}, {"file", KINROLL_SITE_SCREENSHOT}}},
                   {"clickthrough", line},
                   {"audit", {"index.html", "persons/15.html", "persons/1.html", "charts/15-pedigree.html",
                              "charts/15-ancestors.html", "charts/1-descendants.html", "charts/15-family.html"}}};
  check_site(data, expected);
}

TEST_F(BrowserTest, TheSiteOfA999PersonDataBase) {
  ASSERT_EQ(shell(shell_word((kBin / "make_database").string()) + " --generate 999 big && " +
                  shell_word((kBin / "make_database").string()) + " --options big").status, 0);
  charts::open_data_base_folder("big");
  const DataBaseFamily db;
  // Every third person page is opened (the sample family's site has every page opened), and
  // the chart pages of every 100th individual; the links of the other pages are checked from
  // their files.
  std::vector<int> charted, opened;
  json visit = json::array({"index.html"});
  for (std::size_t i = 0; i < db.individuals.size(); i += 3) opened.push_back(db.individuals[i]);
  for (const int n : opened) visit.push_back("persons/" + std::to_string(n) + ".html");
  for (std::size_t i = 0; i < db.individuals.size(); i += 100) charted.push_back(db.individuals[i]);
  json charts = charts_expected(db, charted, "big");
  for (const auto& [page, text] : charts.items()) visit.push_back(page);
  json persons = persons_expected(db, true), opened_persons = json::object();
  for (const int n : opened) opened_persons[std::to_string(n)] = persons[std::to_string(n)];
  json expected = {{"persons", opened_persons},
                   {"charts", charts},
                   {"visit", visit},
                   {"searches", json::array({search_for(db, opened[opened.size() / 2]), search_for(db, opened.back())})}};
  check_site("big", expected);
}

// With a granddaughter presumed living, shown by name only (the default), whose page is among
// those the checkers judge.
TEST_F(BrowserTest, MarkupInANameAndANoteShowsAsText) {
  Database db_with_the_living = family();
  db_with_the_living.person("Lena Smith", Sex::female).parents(0, 7).born("01JAN1960");  // 11
  write_data(db_with_the_living);
  charts::open_data_base_folder("data");
  const DataBaseFamily db;
  json expected = {{"persons", persons_expected(db, true)},
                   {"charts", json::object()},
                   {"audit", {"index.html", "persons/3.html", "persons/10.html", "persons/11.html", "charts/3-pedigree.html",
                              "charts/7-ancestors.html", "charts/1-descendants.html", "charts/3-family.html"}},
                   {"searches", json::array({{{"text", "<script>"}, {"person", 4}}})},
                   {"markup", {{"persons/4.html", kMarkupName}, {"persons/1.html", kMarkupNote},
                               {"charts/7-pedigree.html", kMarkupName}, {"index.html", kMarkupName}}}};
  check_site("data", expected, "names");
}

}  // namespace
}  // namespace kinroll_test
