// kinroll export-gedcom and import-gedcom as a script meets them: the data folder of an export
// left untouched, an existing data base replaced only with --force, a failed import leaving
// the folder as it was, and the options file written only where there is none.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/process.h"
#include "tests/support/harness.h"

namespace kinroll_test {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = read_file(entry.path().string());
  return files;
}

const std::string kTwoPersons =
    "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Anna /Lind/\n1 SEX F\n0 @I2@ INDI\n1 NAME Olof /Lind/\n0 TRLR\n";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class GedcomCommandsTest : public KinrollTest {};

TEST_F(GedcomCommandsTest, ExportLeavesTheDataFolderAsItWasAndSaysWhatItLeftOut) {
  fs::create_directory("data");
  Database db;
  db.person("Adam Lind").spouse(2);
  db.person("Eva Lind", Sex::female).spouse(1).raw(5, "x01");
  db.write("data");
  write_file("data/KINROL.OPT", read_file(std::string(KINROLL_SAMPLE_DIR) + "/KINROL.OPT"));
  fs::remove("data/KINROL.DB4");  // a missing note pad file is not created by the export
  const auto before = snapshot("data");
  const ProcessResult ran = kinroll({"export-gedcom", "--data", "data"});
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.err, "kinroll: KINROL.DB4 (data/KINROL.DB4): No such file or directory\n");
  EXPECT_EQ(snapshot("data"), before);

  write_file("data/KINROL.DB4", "");
  const auto complete = snapshot("data");
  const ProcessResult exported = kinroll({"export-gedcom", "--data", "data", "-o", "family.ged"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.err,
            "kinroll: warning: data/KINROL.DB1 record 2, father number: \"x01\" is not a person number and reads as none; "
            "left out of the export\nkinroll: wrote family.ged: 2 persons, 1 family\n");
  EXPECT_EQ(snapshot("data"), complete);
  EXPECT_TRUE(read_file("family.ged").starts_with("0 HEAD\n1 SOUR KINROLL\n"));

  const ProcessResult refused = kinroll({"export-gedcom", "--data", "data", "-o", "data/kinrol.db1"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "kinroll: data/kinrol.db1: refusing to write over the data base file KINROL.DB1 (data/KINROL.DB1)\n");
  EXPECT_EQ(snapshot("data"), complete);
}

TEST_F(GedcomCommandsTest, ImportReplacesADataBaseOnlyWithForceAndKeepsItsOptions) {
  write_file("tree.ged", kTwoPersons);
  const ProcessResult first = kinroll({"import-gedcom", "tree.ged", "--into", "family"});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "wrote family/KINROL.DB1: 2 persons, 0 marriages, 0 places, 0 note lines; 0 warnings\n");
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(read_file("family/KINROL.OPT"), read_file(std::string(KINROLL_SAMPLE_DIR) + "/KINROL.OPT"));

  write_file("family/KINROL.OPT", read_file("family/KINROL.OPT").replace(200, 2, "02"));
  const auto before = snapshot("family");
  const ProcessResult refused = kinroll({"import-gedcom", "tree.ged", "--into", "family"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "kinroll: family/KINROL.DB1: a data base is already there; --force replaces it\n");
  EXPECT_EQ(snapshot("family"), before);

  write_file("bad.ged", "1 HEAD\n0 @I1@ INDI\n1 NAME Anna\n0 TRLR\n");
  const ProcessResult failed = kinroll({"import-gedcom", "bad.ged", "--into", "family", "--force"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, "kinroll: bad.ged:1: the first line is level 1, not 0; nothing was written\n");
  EXPECT_EQ(snapshot("family"), before);

  write_file("tree.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME Karl /Lind/\n1 _UID 77\n");
  const ProcessResult forced = kinroll({"import-gedcom", "tree.ged", "--into", "family", "--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(forced.out, "wrote family/KINROL.DB1: 1 person, 0 marriages, 0 places, 0 note lines; 2 warnings\n");
  EXPECT_EQ(forced.err,
            "kinroll: tree.ged:4: warning: custom tag INDI _UID not kept\n"
            "kinroll: tree.ged:4: warning: the file has no TRLR line at its end; read to the end\n");
  const auto after = snapshot("family");
  EXPECT_EQ(after.at("KINROL.OPT"), before.at("KINROL.OPT"));
  EXPECT_EQ(after.at("KINROL.DB1").substr(56, 9), "Karl Lind");
  EXPECT_EQ(after.at("KINROL.DB1").size(), 86u);
  // Written through the editing core: its lock, change log and undo history beside the data
  // base, and the record identities.
  std::vector<std::string> names;
  for (const auto& [name, bytes] : after) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"KINROL.DB1", "KINROL.DB2", "KINROL.DB4", "KINROL.GID", "KINROL.LCK",
                                             "KINROL.LOG", "KINROL.OPT", "KINROL.UND"}));
  EXPECT_EQ(lines_of(after.at("KINROL.GID")).back(), "001\tI1\t6\t4");

  const ProcessResult missing = kinroll({"import-gedcom", "nothing.ged", "--into", "elsewhere"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "kinroll: nothing.ged: cannot be opened: No such file or directory\n");
  EXPECT_FALSE(fs::exists("elsewhere"));
}

TEST_F(GedcomCommandsTest, ImportReadsAPipeAsAFileAndRefusesAFolder) {
  write_file("tree.ged", kTwoPersons);
  const ProcessResult piped =
      run_process("/bin/sh", {"-c", "cat tree.ged | '" + built_program("kinroll") + "' import-gedcom /dev/stdin --into family"});
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, "wrote family/KINROL.DB1: 2 persons, 0 marriages, 0 places, 0 note lines; 0 warnings\n");
  EXPECT_EQ(piped.err, "");

  fs::create_directory("folder.ged");
  const ProcessResult folder = kinroll({"import-gedcom", "folder.ged", "--into", "elsewhere"});
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.err, "kinroll: folder.ged: Is a directory\n");
  EXPECT_FALSE(fs::exists("elsewhere"));
}

// The import keeps each record's xref and surname: PERSON may be the xref, and the export
// writes the same xrefs with the surname between the slashes where the file had it.
TEST_F(GedcomCommandsTest, TheImportsXrefsNamePersonsAndComeBackInTheExport) {
  write_file("tree.ged",
             "0 HEAD\n0 @I0536@ INDI\n1 NAME Lewis Anderson /Garner/ von\n1 SEX M\n1 FAMS @F7@\n"
             "0 @P2@ INDI\n1 NAME Ada /Lind/\n1 SEX F\n1 FAMS @F7@\n0 @K9@ INDI\n1 NAME Nils /Garner/\n1 FAMC @F7@\n"
             "0 @F7@ FAM\n1 HUSB @I0536@\n1 WIFE @P2@\n1 CHIL @K9@\n0 TRLR\n");
  ASSERT_EQ(kinroll({"import-gedcom", "tree.ged", "--into", "family"}).status, 0);
  const ProcessResult persons = kinroll({"persons", "@I0536@", "--data", "family"});
  EXPECT_EQ(persons.status, 0) << persons.err;
  EXPECT_EQ(lines_of(persons.out), (std::vector<std::string>{
                                       "No. S Name                       Born      Died      Fa. Mo. Sp.",
                                       "  1 M Lewis Anderson Garner von                        0   0   2",
                                   }));
  const ProcessResult chart = kinroll({"chart", "descendants", "@I0536@", "--data", "family"});
  EXPECT_EQ(chart.status, 0) << chart.err;
  EXPECT_NE(chart.out.find("Nils Garner"), std::string::npos) << chart.out;
  EXPECT_EQ(kinroll({"persons", "@I0537@", "--data", "family"}).status, 1);
  const ProcessResult exported = kinroll({"export-gedcom", "--data", "family"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  std::vector<std::string> records;
  std::string record;
  for (const auto& line : lines_of(exported.out)) {
    if (line.starts_with("0 ")) record = line;
    if (record.ends_with(" INDI") && (line.starts_with("0 ") || line.starts_with("1 NAME"))) records.push_back(line);
  }
  EXPECT_EQ(records, (std::vector<std::string>{"0 @I0536@ INDI", "1 NAME Lewis Anderson /Garner/ von", "0 @P2@ INDI",
                                               "1 NAME Ada /Lind/", "0 @K9@ INDI", "1 NAME Nils /Garner/"}));
}

// What cannot be a GEDCOM file is refused at its first piece, and nothing is read past the
// read limit: a device that never ends, a sparse file of NUL bytes, a file larger than the limit.
TEST_F(GedcomCommandsTest, ImportRefusesEarlyWhatCannotBeGedcomAndReadsNoMoreThanItsLimit) {
  write_file("letter.ged", "Dear cousin,\nhere is our family.\n");
  write_file("sparse.ged", "");
  fs::resize_file("sparse.ged", 3ull << 30);
  write_file("headed.ged", "0 HEAD\n1 CHAR UTF-8\n");
  fs::resize_file("headed.ged", 64ull << 20);
  write_file("tree.ged", kTwoPersons);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Case> cases{
      {{"/dev/zero"}, "kinroll: /dev/zero: this is not a GEDCOM file: it holds a run of NUL bytes; nothing was written\n"},
      {{"letter.ged"},
       "kinroll: letter.ged: this is not a GEDCOM file: it does not begin with a level number (\"0 HEAD\"); nothing was "
       "written\n"},
      {{"sparse.ged"},
       "kinroll: sparse.ged: the file is larger than the read limit of 1 GiB; --max-size raises it; nothing was written\n"},
      {{"headed.ged"}, "kinroll: headed.ged: this is not a GEDCOM file: it holds a run of NUL bytes; nothing was written\n"},
      {{"tree.ged", "--max-size", "50"},
       "kinroll: tree.ged: the file is larger than the read limit of 50 bytes; --max-size raises it; nothing was written\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"import-gedcom"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--into", "family"});
    const ProcessResult run = kinroll(args);
    EXPECT_EQ(run.status, 1) << c.args[0];
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists("family")) << c.args[0];
  }
}

// ICU is the Unicode module's alone: the tool and the full-screen programs start without it.
TEST_F(GedcomCommandsTest, OnlyTheUnicodeModuleLinksIcu) {
  for (const std::string program : {"kinroll", "charts", "kinrol-m", "kinrol-r", "kinroll-unicode.so"}) {
    const ProcessResult ldd = run_process("/usr/bin/ldd", {built_program(program)});
    ASSERT_EQ(ldd.status, 0) << program << ": " << ldd.err;
    EXPECT_EQ(ldd.out.find("libicu") != std::string::npos, program == "kinroll-unicode.so") << program << ":\n" << ldd.out;
  }
}

// A kinroll without its Unicode module imports what code page 437 holds as it is; a file whose
// letters need ICU (ANSEL's diacritics to compose, another script to transliterate) is refused
// with the module named, and nothing is written. Installed as `make install` lays it out, the
// tool finds the module in ../lib/kinroll.
TEST_F(GedcomCommandsTest, AnImportLoadsTheUnicodeModuleOnlyWhenALetterNeedsIt) {
  fs::create_directories("bin");
  fs::copy_file(built_program("kinroll"), "bin/kinroll");
  const std::string kinroll_bin = (fs::current_path() / "bin/kinroll").string();
  write_file("ascii.ged", kTwoPersons);
  write_file("ansel.ged", "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Ren\xE2" "ee /\xA5lund/\n1 SEX F\n0 TRLR\n");
  std::string utf16 = "\xFF\xFE";
  for (const char16_t u : std::u16string(u"0 HEAD\r\n1 CHAR UNICODE\r\n0 @I1@ INDI\r\n1 NAME Иван /Петров/\r\n1 SEX M\r\n0 TRLR\r\n"))
    utf16 += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
  write_file("cyrillic.ged", utf16);

  const ProcessResult ascii = run_process(kinroll_bin, {"import-gedcom", "ascii.ged", "--into", "ascii"});
  EXPECT_EQ(ascii.status, 0) << ascii.err;
  EXPECT_EQ(ascii.err, "");
  const std::string module = (fs::canonical(".") / "lib/kinroll/kinroll-unicode.so").string();
  for (const std::string file : {"ansel", "cyrillic"}) {
    const ProcessResult refused = run_process(kinroll_bin, {"import-gedcom", file + ".ged", "--into", file});
    EXPECT_EQ(refused.status, 1) << file;
    EXPECT_EQ(refused.err, "kinroll: cannot load the Unicode module (" + module +
                               "): cannot open shared object file: No such file or directory\n");
    EXPECT_FALSE(fs::exists(file + "/KINROL.DB1")) << file;
  }

  fs::create_directories("lib/kinroll");
  fs::copy_file(built_program("kinroll-unicode.so"), module);
  for (const auto& [file, person] : std::vector<std::pair<std::string, std::string>>{
           {"ansel", "  1 F Renée Ælund                                      0   0   0"},
           {"cyrillic", "  1 M Ivan Petrov                                      0   0   0"}}) {
    const ProcessResult imported = run_process(kinroll_bin, {"import-gedcom", file + ".ged", "--into", file});
    EXPECT_EQ(imported.status, 0) << file << ": " << imported.err;
    const ProcessResult persons = run_process(kinroll_bin, {"persons", "--data", file});
    EXPECT_EQ(lines_of(persons.out),
              (std::vector<std::string>{"No. S Name                       Born      Died      Fa. Mo. Sp.", person}));
  }
}

// A tree as genealogy programs write one, `families` couples of three children each, the
// second child the husband of the next family: letters beyond ASCII, a note record for every
// tenth person at the end of the file (and one pointer to none), parts the data base has no
// place for.
std::string long_tree(int families) {
  std::string people = "0 HEAD\n1 SOUR TEST\n1 CHAR UTF-8\n";
  std::string rest;
  int count = 0;
  int husband = 0;
  auto person = [&](char sex, int famc, int fams) {
    const int n = ++count;
    people += "0 @I" + std::to_string(n) + "@ INDI\n1 NAME " + (sex == 'M' ? "Göran" : "Åsa") + " /Nyström" +
              std::to_string(n % 7) + "/\n1 SEX " + sex + "\n1 BIRT\n2 DATE " + std::to_string(1 + n % 28) + " MAY " +
              std::to_string(1700 + n % 250) + "\n2 PLAC Västerås, Västmanland, Sverige\n1 _UID " + std::to_string(n) + "\n";
    if (n % 10 == 0) people += "1 NOTE @N" + std::to_string(n) + "@\n";
    if (n == 3) people += "1 NOTE @N0@\n";
    if (famc > 0) people += "1 FAMC @F" + std::to_string(famc) + "@\n";
    if (fams > 0) people += "1 FAMS @F" + std::to_string(fams) + "@\n";
    if (n % 10 == 0) rest += "0 @N" + std::to_string(n) + "@ NOTE Went to sea in " + std::to_string(1720 + n % 250) + ".\n1 CONT Came back.\n";
    return n;
  };
  std::string family_records;
  for (int f = 1; f <= families; ++f) {
    if (husband == 0) husband = person('M', 0, f);
    const int wife = person('F', 0, f);
    family_records += "0 @F" + std::to_string(f) + "@ FAM\n1 HUSB @I" + std::to_string(husband) + "@\n1 WIFE @I" +
                      std::to_string(wife) + "@\n1 MARR\n2 DATE " + std::to_string(1720 + f % 250) + "\n";
    for (int c = 0; c < 3; ++c) {
      const int child = person(c == 2 ? 'F' : 'M', f, c == 1 && f < families ? f + 1 : 0);
      family_records += "1 CHIL @I" + std::to_string(child) + "@\n";
      if (c == 1) husband = child;
    }
  }
  return people + family_records + rest + "0 TRLR\n";
}

// UTF-16LE with its byte order mark of UTF-8 text of one- and two-byte characters.
std::string utf16_of(const std::string& utf8) {
  std::string out = "\xFF\xFE";
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    auto c = static_cast<unsigned char>(utf8[i]);
    unsigned u = c;
    if (c >= 0xC0) u = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
  return out;
}

std::map<std::string, std::string> data_base_files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const char* name : {"KINROL.DB1", "KINROL.DB2", "KINROL.DB4", "KINROL.GID"}) files[name] = read_file((folder / name).string());
  return files;
}

// A file of many megabytes is read where it lies and let go as it is read; its kept records
// are read again from it, the note records at its end among them. It must give what the same
// bytes give read whole through a pipe, and in UTF-16 what they give in UTF-8.
TEST_F(GedcomCommandsTest, ALargeFileReadWhereItLiesImportsAsItsBytesThroughAPipe) {
  const std::string tree = long_tree(14000);
  ASSERT_GT(tree.size(), 9u << 20);
  write_file("tree.ged", tree);
  write_file("tree16.ged", utf16_of(tree));
  const ProcessResult mapped = kinroll({"import-gedcom", "tree.ged", "--into", "mapped"});
  ASSERT_EQ(mapped.status, 0) << mapped.err;
  const ProcessResult piped = run_process(
      "/bin/sh", {"-c", "cat tree.ged | '" + built_program("kinroll") + "' import-gedcom /dev/stdin --into piped"});
  ASSERT_EQ(piped.status, 0) << piped.err;
  const ProcessResult wide = kinroll({"import-gedcom", "tree16.ged", "--into", "wide"});
  ASSERT_EQ(wide.status, 0) << wide.err;

  const std::string summary = "999 persons, 250 marriages, 1 place, 1198 note lines; 55002 persons left out (the 999 persons "
                              "nearest @I1@ of its family of 56001 are kept); 3 warnings\n";
  EXPECT_EQ(mapped.out, "wrote mapped/KINROL.DB1: " + summary);
  EXPECT_EQ(piped.out, "wrote piped/KINROL.DB1: " + summary);
  EXPECT_EQ(wide.out, "wrote wide/KINROL.DB1: " + summary);
  const std::string said =
      ":9: warning: the birth place of @I1@ (Göran Nyström1) is cut to 20 characters: \"Västerås, Västmanland, Sverige\"\n"
      "kinroll: FILE:10: warning: custom tag INDI _UID not kept (56001 times, the first here)\n"
      "kinroll: FILE:27: warning: NOTE @N0@ names no NOTE record; the link is left out\n";
  auto named = [&said](const std::string& file) {
    std::string text = "kinroll: " + file + said;
    for (std::size_t at = 0; (at = text.find("FILE", at)) != std::string::npos;) text.replace(at, 4, file);
    return text;
  };
  EXPECT_EQ(mapped.err, named("tree.ged"));
  EXPECT_EQ(piped.err, named("/dev/stdin"));
  EXPECT_EQ(wide.err, named("tree16.ged"));
  const auto files = data_base_files("mapped");
  EXPECT_EQ(data_base_files("piped"), files);
  EXPECT_EQ(data_base_files("wide"), files);
  // Person 10's note pad is the text of the note record near the end of the file.
  EXPECT_NE(files.at("KINROL.DB4").find("Went to sea in 1730.  "), std::string::npos);
}

// A file another program cuts short while it is imported leaves pages that cannot be read:
// the import says so and writes nothing, instead of dying of the signal.
TEST_F(GedcomCommandsTest, AFileCutShortWhileItIsImportedIsSaidAndNothingIsWritten) {
  write_file("tree.ged", long_tree(60000));
  const pid_t child = start_process(built_program("kinroll"), {"import-gedcom", "tree.ged", "--into", "family"}, [] {
    const int err = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
  });
  // Cut once the file is mapped, with the import stopped, so that it meets the cut.
  const std::string maps = "/proc/" + std::to_string(child) + "/maps";
  bool seen = false;
  for (int tries = 0; tries < 20000 && !seen; ++tries) {
    std::ifstream in(maps);
    for (std::string line; std::getline(in, line);) seen = seen || line.ends_with("/tree.ged");
    if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  ASSERT_TRUE(seen);
  ::kill(child, SIGSTOP);
  fs::resize_file("tree.ged", 4096);  // a whole page: no NUL bytes after the cut
  ::kill(child, SIGCONT);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(read_file("err.txt"), "kinroll: tree.ged: the file was cut short while it was read; nothing was written\n");
  EXPECT_FALSE(fs::exists("family"));
}

}  // namespace
}  // namespace kinroll_test
