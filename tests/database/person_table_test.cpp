// Loading the person table: the dense-numbering stop rule, names and links, the loading line,
// the out-of-sequence warning, the empty data base, and damaged person files.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "charts/database/person_table.h"
#include "charts/shell/menu.h"
#include "charts/shell/settings.h"
#include "tests/support/harness.h"

namespace {

using namespace kinroll_test;

std::string row(const std::string& text) {
  std::string r = text;
  r.resize(80, ' ');
  return r;
}

const std::string kBlankRow(80, ' ');

class PersonTableTest : public KinrollTest {
 protected:
  void SetUp() override {
    KinrollTest::SetUp();
    charts::load_menu_table();
    write_options_file();
    load_options();
    // As after SELECT in the PEDIGREE menu, which show_menu_choice shows again.
    charts::menu_table.last_menu = charts::kPedigreeMenu;
    charts::menu_table.last_result = 1;
  }

  // Runs one load; true when it ran to its end rather than stopping where it waits for a key.
  bool load() {
    bool finished = false;
    run([&] {
      charts::load_person_table();
      finished = true;
    });
    return finished;
  }

  bool report_empty() {
    bool finished = false;
    run([&] {
      charts::report_empty_data_base();
      finished = true;
    });
    return finished;
  }

  // A run of persons 1..count, each the child of the one before.
  static Database line_of(int count) {
    Database db;
    for (int n = 1; n <= count; ++n) db.person("Person " + std::to_string(n)).father(n - 1);
    return db;
  }

  void expect_message_row(const std::string& first, const std::string& highlighted, const std::string& last) {
    EXPECT_EQ(screen_row(25), row(first + highlighted + last + "Press [Esc] to continue"));
    const int start = static_cast<int>(first.size()) + 1;
    EXPECT_EQ(cell(25, 1).attr, attr(kTitle, kBackground));
    for (int c = start; c < start + static_cast<int>(highlighted.size()); ++c)
      EXPECT_EQ(cell(25, c).attr, attr(kHighlight, kHighlightBackground)) << "column " << c;
    EXPECT_EQ(cell(25, start + static_cast<int>(highlighted.size())).attr, attr(kTitle, kBackground));
  }
};

TEST_F(PersonTableTest, LoadsNamesAndLinksAndKeepsTheFilesOpen) {
  Database db;
  db.person("John Lind").spouse(2);
  db.person("Mary Holm", Sex::female).spouse(1);
  db.person("Anna Lind", Sex::female).parents(1, 2).born("04JUL1776");
  db.write();

  EXPECT_TRUE(load());

  EXPECT_EQ(charts::person_count, 3);
  const std::vector<std::tuple<int, std::string, int, int, int>> expected = {
      {0, "", 0, 0, 0},
      {1, "John Lind", 0, 0, 2},
      {2, "Mary Holm", 0, 0, 1},
      {3, "Anna Lind", 1, 2, 0},
      {4, "", 0, 0, 0},
  };
  for (const auto& [n, name, father, mother, spouse] : expected) {
    EXPECT_EQ(charts::person(n).name, name) << n;
    EXPECT_EQ(charts::person(n).father, father) << n;
    EXPECT_EQ(charts::person(n).mother, mother) << n;
    EXPECT_EQ(charts::person(n).spouse, spouse) << n;
  }
  EXPECT_EQ(&charts::person(-1), &charts::person(0));
  EXPECT_EQ(&charts::person(1000), &charts::person(0));

  EXPECT_EQ(screen_row(4), row("Select Individual to Chart"));
  EXPECT_EQ(screen_row(10), kBlankRow);
  EXPECT_EQ(screen_row(25), kBlankRow);
  EXPECT_EQ(cell(10, 26).attr, attr(kText, kBackground));

  // The files stay open for the charts, which read the other fields from the person file.
  EXPECT_EQ(charts::field_text(charts::read_person_record(3), charts::person_field::birth_date), "04JUL1776");
}

TEST_F(PersonTableTest, TheFirstRecordThatIsNotItsOwnNumberEndsTheDataBase) {
  struct Case {
    const char* what;
    int record;
    std::string number;
    int count;
  };
  const std::vector<Case> cases = {
      {"record 6 holds 0", 6, "000", 5},
      {"record 3 holds 4", 3, "004", 2},
      {"record 1 holds 2", 1, "002", 0},
      {"record 4 is blank", 4, "   ", 3},
      {"record 5 holds a damaged number", 5, "A05", 4},
      {"record 3 holds 2.6, not 3", 3, "2.6", 2},
      {"record 4 holds 4 with a blank before it", 4, " 04", 8},
  };
  for (const auto& c : cases) {
    charts::reset_person_table();
    Database db = line_of(8);
    db.record(c.record).replace(0, 3, c.number);
    db.write();
    load();
    EXPECT_EQ(charts::person_count, c.count) << c.what;
    if (c.count < 8) {
      EXPECT_EQ(charts::person(c.record).name, "") << c.what << ": records after the break are ignored";
      EXPECT_EQ(charts::person(8).name, "") << c.what;
    }
  }
}

TEST_F(PersonTableTest, AFileOfMValidRecordsGivesMPersons) {
  line_of(7).write();
  load();
  EXPECT_EQ(charts::person_count, 7);
  EXPECT_EQ(charts::person(7).name, "Person 7");
}

TEST_F(PersonTableTest, AtMost999PersonsAreLoadedAndRecord1000IsNeverRead) {
  Database db = line_of(999);
  // A number field cannot hold 1000 (the harness writes "000"), so record 1000 cannot be a
  // person; show instead that the loader's last read was record 999.
  db.person("Record Thousand");
  db.write();

  EXPECT_TRUE(load());

  EXPECT_EQ(charts::person_count, 999);
  EXPECT_EQ(charts::person(999).name, "Person 999");
  EXPECT_EQ(charts::person(999).father, 998);
  EXPECT_EQ(charts::field_text(charts::read_next_person_record(), charts::person_field::name),
            row("Record Thousand").substr(0, 26));
}

TEST_F(PersonTableTest, OutOfSequenceParentsGiveTheReorgWarningOnceAndKeepEveryone) {
  struct Case {
    const char* what;
    int father;
    int mother;
  };
  const std::vector<Case> cases = {
      {"father is the person himself", 7, 0},
      {"mother has a higher number", 0, 12},
      {"father beyond the data base", 999, 0},
  };
  for (const auto& c : cases) {
    charts::reset_person_table();
    Database db = line_of(12);
    db.record(7).replace(4, 6, padded(c.father, 3) + padded(c.mother, 3));
    db.record(9).replace(4, 3, "010");  // a second fault: still one warning
    db.write();

    EXPECT_FALSE(load()) << c.what << ": the warning waits for Esc";
    EXPECT_EQ(screen_row(10), kBlankRow) << c.what;
    expect_message_row("Data Base Out of Sequence - Use ", "REORG", " to fix ... ");
    EXPECT_EQ(charts::person_count, 12) << c.what;

    charts::reset_person_table();
    keys(Esc);
    EXPECT_TRUE(load()) << c.what << ": one Esc ends the only warning";
    EXPECT_TRUE(backend.keys.empty());
    EXPECT_EQ(screen_row(25), kBlankRow) << c.what;
    EXPECT_EQ(charts::person_count, 12) << c.what;
    EXPECT_EQ(charts::person(7).father, c.father) << c.what;
    EXPECT_EQ(charts::person(7).mother, c.mother) << c.what;
    EXPECT_EQ(charts::person(12).name, "Person 12") << c.what;
  }
}

// A load that stops inside the family, with data at or behind the record it stopped at,
// would leave persons out of every chart without a word: the out-of-sequence warning, once.
TEST_F(PersonTableTest, ALoadStoppedByADamagedRecordGivesTheReorgWarningOnce) {
  struct Case {
    const char* what;
    std::function<void(Database&)> damage;
    int count;
    bool warned;
  };
  const std::vector<Case> cases = {
      {"a damaged number in the middle", [](Database& db) { db.record(5).replace(0, 3, "A05"); }, 4, true},
      {"a blank record in the middle", [](Database& db) { db.record(4) = std::string(86, ' '); }, 3, true},
      {"and a parent out of sequence too",
       [](Database& db) {
         db.record(3).replace(4, 3, "007");
         db.record(6).replace(0, 3, "000");
       },
       5, true},
      {"blank records at the end", [](Database& db) { db.record(7) = db.record(8) = std::string(86, ' '); }, 6, false},
      {"records of code 0 at the end", [](Database& db) { db.record(8) = std::string(86, '\0'); }, 7, false},
      // The file's last record is cut short, one byte of it left: still a record of the file.
      {"a byte of data behind a blank record",
       [](Database& db) {
         db.record(7) = std::string(86, ' ');
         db.record(8) = "x";
       },
       6, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    charts::reset_person_table();
    Database db = line_of(8);
    c.damage(db);
    db.write();

    EXPECT_EQ(load(), !c.warned);
    EXPECT_EQ(charts::person_count, c.count);
    if (c.warned) {
      expect_message_row("Data Base Out of Sequence - Use ", "REORG", " to fix ... ");
      charts::reset_person_table();
      keys(Esc);
      EXPECT_TRUE(load()) << "one Esc ends the only warning";
      EXPECT_TRUE(backend.keys.empty());
    }
    EXPECT_EQ(screen_row(25), kBlankRow);
  }
}

// A person file of random bytes loads nobody, but it is not empty: the out-of-sequence
// warning stands where "Data Base empty" would; a file of blanks is still empty.
TEST_F(PersonTableTest, AFileOfRandomBytesIsOutOfSequenceNotEmpty) {
  std::string bytes;
  unsigned state = 12345;
  for (int i = 0; i < 86 * 20; ++i) {
    state = state * 1103515245u + 12345u;
    bytes.push_back(static_cast<char>((state >> 16) & 0xFF));
  }
  bytes.replace(0, 3, "x7y");  // whatever the generator gives, record 1 is not person 1
  struct Case {
    const char* what;
    std::string file;
    std::string first, highlighted, last;
  } cases[] = {
      {"random bytes", bytes, "Data Base Out of Sequence - Use ", "REORG", " to fix ... "},
      {"blanks", std::string(86 * 3, ' '), "Data Base empty, use ", "MAINTENANCE", " to create ... "},
      {"empty", "", "Data Base empty, use ", "MAINTENANCE", " to create ... "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    charts::reset_person_table();
    write_file("KINROL.DB1", c.file);
    EXPECT_TRUE(load()) << "nobody loaded: the load itself says nothing";
    EXPECT_EQ(charts::person_count, 0);
    EXPECT_EQ(screen_row(25), kBlankRow);
    EXPECT_FALSE(report_empty());
    expect_message_row(c.first, c.highlighted, c.last);
    keys(Esc);
    EXPECT_TRUE(report_empty());
    EXPECT_EQ(read_file("KINROL.DB1"), c.file) << "the person file is only read";
  }
}

TEST_F(PersonTableTest, NamesLoseTheirTrailingPadding) {
  struct Case {
    const char* what;
    std::string field;
    std::string name;
  };
  const std::vector<Case> cases = {
      {"26 blanks", std::string(26, ' '), " "},
      {"9 characters and 17 blanks", "Anna Lind" + std::string(17, ' '), "Anna Lind"},
      {"26 characters", "Anna Maria Charlotta Lindqv", "Anna Maria Charlotta Lindq"},
      {"leading blanks are kept", "  Anna" + std::string(20, ' '), "  Anna"},
      {"code-0 padding", "Anna" + std::string(22, '\0'), "Anna"},
      {"blanks and code 0 mixed", "Anna \0 \0" + std::string(18, ' '), "Anna"},
      {"all code 0", std::string(26, '\0'), " "},
      {"control characters only keep their bytes", "\x01\x07\x1B\x7F" + std::string(22, ' '), "\x01\x07\x1B\x7F"},
      {"control characters inside keep their bytes", "An\x07na\x1B" + std::string(20, ' '), "An\x07na\x1B"},
  };
  Database db;
  for (const auto& c : cases) db.person("").raw(57, c.field.substr(0, 26));
  db.write();

  load();

  ASSERT_EQ(charts::person_count, static_cast<int>(cases.size()));
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(charts::person(static_cast<int>(i) + 1).name, cases[i].name) << cases[i].what;
}

TEST_F(PersonTableTest, AMissingPersonFileIsAnEmptyDataBaseAtEveryTry) {
  for (int attempt = 1; attempt <= 2; ++attempt) {
    EXPECT_TRUE(load()) << attempt;
    EXPECT_EQ(charts::person_count, 0) << attempt;
    EXPECT_EQ(screen_row(10), kBlankRow) << attempt;

    EXPECT_FALSE(report_empty()) << attempt << ": the message waits for Esc";
    expect_message_row("Data Base empty, use ", "MAINTENANCE", " to create ... ");
    keys(Esc);
    EXPECT_TRUE(report_empty()) << attempt;
    EXPECT_EQ(screen_row(25), kBlankRow) << attempt;
  }
  // The open created the three files empty, and nothing was ever written to them.
  for (const char* name : {"KINROL.DB1", "KINROL.DB2", "KINROL.DB4"}) {
    ASSERT_TRUE(std::filesystem::exists(name)) << name;
    EXPECT_EQ(std::filesystem::file_size(name), 0u) << name;
  }
}

TEST_F(PersonTableTest, ATryAfterAnEmptyDataBaseReadsTheFilesAfreshFromRecord1) {
  write_file("KINROL.DB1", "");
  load();
  ASSERT_EQ(charts::person_count, 0);

  line_of(3).write();
  load();

  EXPECT_EQ(charts::person_count, 3);
  EXPECT_EQ(charts::person(1).name, "Person 1");
}

// A data base file that cannot be opened or created is named on row 25 with the reason; the
// data base then reads as empty for that load, and a later load tries the files again.
TEST_F(PersonTableTest, AFileThatCannotBeOpenedIsNamedOnRow25AndTheDataBaseReadsEmpty) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void()> damage;
    std::string row25;
  };
  std::vector<Case> cases = {
      {"a folder as the person file", [] { fs::create_directory("KINROL.DB1"); },
       "KINROL.DB1 error: Is a directory ... Press [Esc] to continue"},
      {"a place file linked into a folder that is not there",
       [] { fs::create_symlink("gone/KINROL.DB2", "KINROL.DB2"); },
       "KINROL.DB2 error: a link to no file ... Press [Esc] to continue"},
      {"a note pad file linked under a regular file",
       [] {
         write_file("plain", "");
         fs::create_symlink("plain/KINROL.DB4", "KINROL.DB4");
       },
       "KINROL.DB4 error: a link to no file ... Press [Esc] to continue"},
      // A data folder from someone else must not show the user's own files as a family.
      {"a person file linked out of the folder", [] { fs::create_symlink("/etc/passwd", "KINROL.DB1"); },
       "KINROL.DB1 error: a link out of its folder ... Press [Esc] to continue"},
      {"a place file that is a FIFO", [] { ASSERT_EQ(::mkfifo("KINROL.DB2", 0644), 0); },
       "KINROL.DB2 error: not a regular file ... Press [Esc] to continue"},
  };
  // Permissions bind every user but root, who reads any file.
  if (::geteuid() != 0)
    cases.push_back({"a person file without read permission",
                     [] {
                       write_file("KINROL.DB1", "");
                       fs::permissions("KINROL.DB1", fs::perms::none);
                     },
                     "KINROL.DB1 error: Permission denied ... Press [Esc] to continue"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    charts::reset_person_table();
    for (const char* name : {"KINROL.DB1", "KINROL.DB2", "KINROL.DB4", "plain"}) fs::remove_all(name);
    line_of(3).write();
    const std::string good = read_file(c.row25.substr(0, 10));
    fs::remove(c.row25.substr(0, 10));
    c.damage();

    EXPECT_FALSE(load()) << "the load waits at the message";
    EXPECT_EQ(screen_row(25), row(c.row25));
    for (int column = 1; column <= 10; ++column)
      EXPECT_EQ(cell(25, column).attr, attr(kHighlight, kHighlightBackground)) << "column " << column;
    EXPECT_EQ(cell(25, 11).attr, attr(kTitle, kBackground));

    keys(Esc);
    EXPECT_TRUE(load());
    EXPECT_EQ(charts::person_count, 0);
    EXPECT_EQ(screen_row(25), kBlankRow);
    EXPECT_EQ(screen_row(10), kBlankRow);

    // Mended, the files are read at the next load.
    fs::remove_all(c.row25.substr(0, 10));
    write_file(c.row25.substr(0, 10), good);
    EXPECT_TRUE(load());
    EXPECT_EQ(charts::person_count, 3);
  }
}

TEST_F(PersonTableTest, DamagedRecordsNeverGiveALinkOutsideTheTable) {
  Database db;
  db.person("Anna");
  db.person("Bert").raw(5, "-05A12").spouse(1);
  db.person("Carl").raw(5, "1e3-01").raw(11, "\x01\x02\x03").born("01JAN1800", 9999).notes(9999);
  db.person("Dora", Sex::female).raw(11, "   ");
  db.write();
  // The last record ends at character 40: its number and links are there, its name is not.
  write_file("KINROL.DB1", read_file("KINROL.DB1").substr(0, 86 * 3 + 40));

  EXPECT_TRUE(load()) << "no link is out of sequence";

  EXPECT_EQ(charts::person_count, 4);
  const std::vector<std::tuple<int, std::string, int, int, int>> expected = {
      {2, "Bert", 0, 0, 1},
      {3, "Carl", 0, 0, 0},
      {4, " ", 0, 0, 0},
  };
  for (const auto& [n, name, father, mother, spouse] : expected) {
    EXPECT_EQ(charts::person(n).name, name) << n;
    EXPECT_EQ(charts::person(n).father, father) << n;
    EXPECT_EQ(charts::person(n).mother, mother) << n;
    EXPECT_EQ(charts::person(n).spouse, spouse) << n;
  }
  const std::string& carl = charts::read_person_record(3);
  EXPECT_EQ(charts::read_place(charts::field_value(carl, charts::person_field::birth_place)), std::string(20, ' '));
  const std::string& note = charts::read_note_record(charts::field_value(carl, charts::person_field::note_start));
  EXPECT_EQ(charts::field_value(note, charts::note_field::next), 0);
}

TEST_F(PersonTableTest, LoadingNeverChangesTheDataBaseFiles) {
  Database db;
  db.person("John Lind").spouse(2).born("01JAN1750", db.place("Boston")).notes(db.note_pad({"One.", "Two."}));
  db.person("Mary Holm", Sex::female).spouse(1);
  db.person("Anna Lind", Sex::female).parents(1, 2).raw(83, "9999");
  db.write();
  // A short last record as well: the console pads it in memory only.
  write_file("KINROL.DB1", read_file("KINROL.DB1") + "004100");
  const std::vector<std::string> names = {"KINROL.DB1", "KINROL.DB2", "KINROL.DB4"};
  std::vector<std::string> before;
  for (const auto& name : names) before.push_back(read_file(name));

  load();
  ASSERT_EQ(charts::person_count, 4);
  charts::read_person_record(2);
  charts::read_place(1);
  charts::read_place(50);
  charts::read_note_record(2);
  charts::read_note_record(9999);
  charts::reset_charts_state();  // closes every file

  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(read_file(names[i]), before[i]) << names[i];
}

}  // namespace
