// GEDCOM proven with a real client: the sample family exported here and read by Gramps without
// a warning, read back from Gramps' own export field by field; Gramps' example tree exported by
// Gramps, imported here around one person and charted; and the round trip export -> import.
// Gramps is slow: it runs once for each input (both at once) for all the tests, under a time
// limit, and its exports are kept in the build folder until their input changes.
#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "charts/charts/chart_run.h"
#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "console/cp437.h"
#include "editing/store.h"
#include "exchange/gedcom_dates.h"
#include "exchange/person_names.h"
#include "exchange/text_encoding.h"
#include "tests/support/harness.h"

namespace kinroll_test {
namespace {

namespace fs = std::filesystem;
namespace pf = charts::person_field;

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string kinroll_tool() { return std::string(KINROLL_BIN_DIR) + "/kinroll"; }

fs::path example_tree() {
  const fs::path usual = "/usr/share/doc/gramps/example/gramps/example.gramps";
  if (fs::exists(usual)) return usual;
  const std::string listed = fs::temp_directory_path() / "kinroll-gramps-files";
  shell("dpkg -L gramps 2>/dev/null | grep '/example.gramps$' > " + listed);
  const auto lines = lines_of(file_text(listed));
  fs::remove(listed);
  return lines.empty() ? fs::path() : fs::path(lines.front());
}

std::string trimmed_right(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The data base in `folder` read with the charts' own loader and record readers, one line
// per individual: its fields, its note pad, its parents and its marriages, the persons it
// links to named by name and birth date, so that record numbers do not enter.
std::vector<std::string> describe_data_base(const fs::path& folder) {
  charts::open_data_base_folder(folder.string());
  std::vector<std::string> records(1);
  for (int n = 1; n <= charts::person_count; ++n) records.push_back(charts::read_person_record(n));
  auto principal = [&records](int n) {
    const int p = charts::is_additional_marriage(records[static_cast<std::size_t>(n)])
                      ? charts::field_value(records[static_cast<std::size_t>(n)], pf::principal)
                      : n;
    return p;
  };
  auto who = [&](int n) {
    if (n == 0) return std::string("-");
    const std::string& r = records[static_cast<std::size_t>(principal(n))];
    return trimmed_right(charts::field_text(r, pf::name)) + " *" + charts::field_text(r, pf::birth_date);
  };
  auto place = [](const std::string& r, charts::Field f) {
    return trimmed_right(charts::read_place(charts::field_value(r, f)));
  };
  std::map<int, std::vector<std::string>> marriages;
  for (int n = 1; n <= charts::person_count; ++n) {
    const std::string& r = records[static_cast<std::size_t>(n)];
    if (charts::field_value(r, pf::spouse) == 0) continue;
    marriages[principal(n)].push_back(who(charts::field_value(r, pf::spouse)) + " @" +
                                      charts::field_text(r, pf::marriage_date) + " " + place(r, pf::marriage_place));
  }
  std::vector<std::string> lines;
  for (int n = 1; n <= charts::person_count; ++n) {
    if (principal(n) != n) continue;
    const std::string& r = records[static_cast<std::size_t>(n)];
    std::string line = who(n) + " sex " + charts::field_text(r, pf::sex) + " born " + place(r, pf::birth_place) +
                       " died " + charts::field_text(r, pf::death_date) + " " + place(r, pf::death_place) +
                       " father " + who(charts::field_value(r, pf::father)) + " mother " +
                       who(charts::field_value(r, pf::mother)) + " notes";
    int lines_read = 0;
    for (int k = charts::field_value(r, pf::note_start); k > 0 && lines_read < 10; ++lines_read) {
      const std::string note = charts::read_note_record(k);
      line += " / " + trimmed_right(charts::field_text(note, charts::note_field::text));
      k = charts::field_value(note, charts::note_field::next);
    }
    auto& own = marriages[n];
    std::sort(own.begin(), own.end());
    for (const auto& m : own) line += " married " + m;
    lines.push_back(console::cp437::to_utf8(line));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

struct Imported {
  int status = -1;
  std::string summary;
  std::vector<std::string> warnings;
};

Imported import_file(const fs::path& gedcom, const fs::path& into, const std::string& extra = "") {
  const fs::path out = into.string() + ".out";
  const fs::path err = into.string() + ".err";
  Imported result;
  result.status = shell(kinroll_tool() + " import-gedcom " + gedcom.string() + " --into " + into.string() + " " +
                        extra + " >" + out.string() + " 2>" + err.string());
  result.summary = file_text(out);
  result.warnings = lines_of(file_text(err));
  return result;
}

// What Gramps said, less the toolkit's complaints about having no screen and no locale.
std::vector<std::string> gramps_complaints(const std::string& log) {
  std::vector<std::string> found;
  static const std::regex complaint("(import report|[Ee]rror|[Ww]arning|not self-contained|Unknown|not imported)");
  std::string lines = log;
  std::replace(lines.begin(), lines.end(), '\r', '\n');  // its progress figures end with CR
  for (const auto& line : lines_of(lines)) {
    if (line.find("Gtk-") != std::string::npos || line.find("fallback 'C' locale") != std::string::npos) continue;
    if (line.find("GEDCOM import report: No errors detected") != std::string::npos) continue;
    if (std::regex_search(line, complaint)) found.push_back(line);
  }
  return found;
}

// A PAF file in ANSEL (diacritics before their letters), and a Family Tree Maker file in
// UTF-16 with its byte order mark: each read by Gramps and by Kinroll.
const std::string kAnselFile =
    "0 HEAD\r\n1 SOUR PAF\r\n2 VERS 5.2.18.0\r\n1 GEDC\r\n2 VERS 5.5\r\n2 FORM LINEAGE-LINKED\r\n1 CHAR ANSEL\r\n"
    "0 @I1@ INDI\r\n1 NAME J\xE8ons /\xEA" "Akerlund/\r\n1 SEX M\r\n1 BIRT\r\n2 DATE 4 JUL 1776\r\n2 PLAC V\xE8" "aster\xEA" "as\r\n"
    "1 FAMS @F1@\r\n0 @I2@ INDI\r\n1 NAME Ren\xE2" "ee /\xA5lund/\r\n1 SEX F\r\n1 BIRT\r\n2 DATE 2 FEB 1780\r\n"
    "2 PLAC G\xE8oteborg\r\n1 FAMS @F1@\r\n0 @I3@ INDI\r\n1 NAME Fran\xF0" "cois /\xE8Ohman/\r\n1 SEX M\r\n1 BIRT\r\n"
    "2 DATE 1 MAR 1801\r\n1 FAMC @F1@\r\n0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n1 CHIL @I3@\r\n1 MARR\r\n"
    "2 DATE 12 MAY 1800\r\n2 PLAC Uppsala\r\n0 TRLR\r\n";

std::string utf16_little_endian(const std::string& utf8) {
  std::string out = "\xFF\xFE";
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t u = console::cp437::next_utf8(utf8, i).value_or(0xFFFD);
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
  return out;
}

const std::string kUtf16File = utf16_little_endian(
    "0 HEAD\r\n1 SOUR FTW\r\n1 GEDC\r\n2 VERS 5.5\r\n2 FORM LINEAGE-LINKED\r\n1 CHAR UNICODE\r\n0 @I1@ INDI\r\n"
    "1 NAME Zoë /Sjöberg/\r\n1 SEX F\r\n1 BIRT\r\n2 DATE 12 MAR 1850\r\n2 PLAC Göteborg\r\n1 FAMS @F1@\r\n"
    "0 @I2@ INDI\r\n1 NAME Åke /Nyström/\r\n1 SEX M\r\n1 FAMS @F1@\r\n0 @I3@ INDI\r\n1 NAME Märta /Nyström/\r\n"
    "1 SEX F\r\n1 BIRT\r\n2 DATE 3 APR 1875\r\n1 FAMC @F1@\r\n0 @F1@ FAM\r\n1 HUSB @I2@\r\n1 WIFE @I1@\r\n"
    "1 CHIL @I3@\r\n0 TRLR\r\n");

// A tree with xrefs of Gramps' own form and surnames of two words: imported
// here, exported, read by Gramps and given back, then imported here again.
const std::string kXrefFile =
    "0 HEAD\n1 CHAR UTF-8\n0 @I0536@ INDI\n1 NAME Carl Gustaf /von Essen/\n1 SEX M\n1 FAMS @F0007@\n"
    "0 @I0044@ INDI\n1 NAME Ada /Lind/\n1 SEX F\n1 FAMS @F0007@\n0 @I0100@ INDI\n1 NAME Nils /von Essen/\n1 SEX M\n"
    "1 BIRT\n2 DATE 4 JUL 1901\n1 FAMC @F0007@\n0 @F0007@ FAM\n1 HUSB @I0536@\n1 WIFE @I0044@\n1 CHIL @I0100@\n0 TRLR\n";

class GrampsTest : public KinrollTest {
 protected:
  static void SetUpTestSuite() {
    work_ = fs::temp_directory_path() / ("kinroll-gramps-" + std::to_string(::getpid()));
    fs::create_directories(work_);
    export_status_ = shell("KINROLL_TODAY=12-24-1985 " + kinroll_tool() + " export-gedcom --data " +
                           KINROLL_SAMPLE_DIR + " -o " + (work_ / "sample.ged").string() + " 2>" +
                           (work_ / "export.err").string());
    write_file((work_ / "ansel.ged").string(), kAnselFile);
    write_file((work_ / "utf16.ged").string(), kUtf16File);
    write_file((work_ / "xrefs.ged").string(), kXrefFile);
    shell(kinroll_tool() + " import-gedcom " + (work_ / "xrefs.ged").string() + " --into " + (work_ / "xrefs").string() +
          " >/dev/null 2>&1 && " + kinroll_tool() + " export-gedcom --data " + (work_ / "xrefs").string() + " -o " +
          (work_ / "xrefs-export.ged").string() + " 2>/dev/null");
    gramps_ = shell("command -v gramps >/dev/null 2>&1") == 0 && !example_tree().empty();
    if (!gramps_) return;
    // CTest runs each test in a process of its own: Gramps' exports are kept in the build
    // folder, named by what they were made from, and made by one process while the others
    // wait, so that Gramps runs once for each input however many tests use it.
    const fs::path cache = fs::path(KINROLL_BIN_DIR).parent_path() / "gramps-runs";
    fs::create_directories(cache);
    const int lock = ::open((cache / "lock").c_str(), O_CREAT | O_RDWR, 0644);
    ::flock(lock, LOCK_EX);
    const fs::path example = example_tree();
    const std::string sample_key = std::to_string(std::hash<std::string>{}(file_text(work_ / "sample.ged")));
    const std::string example_key = std::to_string(fs::file_size(example)) + "-" +
                                    std::to_string(fs::last_write_time(example).time_since_epoch().count());
    sample_export_ = cache / ("sample-" + sample_key + ".ged");
    auto keyed = [&cache](const std::string& name, const fs::path& input) {
      return cache / (name + "-" + std::to_string(std::hash<std::string>{}(file_text(input))) + ".ged");
    };
    ansel_export_ = keyed("ansel", work_ / "ansel.ged");
    utf16_export_ = keyed("utf16", work_ / "utf16.ged");
    xrefs_export_ = keyed("xrefs", work_ / "xrefs-export.ged");
    example_export_ = cache / ("example-" + example_key + ".ged");
    // Each run has a home of its own (Gramps keeps its trees there) and a time limit; its
    // export is renamed into the cache only when Gramps has ended.
    const std::string w = work_.string();
    auto run = [&w](const std::string& name, const std::string& input, const fs::path& output) {
      return "mkdir -p " + w + "/home-" + name + " && cd " + w + " && HOME=" + w + "/home-" + name +
             " timeout 120 gramps -y -C " + name + " -i " + input + " -e " + name + "-out.ged >" + output.string() +
             ".log 2>&1 && mv " + name + "-out.ged " + output.string();
    };
    std::string runs;
    if (!fs::exists(sample_export_)) runs += "(" + run("sample", "sample.ged", sample_export_) + ") & ";
    if (!fs::exists(example_export_)) runs += "(" + run("example", example.string(), example_export_) + ") & ";
    if (!fs::exists(ansel_export_)) runs += "(" + run("ansel", "ansel.ged", ansel_export_) + ") & ";
    if (!fs::exists(utf16_export_)) runs += "(" + run("utf16", "utf16.ged", utf16_export_) + ") & ";
    if (!fs::exists(xrefs_export_)) runs += "(" + run("xrefs", "xrefs-export.ged", xrefs_export_) + ") & ";
    if (!runs.empty()) shell(runs + "wait");
    ::flock(lock, LOCK_UN);
    ::close(lock);
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    fs::remove_all(work_, ignored);
  }

  static fs::path work_;
  static fs::path sample_export_;   // Gramps' export of the sample (its log beside it, .log)
  static fs::path example_export_;  // Gramps' export of its example tree
  static fs::path ansel_export_;    // Gramps' exports of the ANSEL and UTF-16 files
  static fs::path utf16_export_;
  static fs::path xrefs_export_;    // Gramps' export of Kinroll's export of kXrefFile
  static bool gramps_;
  static int export_status_;
};

fs::path GrampsTest::work_;
fs::path GrampsTest::sample_export_;
fs::path GrampsTest::example_export_;
fs::path GrampsTest::ansel_export_;
fs::path GrampsTest::utf16_export_;
fs::path GrampsTest::xrefs_export_;
bool GrampsTest::gramps_ = false;
int GrampsTest::export_status_ = -1;

TEST_F(GrampsTest, TheSampleFamilyComesBackFromExportAndImportAsItWas) {
  ASSERT_EQ(export_status_, 0) << file_text(work_ / "export.err");
  EXPECT_EQ(file_text(work_ / "export.err"), "kinroll: wrote " + (work_ / "sample.ged").string() + ": 68 persons, 31 families\n");
  const Imported imported = import_file(work_ / "sample.ged", dir / "round");
  ASSERT_EQ(imported.status, 0) << imported.summary;
  EXPECT_EQ(imported.summary, "wrote " + (dir / "round/KINROL.DB1").string() +
                                  ": 68 persons, 29 marriages, 22 places, 40 note lines; 0 warnings\n");
  EXPECT_TRUE(imported.warnings.empty()) << imported.warnings.front();
  const std::vector<std::string> sample = describe_data_base(KINROLL_SAMPLE_DIR);
  ASSERT_EQ(sample.size(), 68u);
  EXPECT_EQ(describe_data_base(dir / "round"), sample);
  // The same records: the sample is in sequence already, so only the order within a generation
  // may differ; the count of records (72, with the further marriages) is the same.
  EXPECT_EQ(charts::person_count, 72);
}

TEST_F(GrampsTest, GrampsReadsTheSampleFamilyWithoutAWarningAndGivesItBackWhole) {
  if (!gramps_) GTEST_SKIP() << "gramps is not installed";
  const std::string log = file_text(sample_export_.string() + ".log");
  ASSERT_TRUE(fs::exists(sample_export_)) << log;
  EXPECT_NE(log.find("GEDCOM import report: No errors detected"), std::string::npos) << log;
  EXPECT_EQ(gramps_complaints(log), std::vector<std::string>{});
  const Imported imported = import_file(sample_export_, dir / "back");
  ASSERT_EQ(imported.status, 0) << imported.summary;
  // Gramps adds the time of each record's last change, which the data base has no field for.
  for (const auto& warning : imported.warnings)
    EXPECT_TRUE(std::regex_search(warning, std::regex(": warning: (INDI|FAM) CHAN not kept \\(\\d+ times, the first here\\)$")))
        << warning;
  EXPECT_EQ(describe_data_base(dir / "back"), describe_data_base(KINROLL_SAMPLE_DIR));
}

// A GEDCOM file as Gramps wrote it, read here on its own: each INDI's NAME, birth DATE and
// first FAMC, each FAM's HUSB and WIFE; enough to walk Gramps' ancestors of a person.
struct GrampsPerson {
  std::string name;
  std::string birth;
  std::string famc;
};
struct GrampsTree {
  std::map<std::string, GrampsPerson> persons;
  std::map<std::string, std::pair<std::string, std::string>> families;  // husband, wife
};

GrampsTree read_gramps_export(const fs::path& file) {
  GrampsTree tree;
  std::string record, kind, event;
  auto value = [](const std::string& line, std::size_t skip) { return line.size() > skip ? line.substr(skip) : ""; };
  auto xref = [](const std::string& v) { return v.size() > 2 ? v.substr(1, v.size() - 2) : v; };
  for (const auto& line : lines_of(file_text(file))) {
    if (line.starts_with("0 ")) {
      const auto space = line.find(' ', 2);
      record = space == std::string::npos ? "" : xref(line.substr(2, space - 2));
      kind = space == std::string::npos ? "" : line.substr(space + 1);
      continue;
    }
    if (line.starts_with("1 ")) event = line.substr(2, 4);
    if (kind == "INDI") {
      GrampsPerson& p = tree.persons[record];
      if (line.starts_with("1 NAME ") && p.name.empty()) p.name = value(line, 7);
      if (line.starts_with("1 FAMC ") && p.famc.empty()) p.famc = xref(value(line, 7));
      if (line.starts_with("2 DATE ") && event == "BIRT" && p.birth.empty()) p.birth = value(line, 7);
    } else if (kind == "FAM") {
      if (line.starts_with("1 HUSB ")) tree.families[record].first = xref(value(line, 7));
      if (line.starts_with("1 WIFE ")) tree.families[record].second = xref(value(line, 7));
    }
  }
  return tree;
}

// A person as the data base holds it: the name as the import writes it, and the birth date field.
std::string kept_form(const GrampsPerson& p) {
  std::string name = exchange::to_cp437(exchange::name_text(p.name), nullptr);
  name.resize(std::min<std::size_t>(name.size(), charts::person_field::name.width));
  std::string birth = exchange::kinroll_date(p.birth).field;
  birth.resize(9, ' ');
  return console::cp437::to_utf8(trimmed_right(name)) + " *" + birth;
}

// Ancestor table slots (1 the person, 2k and 2k + 1 the father and mother of k) of Gramps'
// tree, each slot the ancestor's kept form, up to `generations`.
std::map<long, std::string> gramps_ancestors(const GrampsTree& tree, const std::string& root, int generations) {
  std::map<long, std::string> slots;
  std::vector<std::pair<long, std::string>> open{{1, root}};
  while (!open.empty()) {
    const auto [slot, who] = open.back();
    open.pop_back();
    const GrampsPerson& p = tree.persons.at(who);
    slots[slot] = kept_form(p);
    if (slot >= (1L << (generations - 1)) || p.famc.empty()) continue;
    const auto& [husband, wife] = tree.families.at(p.famc);
    if (!husband.empty()) open.emplace_back(2 * slot, husband);
    if (!wife.empty()) open.emplace_back(2 * slot + 1, wife);
  }
  return slots;
}

// The same slots in the open data base, read through the person table.
std::map<long, std::string> data_base_ancestors(int root, int generations) {
  std::map<long, std::string> slots;
  std::vector<std::pair<long, int>> open{{1, root}};
  while (!open.empty()) {
    const auto [slot, n] = open.back();
    open.pop_back();
    const std::string record = charts::read_person_record(n);
    slots[slot] = console::cp437::to_utf8(charts::person(n).name) + " *" + charts::field_text(record, pf::birth_date);
    if (slot >= (1L << (generations - 1))) continue;
    if (charts::person(n).father != 0) open.emplace_back(2 * slot, charts::person(n).father);
    if (charts::person(n).mother != 0) open.emplace_back(2 * slot + 1, charts::person(n).mother);
  }
  return slots;
}

// Every kind of warning the import of Gramps' example tree gives, with why it must be so.
const std::vector<std::pair<std::regex, std::string>>& explained_warnings() {
  static const std::vector<std::pair<std::regex, std::string>> kinds{
      {std::regex("the (birth|death|marriage) place of .* is cut to 20 characters: \".*\"$"),
       "the example's places are \"City, County, State, Country\", longer than a place record"},
      {std::regex("the name of .* is cut to 26 characters$"), "names with several given names and suffixes"},
      {std::regex("characters outside code page 437 replaced in the (name|birth place|death place|marriage place) of .*"),
       "Polish, Czech, Cyrillic and Japanese names and places that code page 437 cannot show"},
      {std::regex("the (birth|death|marriage) date of .*: \".*\" kept as its base date$"),
       "dates with ABT, BEF, AFT, EST, BET ... AND, which a date field cannot hold"},
      {std::regex("the (birth|death|marriage) date of .*: calendar @#D[A-Z ]+@ not kept$"),
       "a Julian calendar date, kept as written"},
      {std::regex("the note pad of .* holds \\d+ lines of 72 characters; the lines after the 10th are not kept$"),
       "a long note, wrapped to the note pad's width"},
      {std::regex("^(custom tag )?(record |INDI |FAM |NAME |FAMC |INDI further |FAM further )?"
                  "([A-Z_]+ )*[A-Z_]+ not kept( \\(\\d+ times, the first here\\))?$"),
       "sources, media, addresses, change times, burials and other events the data base has no field for"},
  };
  return kinds;
}

int summary_number(const std::string& summary, const std::string& what) {
  std::smatch m;
  return std::regex_search(summary, m, std::regex("(\\d+) " + what)) ? std::stoi(m[1]) : -1;
}

TEST_F(GrampsTest, GrampsExampleTreeImportedAroundOnePersonIsChartedWithItsAncestors) {
  if (!gramps_) GTEST_SKIP() << "gramps is not installed";
  const fs::path gedcom = example_export_;
  ASSERT_TRUE(fs::exists(gedcom)) << file_text(example_export_.string() + ".log");
  const Imported imported = import_file(gedcom, dir / "example", "--root @I0001@");
  ASSERT_EQ(imported.status, 0) << imported.summary;

  // Every warning is of a kind the example tree is known to have.
  ASSERT_FALSE(imported.warnings.empty());
  for (const auto& line : imported.warnings) {
    const auto at = line.find(": warning: ");
    ASSERT_NE(at, std::string::npos) << line;
    const std::string text = line.substr(at + 11);
    const bool explained = std::any_of(explained_warnings().begin(), explained_warnings().end(),
                                       [&text](const auto& kind) { return std::regex_search(text, kind.first); });
    EXPECT_TRUE(explained) << line;
  }
  EXPECT_EQ(summary_number(imported.summary, "warnings"), static_cast<int>(imported.warnings.size()));

  // The summary's counts are what the data base holds.
  const charts::DataBaseLoad load = charts::open_data_base_folder((dir / "example").string());
  EXPECT_TRUE(load.warnings.empty()) << load.warnings.front();
  EXPECT_LE(load.persons, 999);
  int principals = 0;
  std::set<std::pair<int, int>> couples;
  std::vector<int> principal_of(static_cast<std::size_t>(load.persons) + 1);
  for (int n = 1; n <= load.persons; ++n) {
    const std::string record = charts::read_person_record(n);
    principal_of[static_cast<std::size_t>(n)] =
        charts::is_additional_marriage(record) ? principal_of[static_cast<std::size_t>(charts::field_value(record, pf::principal))] : n;
    if (!charts::is_additional_marriage(record)) ++principals;
    const int spouse = charts::person(n).spouse;
    if (spouse != 0) couples.insert(std::minmax(n, spouse));
  }
  EXPECT_EQ(summary_number(imported.summary, "persons"), principals);
  EXPECT_EQ(summary_number(imported.summary, "marriages"), static_cast<int>(couples.size()));
  EXPECT_EQ(summary_number(imported.summary, "persons left out"), 2157 - principals);

  // The root is the person of Gramps' I0001; the charts run on it with their own code.
  const GrampsTree tree = read_gramps_export(gedcom);
  const std::string root_form = kept_form(tree.persons.at("I0001"));
  int root = 0;
  for (int n = 1; n <= load.persons && root == 0; ++n)
    if (console::cp437::to_utf8(charts::person(n).name) + " *" + charts::field_text(charts::read_person_record(n), pf::birth_date) == root_form) root = n;
  ASSERT_NE(root, 0) << root_form;
  for (const auto kind : {charts::ChartKind::pedigree, charts::ChartKind::ancestors, charts::ChartKind::descendants,
                          charts::ChartKind::family}) {
    charts::ChartRequest request;
    request.kind = kind;
    request.person = root;
    request.generations = "9";
    request.dates = true;
    request.notes = true;
    const charts::ChartLines chart = charts::chart_lines(request);
    EXPECT_TRUE(chart.messages.empty()) << charts::chart_kind_name(kind) << ": " << chart.messages.front();
    EXPECT_GT(chart.lines.size(), 5u) << charts::chart_kind_name(kind);
  }

  // Gramps' ancestors of that person, as far as the kept records reach: an ancestor is kept
  // when its parent slot is kept and the data base holds a person of that name and birth.
  std::set<std::string> kept;
  for (int n = 1; n <= load.persons; ++n)
    kept.insert(console::cp437::to_utf8(charts::person(n).name) + " *" + charts::field_text(charts::read_person_record(n), pf::birth_date));
  const std::map<long, std::string> gramps = gramps_ancestors(tree, "I0001", 30);
  std::map<long, std::string> expected;
  for (const auto& [slot, form] : gramps)
    if ((slot == 1 || expected.count(slot / 2)) && kept.count(form)) expected[slot] = form;
  ASSERT_GT(expected.size(), 100u);
  const std::map<long, std::string> ours = data_base_ancestors(root, 30);
  std::string differences;
  for (const auto& [slot, form] : ours)
    if (!expected.count(slot) || expected.at(slot) != form) differences += "\n  only here: " + std::to_string(slot) + " " + form;
  for (const auto& [slot, form] : expected)
    if (!ours.count(slot) || ours.at(slot) != form) differences += "\n  only in Gramps: " + std::to_string(slot) + " " + form;
  EXPECT_EQ(differences, "");
  EXPECT_EQ(ours.size(), expected.size());
}

TEST_F(GrampsTest, AnAnselAndAUtf16FileGiveTheSamePersonsReadByGrampsAndByKinroll) {
  if (!gramps_) GTEST_SKIP() << "gramps is not installed";
  struct Case {
    const char* name;
    fs::path original;
    fs::path gramps_export;
    std::vector<std::string> persons;  // as describe_data_base gives them
  };
  const std::vector<Case> cases{
      {"ANSEL", work_ / "ansel.ged", ansel_export_,
       {"François Öhman *01MAR1801 sex 1 born  died            father Jöns Åkerlund *04JUL1776 mother Renée Ælund "
        "*02FEB1780 notes",
        "Jöns Åkerlund *04JUL1776 sex 1 born Västerås died            father - mother - notes married Renée Ælund "
        "*02FEB1780 @12MAY1800 Uppsala",
        "Renée Ælund *02FEB1780 sex 2 born Göteborg died            father - mother - notes married Jöns Åkerlund "
        "*04JUL1776 @12MAY1800 Uppsala"}},
      {"UTF-16", work_ / "utf16.ged", utf16_export_,
       {"Märta Nyström *03APR1875 sex 2 born  died            father Åke Nyström *          mother Zoë Sjöberg "
        "*12MAR1850 notes",
        "Zoë Sjöberg *12MAR1850 sex 2 born Göteborg died            father - mother - notes married Åke Nyström *  "
        "        @          ",
        "Åke Nyström *          sex 1 born  died            father - mother - notes married Zoë Sjöberg *12MAR1850 @  "
        "        "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(fs::exists(c.gramps_export)) << file_text(c.gramps_export.string() + ".log");
    const Imported ours = import_file(c.original, dir / (std::string(c.name) + "-here"));
    const Imported theirs = import_file(c.gramps_export, dir / (std::string(c.name) + "-gramps"));
    ASSERT_EQ(ours.status, 0) << ours.summary;
    ASSERT_EQ(theirs.status, 0) << theirs.summary;
    EXPECT_EQ(ours.warnings, std::vector<std::string>{});
    EXPECT_EQ(describe_data_base(dir / (std::string(c.name) + "-here")), c.persons);
    EXPECT_EQ(describe_data_base(dir / (std::string(c.name) + "-gramps")), c.persons);
  }
}

TEST_F(GrampsTest, ARoundTripThroughGrampsKeepsTheXrefsAndSurnames) {
  if (!gramps_) GTEST_SKIP() << "gramps is not installed";
  ASSERT_TRUE(fs::exists(xrefs_export_)) << file_text(xrefs_export_.string() + ".log");
  const Imported back = import_file(xrefs_export_, dir / "xrefs-back");
  ASSERT_EQ(back.status, 0) << back.summary;
  std::string problem;
  std::vector<std::vector<std::string>> identities;
  for (const fs::path& folder : {work_ / "xrefs", dir / "xrefs-back"}) {
    charts::open_data_base_folder(folder.string());
    std::vector<std::string> described;
    const std::vector<editing::Identity> ids = editing::read_identities(folder.string(), problem);
    EXPECT_EQ(problem, "");
    charts::open_data_base_folder(folder.string());
    for (int n = 1; n <= charts::person_count; ++n)
      described.push_back(console::cp437::to_utf8(charts::person(n).name) + " @" + ids.at(static_cast<std::size_t>(n - 1)).xref +
                          "@ " + std::to_string(ids.at(static_cast<std::size_t>(n - 1)).surname_start) + "+" +
                          std::to_string(ids.at(static_cast<std::size_t>(n - 1)).surname_length));
    // Gramps writes its records in an order of its own.
    std::sort(described.begin(), described.end());
    identities.push_back(described);
  }
  EXPECT_EQ(identities.front(), (std::vector<std::string>{"Ada Lind @I0044@ 5+4", "Carl Gustaf von Essen @I0536@ 13+9",
                                                          "Nils von Essen @I0100@ 6+9"}));
  EXPECT_EQ(identities.back(), identities.front());
}

}  // namespace
}  // namespace kinroll_test
