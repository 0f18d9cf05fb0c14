// `kinroll check` on small damaged data bases: each finding's whole line, the summary, the
// statuses, and a folder left exactly as it was, whatever is missing or damaged in it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "charts/charts/chart_run.h"
#include "charts/database/data_base_check.h"
#include "charts/shell/settings.h"
#include "charts/shell/startup.h"
#include "cli/command.h"
#include "tests/support/harness.h"

// POSIX leaves the declaration of environ to the program. It is handed to posix_spawn so that the
// child gets this process's environment.
extern char** environ;

namespace kinroll_test {
namespace {

namespace fs = std::filesystem;

// Empty text gives an empty vector, and a last line counts the same with or without its newline.
// Blank lines are kept: "a\n\nb" gives three entries.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every file under the folder with its bytes and time of last change.
std::map<std::string, std::pair<std::string, fs::file_time_type>> snapshot(const fs::path& folder) {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    // Only regular files are read, because opening a pipe would wait for a writer. Folders and
    // pipes get empty contents but still count by name and time, so replacing or removing one
    // shows up as a difference.
    files[name] = {entry.is_regular_file() ? read_file(entry.path().string()) : "", entry.last_write_time()};
  }
  return files;
}

// What one run left behind. The status stays -1 until the run has returned, which keeps it apart
// from the 0, 1 and 2 that the tests expect.
struct CheckRun {
  int status = -1;
  std::vector<std::string> out;
  std::vector<std::string> err;
};

class CheckTest : public KinrollTest {
 protected:
  // Runs `kinroll check ARGS` in-process and fails the test when the folder changed.
  CheckRun check(std::vector<std::string> args = {}) {
    // The insertion comes before any pointer is taken, since it may move the strings to new
    // storage.
    args.insert(args.begin(), {"kinroll", "check"});
    std::vector<char*> argv;
    // The loop goes by reference because argv must point into the strings held by args, not into
    // copies that end with each pass.
    for (std::string& a : args) argv.push_back(a.data());
    const auto before = snapshot(dir);
    // Standard output is written with write(2): it goes to a file outside the folder.
    const fs::path out_file = dir.string() + ".out";
    // Flushed before the descriptor is switched, or test output still waiting in the buffer would
    // end up in the captured file.
    std::fflush(stdout);
    // Keeps a second descriptor on the real standard output, so that it can be put back after the
    // run.
    const int saved_out = ::dup(1);
    const int out_fd = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out_fd, 1);
    ::close(out_fd);
    std::ostringstream err;
    // Messages are caught by swapping the buffer of std::cerr, which works because the command
    // runs in this process. Only what goes through std::cerr is caught this way.
    std::streambuf* old_err = std::cerr.rdbuf(err.rdbuf());
    CheckRun run;
    run.status = cli::run_kinroll(static_cast<int>(argv.size()), argv.data());
    // The old buffer has to return before err goes out of scope, or std::cerr would be left with a
    // destroyed one.
    std::cerr.rdbuf(old_err);
    // Pushes out what the run wrote through stdio while descriptor 1 still leads to the file. Only
    // then is the real output restored.
    std::fflush(stdout);
    ::dup2(saved_out, 1);
    ::close(saved_out);
    // Compared after both streams are restored, so that a failure is reported on the real output
    // and does not land in the captured text.
    EXPECT_EQ(snapshot(dir), before) << "the check changed or created a file";
    run.out = lines_of(read_file(out_file.string()));
    fs::remove(out_file);
    run.err = lines_of(err.str());
    return run;
  }
};

// Adam and Eva, their son Karl: sound unless a case damages it.
void family(Database& db) {
  // The records are numbered in the order they are added: Adam 1, Eva 2, Karl 3. The cases rely on
  // these numbers, and whatever they add starts at record 4.
  db.person("Adam Lind").spouse(2).born("04JUL1776").died("29FEB1904");
  db.person("Eva Lind", Sex::female).spouse(1).married("12MAY1800");
  db.person("Karl Lind").parents(1, 2);
}

// One damage and the exact output it must give. The build function changes the records in memory
// before they are written; after_writing changes the files on disk, for damage that concerns a
// file as a whole, and does nothing by default.
struct Case {
  const char* name;
  std::function<void(Database&)> build;  // on the family
  std::vector<std::string> findings;
  std::string summary;
  std::function<void()> after_writing = [] {};
};

TEST_F(CheckTest, EachDamageIsOneLineWithItsRecordAndField) {
  // The findings are listed in the order they must be printed: by file, then by record, then by
  // field within the record. A damage may give several lines, and the number in the summary is the
  // number of findings.
  const std::vector<Case> cases{
      {"person numbers out of sequence",
       [](Database& db) {
         // Otto is record 4 but carries the number 005. The table therefore ends at person 3, and
         // Ida in record 5 is lost with him although her own number is right, which is why the
         // summary counts three persons.
         db.person("Otto Lind").raw(1, "005");
         db.person("Ida Lind");
       },
       {"KINROL.DB1 record 4, person number: \"005\" is not the record's own number 4: the person table ends at "
        "person 3; records 4 to 5 are not read"},
       "3 person records, 0 places, 0 note records: 1 problem found"},
      {"links damaged, oddly written or past the last person",
       [](Database& db) { db.record(3).replace(4, 9, "0x10 2040"); },
       {"KINROL.DB1 record 3, father number: \"0x1\" is not a person number and reads as none",
        "KINROL.DB1 record 3, mother number: \"0 2\" is not a plain number; it reads as 2",
        "KINROL.DB1 record 3, spouse number: 40 is past the last person, 3, and reads as none"},
       "3 person records, 0 places, 0 note records: 3 problems found"},
      {"a parent not below the child",
       [](Database& db) { PersonRef(&db, 2).mother(3); },
       {"KINROL.DB1 record 2, mother number: 3 is not below the person's own number 2: the data base is out of "
        "sequence",
        "KINROL.DB1 record 2, mother number: person 3, \"Karl Lind\", is recorded as a man (sex code \"1\")"},
       "3 person records, 0 places, 0 note records: 2 problems found"},
      {"spouses that do not name each other",
       [](Database& db) {
         // Adam still names Eva, so the finding falls on record 1, the one that holds the
         // unanswered link, and not on Eva's.
         PersonRef(&db, 2).spouse(0);
         // Karl names Adam, who names record 2, so this link is not returned either.
         PersonRef(&db, 3).spouse(1);
       },
       {"KINROL.DB1 record 1, spouse number: person 2, \"Eva Lind\", names no spouse",
        "KINROL.DB1 record 3, spouse number: person 1, \"Adam Lind\", names spouse 2, not this person"},
       "3 person records, 0 places, 0 note records: 2 problems found"},
      {"a father recorded as a woman, a mother recorded as a man, a person married to a record of himself",
       [](Database& db) {
         // Record 4, added next, is a further marriage of Karl himself. Records 3 and 4 name each
         // other, so the links do match, but both lead to the same person and each gets a finding.
         PersonRef(&db, 3).spouse(4);
         db.additional_marriage(3, 3);
         // Both parents are below record 5, so the sequence is right and only their sexes are
         // reported, one finding for each.
         db.person("Pia Lind", Sex::female).parents(2, 1);
         // An unknown sex gives no finding of its own, and parents 3 and 2 are a man and a woman,
         // so record 6 adds only to the count.
         db.person("Ola Lind", Sex::unknown).parents(3, 2);
       },
       {"KINROL.DB1 record 3, spouse number: 4 is a record of the same person: a marriage of a person with herself "
        "or himself",
        "KINROL.DB1 record 4, spouse number: 3 is a record of the same person: a marriage of a person with herself "
        "or himself",
        "KINROL.DB1 record 5, father number: person 2, \"Eva Lind\", is recorded as a woman (sex code \"2\")",
        "KINROL.DB1 record 5, mother number: person 1, \"Adam Lind\", is recorded as a man (sex code \"1\")"},
       "6 person records, 0 places, 0 note records: 4 problems found"},
      {"additional marriage records out of place, unnamed or renamed; a principal record naming a principal",
       [](Database& db) {
         // These three become records 4, 5 and 6. Adam's further marriages belong directly behind
         // record 1, but Eva's record 2 comes in between, so records 4 and 6 are both out of
         // place.
         db.additional_marriage(1, 0);
         // "000" is what a principal record holds in this field. On an additional marriage it
         // means that no principal is named, and that is reported instead of the position.
         db.additional_marriage(2, 0).raw(15, "000");
         // Record 6 gets two findings: its position, and a name that differs from Adam's by one
         // letter.
         db.additional_marriage(1, 0).raw(57, "Adam Lindh");
         // The opposite case: Karl's is a principal record, which must hold "000", so blanks are a
         // finding too.
         PersonRef(&db, 3).raw(15, "   ");
       },
       {"KINROL.DB1 record 3, principal record number: \"   \" on a principal record (marriage sequence \"1\"), "
        "which holds \"000\"",
        "KINROL.DB1 record 4, principal record number: an additional marriage record (marriage sequence \"2\") not "
        "directly behind its principal record 1: record 2 lies between them",
        "KINROL.DB1 record 5, principal record number: an additional marriage record (marriage sequence \"2\") that "
        "names no principal record",
        "KINROL.DB1 record 6, principal record number: an additional marriage record (marriage sequence \"2\") not "
        "directly behind its principal record 1: record 2 lies between them",
        "KINROL.DB1 record 6, name: \"Adam Lindh\" is not the name of its principal record 1, \"Adam Lind\""},
       "6 person records, 0 places, 0 note records: 5 problems found"},
      {"place and note numbers past the end of their files",
       [](Database& db) {
         db.place("Uppsala");
         // Only one place exists, so number 3 is past the end.
         PersonRef(&db, 1).born("04JUL1776", 3);
         PersonRef(&db, 2).notes(5);
         // The first argument is the number of the next note. Karl's own link to note 1 is good,
         // so the finding names the note record and not his.
         PersonRef(&db, 3).notes(db.note_record(7, "Sailed to Boston"));
       },
       {"KINROL.DB1 record 1, birth place number: 3 is past the last place, 1, and reads as blanks",
        "KINROL.DB1 record 2, note pad start: 5 is past the last note record, 1: the note pad shows one blank line",
        "KINROL.DB4 record 1, next note number: 7 is past the last note record, 1: the note pad ends with a blank "
        "line"},
       "3 person records, 1 place, 1 note record: 3 problems found"},
      {"note pad chains longer than ten lines or looping",
       [](Database& db) {
         // These are notes 1 to 11. The chain is one line longer than the ten that are shown, so
         // note 11 is the first one cut off.
         PersonRef(&db, 1).notes(db.note_pad({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
         // This becomes note 12 and points ahead to note 13, which the next line adds and points
         // back to 12. Eva's chain therefore runs 12, 13, 12 and never ends.
         const int first = db.note_record(13, "again");
         db.note_record(first, "and again");
         PersonRef(&db, 2).notes(first);
         // Exactly ten lines are still allowed, so Karl's pad gives no finding. The total is 11 +
         // 2 + 10 = 23 note records.
         PersonRef(&db, 3).notes(db.note_pad({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
       },
       {"KINROL.DB1 record 1, note pad start: the note pad chain from note 1 is longer than 10 lines: note 11 and "
        "those after it are not shown",
        "KINROL.DB1 record 2, note pad start: the note pad chain from note 12 loops: note 13 leads back to note 12"},
       "3 person records, 0 places, 23 note records: 2 problems found"},
      {"dates not DDMMMYYYY, a sex code not 1 or 2",
       [](Database& db) {
         // The day needs two digits, so "4 JUL1776" fails. 1900 divides by 100 but not by 400 and
         // was no leap year, so it had no 29 February.
         PersonRef(&db, 1).born("4 JUL1776").died("29FEB1900");
         // The month must be in capitals, and a day without a month is refused.
         PersonRef(&db, 2).married("12May1800").died("04   1850");
         // April has 30 days. The sex code is the single character at position 4, just ahead of
         // the father number.
         PersonRef(&db, 3).born("31APR1802").raw(4, "M");
       },
       {"KINROL.DB1 record 1, birth date: \"4 JUL1776\" is not a date DDMMMYYYY such as 04JUL1776",
        "KINROL.DB1 record 1, death date: \"29FEB1900\" is not a date DDMMMYYYY such as 04JUL1776",
        "KINROL.DB1 record 2, marriage date: \"12May1800\" is not a date DDMMMYYYY such as 04JUL1776",
        "KINROL.DB1 record 2, death date: \"04   1850\" is not a date DDMMMYYYY such as 04JUL1776",
        "KINROL.DB1 record 3, sex code: \"M\" is not a sex code (\"1\" male, \"2\" female, blank not recorded): the "
        "charts show it as not recorded",
        "KINROL.DB1 record 3, birth date: \"31APR1802\" is not a date DDMMMYYYY such as 04JUL1776"},
       "3 person records, 0 places, 0 note records: 6 problems found"},
      {"control characters in a name, a date, a place and a note",
       [](Database& db) {
         // The finding writes the control character as \x07 but shows the accented letter as
         // itself: only control characters are escaped.
         PersonRef(&db, 1).raw(57, "Adam\x07Sj" + cp("ö") + "berg").born("04JUL1776", db.place("Upp\x01sala"));
         // The length 8 keeps "01JAN178", and the zero byte takes the ninth place, so the field
         // keeps its width. The date is reported for its control character alone, not a second
         // time for its form.
         PersonRef(&db, 2).raw(39, std::string("01JAN1780", 8) + '\0');
         // A tab counts as a control character as well.
         PersonRef(&db, 3).notes(db.note_pad({"Sailed\tto Boston"}));
       },
       {"KINROL.DB1 record 1, name: \"Adam\\x07Sjöberg\" holds a control character",
        "KINROL.DB1 record 2, birth date: \"01JAN178\\x00\" holds a control character",
        "KINROL.DB2 record 1, place name: \"Upp\\x01sala\" holds a control character",
        "KINROL.DB4 record 1, note text: \"Sailed\\x09to Boston\" holds a control character"},
       "3 person records, 1 place, 1 note record: 4 problems found"},
      {"a file length that is not a whole number of records",
       [](Database&) {},
       {"KINROL.DB1 record 4: the file is 259 bytes, not a whole number of 86-byte records; this last record is short "
        "and reads as padded with code 0",
        "KINROL.DB1 record 4, person number: \"\\x1A  \" is not the record's own number 4: the person table ends at "
        "person 3; record 4 is not read"},
       "3 person records, 0 places, 0 note records: 2 problems found",
       [] { write_file("KINROL.DB1", read_file("KINROL.DB1") + "\x1A"); }},
      {"missing place and note pad files",
       [](Database&) {},
       {"KINROL.DB2: the file is missing; the charts program would create it empty",
        "KINROL.DB4: the file is missing; the charts program would create it empty"},
       "3 person records, 0 places, 0 note records: 2 problems found",
       [] {
         // The snapshots taken in check() prove that the two missing files are reported and not
         // created.
         fs::remove("KINROL.DB2");
         fs::remove("KINROL.DB4");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    write_options_file();
    // A new object for each case, so that numbering starts at 1 again and no damage carries over.
    Database db;
    family(db);
    c.build(db);
    db.write();
    // Has to follow the writing, since it works on the files themselves. The added byte, for
    // example, makes 3 * 86 + 1 = 259 bytes, which leaves a fourth record of one byte.
    c.after_writing();
    const CheckRun run = check();
    std::vector<std::string> expected = c.findings;
    expected.push_back(c.summary);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.status, 1);
    // Findings are the result of the check, not an error of the program, so they go to standard
    // output and the error output stays empty.
    EXPECT_EQ(run.err, std::vector<std::string>{});
  }
}

TEST_F(CheckTest, SoundDataBasesGiveTheSummaryAloneAndStatusZero) {
  for (const char* file : {"KINROL.OPT", "KINROL.DB1", "KINROL.DB2", "KINROL.DB4"})
    fs::copy_file(fs::path(KINROLL_SAMPLE_DIR) / file, dir / file);
  CheckRun run = check();
  EXPECT_EQ(run.out, std::vector<std::string>{"72 person records, 22 places, 40 note records: no problems found"});
  EXPECT_EQ(run.status, 0);

  // A man married twice, his wives and a child of each marriage; a leap day.
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
  write_options_file();
  Database db;
  // The numbers become Adam 1, his second marriage 2, Eva 3, Maria 4, Karl 5 and Otto 6. Adam's
  // two records stand directly one behind the other, as the check demands. 1904 was a leap year,
  // so 29 February is a date.
  db.person("Adam Lind").spouse(3).born("29FEB1904");
  db.additional_marriage(1, 4);
  // Parts of a date may be left blank from the front: month and year, or the year alone, are no
  // findings.
  db.person("Eva Lind", Sex::female).spouse(1).born("  JUL1776").died("     1850");
  // Maria names record 2, the marriage record that names her, and not Adam's principal record 1.
  // Otto likewise has record 2 as his father.
  db.person("Maria Berg", Sex::female).spouse(2);
  db.person("Karl Lind").parents(1, 3);
  db.person("Otto Lind").parents(2, 4).notes(db.note_pad({"Born at sea", "Sailor"}));
  db.write();
  run = check();
  EXPECT_EQ(run.out, std::vector<std::string>{"6 person records, 0 places, 2 note records: no problems found"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, std::vector<std::string>{});
}

TEST_F(CheckTest, AnEmptyPersonFileAndRecordsPastPerson999AreFindings) {
  write_options_file();
  Database empty;
  empty.write();
  CheckRun run = check();
  // A data base without persons still gets its summary line, but it counts as a problem and the
  // status is 1.
  EXPECT_EQ(run.out, (std::vector<std::string>{"KINROL.DB1: the file holds no record: the data base is empty",
                                               "0 person records, 0 places, 0 note records: 1 problem found"}));
  EXPECT_EQ(run.status, 1);

  Database large;
  // Fills the table to its last number, 999. The two persons added after it are records 1000 and
  // 1001, which give one finding for the whole range and are left out of the count.
  for (int n = 1; n <= 999; ++n) large.person("Person " + std::to_string(n));
  large.person("One too many");
  large.person("Two too many");
  large.write();
  run = check();
  EXPECT_EQ(run.out, (std::vector<std::string>{"KINROL.DB1 record 1000: records 1000 to 1001 are past person 999 and not read",
                                               "999 person records, 0 places, 0 note records: 1 problem found"}));
  EXPECT_EQ(run.status, 1);
}

TEST_F(CheckTest, TheDataFolderAndDriveLettersAreThoseOfTheChartsProgram) {
  fs::create_directories("family");
  fs::create_directories("disk_b");
  ::setenv("KINROLL_DRIVE_B", (dir / "disk_b").c_str(), 1);
  Database db;
  family(db);
  // Karl becomes his own father. A parent must be strictly below the child, so an equal number is
  // a finding as well.
  PersonRef(&db, 3).father(3);
  db.write("family");
  // The file moves to the folder for drive B and gets a lower-case name, yet it must be found as
  // KINROL.DB1. The family folder has no person file left to fall back on.
  fs::rename("family/KINROL.DB1", "disk_b/kinrol.db1");
  fs::current_path("family");
  // The third character of the options text is the drive letter of the person file. Together with
  // the 35 blanks it puts the version mark behind 38 characters.
  write_options_file("  B" + std::string(35, ' ') + "3.02");
  fs::current_path(dir);
  // Both folders lie under the test folder, so the snapshots cover drive B too.
  const CheckRun run = check({"--data", "family"});
  ::unsetenv("KINROLL_DRIVE_B");
  EXPECT_EQ(run.out, (std::vector<std::string>{
                         "B:KINROL.DB1 record 3, father number: 3 is not below the person's own number 3: the data base "
                         "is out of sequence",
                         "3 person records, 0 places, 0 note records: 1 problem found"}));
  EXPECT_EQ(run.status, 1);
}

TEST_F(CheckTest, FilesThatCannotBeReadGiveOneLineEachAndStatusTwo) {
  struct Unreadable {
    const char* name;
    std::function<void()> damage;
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Unreadable> cases{
      {"no options file", [] { fs::remove("KINROL.OPT"); }, {},
       "kinroll: no Kinroll data base here (KINROL.OPT not found); give --data DIR"},
      {"an options file without its version mark", [] { write_options_file("  "); }, {},
       "kinroll: KINROL.OPT (./KINROL.OPT): Invalid KINROL.OPT file (no version mark \"3.\")"},
      {"no person file", [] { fs::remove("KINROL.DB1"); }, {},
       "kinroll: KINROL.DB1 (./KINROL.DB1): No such file or directory"},
      {"a folder in place of the note pad file",
       [] {
         // The name has to be free before the folder can take it.
         fs::remove("KINROL.DB4");
         fs::create_directory("KINROL.DB4");
       },
       {}, "kinroll: KINROL.DB4 (./KINROL.DB4): Is a directory"},
      {"a pipe in place of the person file",
       [] {
         // Removed first, because mkfifo fails when the name exists. Were the check to open this
         // pipe for reading in the ordinary way, it would wait for a writer and the test would
         // hang.
         fs::remove("KINROL.DB1");
         ::mkfifo("KINROL.DB1", 0600);
       },
       {}, "kinroll: KINROL.DB1 (./KINROL.DB1): not a regular file"},
      {"a data folder that is not there", [] {}, {"--data", "nowhere"}, "kinroll: nowhere: No such file or directory"},
      {"a data folder that is a file", [] {}, {"--data", "KINROL.DB1"}, "kinroll: KINROL.DB1: Not a directory"},
  };
  for (const Unreadable& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all, because a case may have left a folder where a file belongs.
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    write_options_file();
    Database db;
    family(db);
    db.write();
    c.damage();
    const CheckRun run = check(c.args);
    EXPECT_EQ(run.err, std::vector<std::string>{c.message});
    // Nothing is printed on standard output, not even a summary: a data base that cannot be read
    // in full is not judged in part.
    EXPECT_EQ(run.out, std::vector<std::string>{});
    EXPECT_EQ(run.status, 1);
  }
  // An unknown option is a mistake in the command line and has its own status, 2, where the
  // unreadable files above gave 1.
  const CheckRun usage = check({"--colour"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err.size(), 1U);
  EXPECT_EQ(usage.out, std::vector<std::string>{});
}

TEST_F(CheckTest, AnExporterLearnsWhichLinksAreDamagedOnTheDataBaseItOpened) {
  fs::create_directories("family");
  Database db;
  family(db);
  // Replaces the nine characters of the three links in Karl's record: father "0x1", mother "0 2"
  // and spouse "040".
  db.record(3).replace(4, 9, "0x10 2040");
  db.write("family");
  fs::current_path("family");
  write_options_file();
  fs::current_path(dir);
  charts::open_data_base_folder("family");
  // Takes no folder: it judges the data base opened just before, so the opening has to come first.
  const charts::DataBaseCheck data_check = charts::check_data_base();
  EXPECT_TRUE(charts::link_is_damaged(data_check, 3, charts::person_field::father));
  // "0 2" is reported as oddly written but still reads as 2, so a link can have a finding without
  // being damaged. "0x1" gives no number, and 40 is past person 3, so those two links are.
  EXPECT_FALSE(charts::link_is_damaged(data_check, 3, charts::person_field::mother));
  EXPECT_TRUE(charts::link_is_damaged(data_check, 3, charts::person_field::spouse));
  EXPECT_FALSE(charts::link_is_damaged(data_check, 1, charts::person_field::spouse));
  // Stops the test when the count is wrong, so that findings[0] below is there to be read.
  ASSERT_EQ(data_check.findings.size(), 3U);
  EXPECT_EQ(charts::finding_line(data_check.findings[0]),
            "family/KINROL.DB1 record 3, father number: \"0x1\" is not a person number and reads as none");
}

TEST_F(CheckTest, AReaderThatWentAwayEndsTheCheckQuietlyWithItsStatus) {
  write_options_file();
  Database db;
  family(db);
  // Gives the check a finding, so that there is output to write and the expected status is 1 and
  // not 0.
  PersonRef(&db, 3).father(3);
  db.write();
  // The real program, its standard output a pipe whose reader is gone, its messages in a file.
  int fds[2];
  // The read end is closed before the program starts, so the child inherits no reader and each
  // write to the pipe must fail.
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (dir.string() + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The strings are variables because argv needs pointers to characters that are not const.
  std::string program = KINROLL_BIN_DIR "/kinroll", command = "check";
  char* argv[] = {program.data(), command.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // False if a signal ended the program, as SIGPIPE does by default on a write to a pipe without a
  // reader. The program has to outlive that write and exit by itself.
  ASSERT_TRUE(WIFEXITED(status));
  // The status still tells of the finding, although nobody could read its line.
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(read_file(dir.string() + ".err"), "");
  fs::remove(dir.string() + ".err");
}

}  // namespace
}  // namespace kinroll_test
