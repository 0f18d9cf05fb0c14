// The kinroll tool as a script meets it: PERSON resolution, encodings, the person list, strip
// printing against the program's PRINT, usage errors, and an output that cannot be written.
#include <filesystem>
#include <string>
#include <vector>

#include "charts/shell/settings.h"
#include "tests/cli/menu_run.h"
#include "tests/cli/process.h"

namespace kinroll_test {
namespace {

namespace fs = std::filesystem;

// Each test runs a kinroll command in the current directory and checks the three things a script
// sees: the exit status, standard output and standard error. The fixture copies the sample data
// base there first, so commands without --data work on it and the expected numbers and messages
// are those of its 72 persons. Status 0 is success, 1 a request that could not be met, and 2
// arguments or settings that are wrong or ambiguous. Strip printing has a fixture of its own,
// since its reference is the output of the charts program run through its menus.
class KinrollCommandTest : public KinrollTest {
 protected:
  // The base set-up has to come first, because copy_data_base writes bare file names into whatever
  // directory is current.
  void SetUp() override {
    KinrollTest::SetUp();
    copy_data_base(KINROLL_SAMPLE_DIR);
  }
};

// A number beyond the data base and a text that fits nobody both end with status 1, but a text
// that fits several individuals is status 2, and the error then lists the candidates by record
// number so that the user can choose one. A leading zero does no harm: "068" is person 68.
TEST_F(KinrollCommandTest, PersonIsANumberOrNameTextThatFitsOneIndividual) {
  struct Case {
    std::string person;
    int status;
    std::string same_chart_as;  // the person number whose chart it must be, for status 0
    std::string err;
  };
  const std::vector<Case> cases{
      {"68", 0, "68", ""},
      {"068", 0, "68", ""},
      {"Ingrid", 0, "68", ""},
      // Jonas's three records are one individual: his first record is taken.
      {"Jonas", 0, "15", ""},
      {"Béranger", 2, "",
       "kinroll: PERSON 'Béranger' fits 4 persons; give the number of one:\n"
       "   47  François Béranger (1848-1911)\n"
       "   60  Émile Béranger (1877-1950)\n"
       "   65  Louise Béranger (1912-    )\n"
       "   66  René Béranger (1915-1944)\n"},
      // Without regard to capitals and accents where no name holds the text as typed ...
      {"ingrid sjoberg", 0, "68", ""},
      {"EMILE", 0, "60", ""},
      {"kerstin aberg", 0, "26", ""},
      // ... but names holding it as stored win: "Lund" is Greta Lund alone, "lund" the Berglunds.
      {"Lund", 0, "9", ""},
      {"lund", 2, "",
       "kinroll: PERSON 'lund' fits 3 persons; give the number of one:\n"
       "   44  Anna Berglund (    -1923)\n"
       "   57  Johan Berglund (1876-1908)\n"
       "   62  Rut Berglund (1903-    )\n"},
      {"sjöbergh", 1, "", "kinroll: PERSON 'sjöbergh': fits nobody in the data base\n"},
      {"73", 1, "", "kinroll: PERSON 73: no such person (the data base holds persons 1 to 72)\n"},
      {"0", 1, "", "kinroll: PERSON 0: no such person (the data base holds persons 1 to 72)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.person);
    const ProcessResult run = kinroll({"chart", "family", c.person});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    if (c.status != 0) {
      // A refused PERSON must leave standard output empty, or a script that redirects it would
      // keep a piece of a chart.
      EXPECT_EQ(run.out, "");
      continue;
    }
    // The expected chart is made by number instead of being written out here, so the case tests
    // only which person was found and not the layout of the chart.
    const ProcessResult by_number = kinroll({"chart", "family", c.same_chart_as});
    EXPECT_EQ(run.out, by_number.out);
    // Two empty outputs would also be equal; asking for more than five lines makes sure that a
    // real chart was compared.
    EXPECT_GT(output_lines(run.out).size(), 5u);
  }
  // The 2nd individual of a relations chart is found the same way.
  EXPECT_EQ(kinroll({"chart", "relations", "Ingrid", "--second", "Gustav"}).out,
            kinroll({"chart", "relations", "68", "--second", "40"}).out);
}

// The encoding changes only the bytes written, not the fields or their order. For example ö is the
// one byte 0x94 in code page 437 and two bytes in UTF-8, and each of the three line characters is
// one byte against three.
TEST_F(KinrollCommandTest, Utf8GivesEachCodePage437CharacterItsGlyphAndCp437TheBytes) {
  write_options_file();
  Database db;
  // 0x94 is ö; 0xC9 0xCD 0xBB are the double-line corner, rule and corner.
  db.person("G\x94ran \xC9\xCD\xBB").spouse(2);
  // A date field is code page 437 text too: 0x9A is Ü.
  db.person("Anna Lind", Sex::female).spouse(1).born("12\x9A" "AR1702");
  // The commands read the files on disk, so both records must be complete and written before the
  // first run.
  db.write();

  // The text "ran" is plain ASCII and occurs in Göran but not in Anna Lind, so one record comes
  // back whatever the encoding.
  const ProcessResult utf8 = kinroll({"persons", "--format", "tsv", "ran"});
  EXPECT_EQ(utf8.out, "number\tsex\tname\tborn\tdied\tfather\tmother\tspouse\n1\tM\tGöran ╔═╗\t\t\t0\t0\t2\n");
  const ProcessResult cp437 = kinroll({"persons", "--format", "tsv", "--encoding", "cp437", "ran"});
  EXPECT_EQ(cp437.out, "number\tsex\tname\tborn\tdied\tfather\tmother\tspouse\n1\tM\tG\x94ran \xC9\xCD\xBB\t\t\t0\t0\t2\n");
  const ProcessResult dates = kinroll({"persons", "--format", "tsv", "Anna"});
  EXPECT_EQ(dates.out, "number\tsex\tname\tborn\tdied\tfather\tmother\tspouse\n2\tF\tAnna Lind\t12ÜAR1702\t\t0\t0\t1\n");
  const ProcessResult dates_cp437 = kinroll({"persons", "--format", "tsv", "--encoding", "cp437", "Anna"});
  // The literal is split after \x9A because a hex escape takes in every hex digit that follows:
  // joined up, the A of AR1702 would become part of the escape.
  EXPECT_EQ(dates_cp437.out, "number\tsex\tname\tborn\tdied\tfather\tmother\tspouse\n2\tF\tAnna Lind\t12\x9A" "AR1702\t\t0\t0\t1\n");
  // JSON and tsv show a missing value differently. The empty died field and the parent numbers 0
  // of the tsv line are null here, while the spouse stays the number 1.
  const ProcessResult json = kinroll({"persons", "--format", "json", "Anna"});
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.out,
            "[\n  {\n    \"number\": 2,\n    \"sex\": \"F\",\n    \"name\": \"Anna Lind\",\n"
            "    \"born\": \"12ÜAR1702\",\n    \"died\": null,\n    \"father\": null,\n"
            "    \"mother\": null,\n    \"spouse\": 1\n  }\n]\n");

  // A chart's title block, and a name given in UTF-8 found in the data base's code page.
  const std::vector<std::string> chart = output_lines(kinroll({"chart", "family", "Göran ╔"}).out);
  // An ASSERT and not an EXPECT, because the next line reads chart[1] and would run past the end
  // of a failed, empty output.
  ASSERT_GT(chart.size(), 2u);
  EXPECT_EQ(chart[1], "                        FAMILY GROUP SHEET for Göran ╔═╗");
  const std::vector<std::string> bytes = output_lines(kinroll({"chart", "family", "1", "--encoding", "cp437"}).out);
  ASSERT_GT(bytes.size(), 2u);
  // The indent is the same 24 blanks as in the UTF-8 chart, although this name takes 9 bytes here
  // and 16 there: the layout must go by characters and not by encoded bytes.
  EXPECT_EQ(bytes[1], "                        FAMILY GROUP SHEET for G\x94ran \xC9\xCD\xBB");
}

// Unlike PERSON, which takes several records of one individual as one, this command shows them
// all: Hulda Sjöberg appears as 53 and as 54, alike but for the spouse.
TEST_F(KinrollCommandTest, PersonsListsEveryRecordWhoseNameHoldsTheText) {
  EXPECT_EQ(output_lines(kinroll({"persons", "Hulda"}).out),
            (std::vector<std::string>{
                "No. S Name                       Born      Died      Fa. Mo. Sp.",
                " 53 F Hulda Sjöberg              26JUL1881 03AUG1960  40  42  57",
                " 54 F Hulda Sjöberg              26JUL1881 03AUG1960  40  42  58",
            }));
  EXPECT_EQ(kinroll({"persons", "--format", "json", "Carmen"}).out,
            "[\n  {\n    \"number\": 72,\n    \"sex\": \"F\",\n    \"name\": \"Carmen Núñez\",\n"
            "    \"born\": \"25DEC1943\",\n    \"died\": null,\n    \"father\": null,\n"
            "    \"mother\": null,\n    \"spouse\": 69\n  }\n]\n");
  const std::vector<std::string> all = output_lines(kinroll({"persons", "--format", "tsv"}).out);
  // One heading line and 72 persons make 73 lines, so all[n] is the line of person n and all[72]
  // is the last record.
  ASSERT_EQ(all.size(), 73u);
  EXPECT_EQ(all[72], "72\tF\tCarmen Núñez\t25DEC1943\t\t0\t0\t69");
  // The same forgiving match as PERSON, and a text that fits nobody is a failure, as for a chart.
  EXPECT_EQ(output_lines(kinroll({"persons", "HULDA SJOBERG"}).out), output_lines(kinroll({"persons", "Hulda"}).out));
  const ProcessResult nobody = kinroll({"persons", "Nobody"});
  EXPECT_EQ(nobody.status, 1);
  EXPECT_EQ(nobody.out, "");
  EXPECT_EQ(nobody.err, "kinroll: TEXT 'Nobody': fits nobody in the data base\n");
}

// There is no set-up of its own here, so the test copies the sample data base itself.
class PrintCommandTest : public MenuRunTest {};

// One report file is printed three ways for each width: by the charts program through its menus,
// by kinroll to standard output, and by kinroll to the printer file. The first is the reference,
// and the other two must equal it byte for byte.
TEST_F(PrintCommandTest, StripPrintingIsThePrintersBytesOfThePrograms_PRINT) {
  copy_data_base(KINROLL_SAMPLE_DIR);
  // A Diskette-File of a 132-column, an 80-column and a 225-column chart.
  std::string report;
  for (const std::vector<std::string>& chart : {std::vector<std::string>{"pedigree", "52", "-g", "6", "--dates"},
                                                std::vector<std::string>{"family", "63"},
                                                std::vector<std::string>{"pedigree", "68", "-g", "8"}}) {
    // The report has to hold code page 437 bytes, as the program's own Diskette-File does, so the
    // charts are not taken in the default UTF-8.
    std::vector<std::string> args{"chart", "--encoding", "cp437"};
    args.insert(args.end(), chart.begin(), chart.end());
    // output_lines gives the lines without their ends, so each gets the carriage return and line
    // feed of a Diskette-File put back.
    for (const std::string& line : output_lines(kinroll(args).out)) report += line + "\r\n";
  }
  write_file("KINROL.RPT", report);

  struct Case {
    std::string typed;  // over the prompt's "80"
    std::string width;
  };
  // What is typed overwrites the field from the left. "5 " turns "80" into a 5 and a blank, which
  // is width 5; without the blank the 0 would stay and the width would be 50. 240 is the widest
  // that print accepts.
  for (const Case& c : std::vector<Case>{{"80", "80"}, {"60", "60"}, {"132", "132"}, {"240", "240"}, {"5 ", "5"}}) {
    SCOPED_TRACE("width " + c.width);
    // Each width starts the program afresh, so that no setting or screen state of the last pass
    // can change what the same keys do.
    console::install_backend(&backend);
    charts::reset_charts_state();
    keys("o", "d", "p", c.typed, Enter);
    ASSERT_TRUE(start_charts());
    console::shutdown_devices();
    const std::string printed = read_file("LPT1.PRN");
    // Removed before kinroll runs, so that the check below for an absent LPT1.PRN speaks of the -o
    // - run alone.
    fs::remove("LPT1.PRN");
    // Guards the comparisons that follow: if the program had printed little or nothing, equal
    // outputs would prove nothing.
    ASSERT_GT(printed.size(), report.size() / 2);

    const ProcessResult to_output = kinroll({"print", "KINROL.RPT", "-w", c.width, "-o", "-"});
    EXPECT_EQ(to_output.status, 0);
    EXPECT_EQ(to_output.err, "");
    // Compared inside EXPECT_TRUE so that a failure prints one short message; EXPECT_EQ would put
    // the whole printout with its control bytes into the log.
    EXPECT_TRUE(to_output.out == printed) << "standard output differs from the printer's bytes";
    EXPECT_FALSE(fs::exists("LPT1.PRN"));

    const ProcessResult to_printer = kinroll({"print", "KINROL.RPT", "-w", c.width});
    EXPECT_EQ(to_printer.status, 0);
    EXPECT_EQ(to_printer.out, "");
    EXPECT_TRUE(read_file("LPT1.PRN") == printed) << "the printer's bytes differ";
    // The next width must again begin without a printer file.
    fs::remove("LPT1.PRN");
  }
  EXPECT_TRUE(read_file("KINROL.RPT") == report) << "the Diskette-File was changed";
}

// A word close to a known one gets a "did you mean" hint, and any other unknown word is sent to
// the help of the command it was given to. Options are not completed from their beginnings:
// --generation is refused with a hint although only --generations starts that way.
TEST_F(KinrollCommandTest, WrongUsageIsOneLineNamingTheArgumentAndStatus2) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Limits are tried just outside their range: 0 and 100 for generations from 1 to 99, 241 for
  // widths up to 240. The data base copy brings no KINROL.RPT, so the print cases also show that
  // the arguments are judged before the file is looked for; a missing file would be status 1.
  const std::vector<Case> cases{
      {{}, "kinroll: a command is required; see 'kinroll --help'\n"},
      {{"chrat"}, "kinroll: 'chrat' is not a kinroll command; did you mean chart?\n"},
      {{"persns", "Lind"}, "kinroll: 'persns' is not a kinroll command; did you mean persons?\n"},
      {{"tree"}, "kinroll: 'tree' is not a kinroll command; see 'kinroll --help'\n"},
      {{"--verison"}, "kinroll: unknown option --verison; did you mean --version?\n"},
      {{"chart", "pedigree", "68", "--dtaes"}, "kinroll: unknown option --dtaes; did you mean --dates?\n"},
      {{"chart", "pedigree", "68", "--generation", "5"}, "kinroll: unknown option --generation 5; did you mean --generations?\n"},
      {{"persons", "--fromat", "tsv"}, "kinroll: unknown option --fromat; did you mean --format?\n"},
      {{"help", "chrat"}, "kinroll: help: 'chrat' is not a kinroll command; did you mean chart?\n"},
      {{"--colour"}, "kinroll: unknown option --colour; see 'kinroll --help'\n"},
      {{"chart", "pedigree", "68", "--colour"}, "kinroll: unknown option --colour; see 'kinroll chart --help'\n"},
      {{"chart", "pedigree", "68", "69"}, "kinroll: unexpected argument 69; see 'kinroll chart --help'\n"},
      {{"chart", "pedigree"}, "kinroll: chart: PERSON is required\n"},
      {{"chart", "tree", "68"},
       "kinroll: chart: KIND: tree not in {pedigree,ancestors,descendants,family,relations,scan}\n"},
      {{"chart", "pedigre", "68"},
       "kinroll: chart: KIND: pedigre not in {pedigree,ancestors,descendants,family,relations,scan}; did you mean pedigree?\n"},
      {{"chart", "pedigree", "68", "-g", "0"}, "kinroll: --generations 0: must be a whole number from 1 to 99\n"},
      {{"chart", "pedigree", "68", "-g", "4x"}, "kinroll: --generations 4x: must be a whole number from 1 to 99\n"},
      {{"chart", "pedigree", "68", "-g", "100"}, "kinroll: --generations 100: must be a whole number from 1 to 99\n"},
      {{"chart", "relations", "68"}, "kinroll: relations: --second PERSON names the 2nd individual\n"},
      {{"chart", "pedigree", "68", "--second", "40"}, "kinroll: --second: only a relations chart has a 2nd individual\n"},
      {{"chart", "pedigree", "68", "--encoding", "latin1"}, "kinroll: chart: --encoding: latin1 not in {utf-8,cp437}\n"},
      {{"chart", "pedigree", "Łukasz"}, "kinroll: PERSON 'Łukasz': holds a character the data base cannot hold\n"},
      {{"persons", "--format", "csv"}, "kinroll: persons: --format: csv not in {text,tsv,json}; did you mean tsv?\n"},
      {{"print", "KINROL.RPT"}, "kinroll: print: --width is required\n"},
      {{"print", "KINROL.RPT", "-w", "241"}, "kinroll: print: --width: Value 241 not in range 1 to 240\n"},
      {{"print", "KINROL.RPT", "-w", "80", "-o", "out.prn"},
       "kinroll: -o out.prn: only - (standard output) is taken; without -o the strips go to the printer\n"},
  };
  for (const Case& c : cases) {
    std::string command = "kinroll";
    // The trace shows the command as typed, which tells the many cases apart when one fails.
    for (const std::string& arg : c.args) command += " " + arg;
    SCOPED_TRACE(command);
    const ProcessResult run = kinroll(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(KinrollCommandTest, AKinrollTodayThatIsNoDayIsRefusedBeforeAnyChartOrExport) {
  ::setenv("KINROLL_TODAY", "13-45-2020", 1);
  // The element type is written out because a loop over a bare nested brace list has no type to
  // deduce.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"chart", "pedigree", "68"},
                                               std::vector<std::string>{"export-gedcom"}}) {
    SCOPED_TRACE(args[0]);
    const ProcessResult run = kinroll(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "kinroll: KINROLL_TODAY is \"13-45-2020\": expected a real date as MM-DD-YYYY, for example 02-25-1986\n");
    EXPECT_EQ(run.out, "");
  }
  ::setenv("KINROLL_TODAY", "02-25-1986", 1);
}

// The message names the folder when --data gave one and says "here" when the current directory was
// searched. Looking for a data base must not create any file in either case.
TEST_F(KinrollCommandTest, AFolderWithoutADataBaseIsOneLineAndStatus1AndStaysEmpty) {
  fs::create_directory("empty");
  const ProcessResult run = kinroll({"persons", "--data", "empty"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "kinroll: no Kinroll data base in empty (KINROL.OPT not found); give --data DIR\n");
  EXPECT_TRUE(fs::is_empty("empty"));
  // From here relative names start inside the empty folder, which is why the site output is given
  // as ../site and why the test has to step back out before it looks at "empty" again.
  fs::current_path("empty");
  for (const std::vector<std::string>& args : {std::vector<std::string>{"chart", "pedigree", "1"},
                                               std::vector<std::string>{"check"}, std::vector<std::string>{"export-gedcom"},
                                               std::vector<std::string>{"site", "-o", "../site"}}) {
    SCOPED_TRACE(args[0]);
    const ProcessResult here = kinroll(args);
    EXPECT_EQ(here.status, 1);
    EXPECT_EQ(here.err, "kinroll: no Kinroll data base here (KINROL.OPT not found); give --data DIR\n");
    EXPECT_EQ(here.out, "");
  }
  fs::current_path("..");
  EXPECT_TRUE(fs::is_empty("empty"));
  // Back among the sample files, a report that does not exist is an ordinary failure with the
  // system's own reason, and opening it must not create it.
  const ProcessResult missing = kinroll({"print", "NOFILE.RPT", "-w", "80"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "kinroll: NOFILE.RPT: No such file or directory\n");
  EXPECT_FALSE(fs::exists("NOFILE.RPT"));
}

// These arguments are well formed and the failure comes only while the request is carried out,
// hence status 1 and not 2. The printer's path lies in a folder that does not exist, so opening it
// fails with the system's "No such file or directory".
TEST_F(KinrollCommandTest, WhatTheProgramWouldSayOnRow25IsOneLineAndStatus1) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
    bool chart_written;  // the Diskette-File's lines all came out before the failure
  };
  ::setenv("KINROLL_PRINTER", "no-such-folder/printer", 1);
  const std::vector<Case> cases{
      {{"chart", "family", "63", "--printer"}, "kinroll: Printer (no-such-folder/printer): No such file or directory\n", true},
      {{"chart", "relations", "68", "--second", "68"}, "kinroll: Same Individual for 1st and 2nd SELECT\n", false},
      // Written to a file or through -o -, the chart says the same.
      {{"chart", "family", "63", "--printer", "-o", "-"}, "kinroll: Printer (no-such-folder/printer): No such file or directory\n", false},
      {{"chart", "relations", "68", "--second", "68", "-o", "relations.txt"}, "kinroll: Same Individual for 1st and 2nd SELECT\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const ProcessResult run = kinroll(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    if (c.chart_written) {
      // Made without --printer, so the bad printer path does not matter to it, and it gives the
      // full chart that must have come out before the printer failed.
      EXPECT_EQ(run.out, kinroll({"chart", "family", "63"}).out);
    }
  }
  ::unsetenv("KINROLL_PRINTER");
}

// A reader that stops early, as head does in a pipe, is no error: status 0 and no message. A
// closed descriptor or a full device loses output the user wanted, so those give status 1 and the
// system's reason.
TEST_F(KinrollCommandTest, AnOutputThatCannotBeWrittenEndsQuietlyOrWithOneLine) {
  struct Case {
    StandardOutput output;
    int status;
    std::string err;
  };
  const std::vector<Case> cases{
      {StandardOutput::reader_gone, 0, ""},
      {StandardOutput::closed, 1, "kinroll: standard output: Bad file descriptor\n"},
      {StandardOutput::full_device, 1, "kinroll: standard output: No space left on device\n"},
  };
  for (const Case& c : cases) {
    // The first case has no error text, so it needs a name of its own in the trace.
    SCOPED_TRACE(c.err.empty() ? "reader gone" : c.err);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"chart", "descendants", "1", "-g", "99"},
                                                 std::vector<std::string>{"persons", "--format", "json"}}) {
      SCOPED_TRACE(args[0]);
      const ProcessResult run = kinroll(args, c.output);
      EXPECT_EQ(run.status, c.status);
      EXPECT_EQ(run.err, c.err);
    }
  }
  // Strip printing is tried as well. KINROL.OPT serves as the file to print because the set-up is
  // sure to have copied it.
  const ProcessResult strips = kinroll({"print", "KINROL.OPT", "-w", "80", "-o", "-"}, StandardOutput::reader_gone);
  EXPECT_EQ(strips.status, 0);
  EXPECT_EQ(strips.err, "");
}

TEST_F(KinrollCommandTest, EveryProgramAnswersHelpAndVersionAndRefusesOtherWordsBeforeStarting) {
  for (const std::string program : {"kinroll", "charts", "demo"}) {
    SCOPED_TRACE(program);
    const ProcessResult version = run_process(built_program(program), {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, program + " (Kinroll) 3.02\n");
    const ProcessResult help = run_process(built_program(program), {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: " + program + " [OPTIONS]"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    // The checks below expect a program that takes no command word. For kinroll a first word such
    // as "family" would be read as a command and refused with another message.
    if (program == "kinroll") continue;
    // Refused before the terminal is touched: nothing on standard output, one line on error.
    const ProcessResult wrong = run_process(built_program(program), {"--colour"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err, program + ": unknown option --colour; see '" + program + " --help'\n");
    const ProcessResult slip = run_process(built_program(program), {"--verison"});
    EXPECT_EQ(slip.status, 2);
    EXPECT_EQ(slip.err, program + ": unknown option --verison; did you mean --version?\n");
    const ProcessResult extra = run_process(built_program(program), {"family"});
    EXPECT_EQ(extra.status, 2);
    EXPECT_EQ(extra.err, program + ": unexpected argument family; see '" + program + " --help'\n");
  }
  // `kinroll help [COMMAND]` is the same text as --help.
  EXPECT_EQ(kinroll({"help"}).out, kinroll({"--help"}).out);
  // The line break and two blanks before the word tie the match to an entry in the list of
  // commands, not to "help" somewhere in a sentence.
  EXPECT_NE(kinroll({"--help"}).out.find("\n  help "), std::string::npos);
  for (const std::string command : {"chart", "persons", "print"}) {
    const ProcessResult in_help = kinroll({"help", command});
    EXPECT_EQ(in_help.status, 0);
    EXPECT_EQ(in_help.out, kinroll({command, "--help"}).out);
    const ProcessResult version = kinroll({command, "--version"});
    // A command has no version of its own and answers with the line of the whole tool.
    EXPECT_EQ(version.out, "kinroll (Kinroll) 3.02\n") << command;
    const ProcessResult help = kinroll({command, "--help"});
    EXPECT_NE(help.out.find("Usage: kinroll " + command + " [OPTIONS]"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("kinroll " + command + " "), help.out.rfind("Usage")) << "no example";
  }
}

TEST_F(KinrollCommandTest, SampleCopiesTheSampleFamilyAndReplacesItOnlyWithForce) {
  const ProcessResult copied = kinroll({"sample", "family"});
  EXPECT_EQ(copied.status, 0) << copied.err;
  EXPECT_EQ(copied.out, "kinroll sample: the sample family is in family; try: kinroll chart pedigree 68 --data family\n");
  for (const char* file : {"KINROL.OPT", "KINROL.DB1", "KINROL.DB2", "KINROL.DB4", "family.txt"})
    EXPECT_TRUE(read_file(std::string("family/") + file) == read_file(std::string(KINROLL_SAMPLE_DIR) + "/" + file)) << file;
  // The copy has to work as a data base and not only match file by file, so a chart from it is
  // compared with one from the sample in the current directory.
  EXPECT_EQ(kinroll({"chart", "pedigree", "68", "--data", "family"}).out, kinroll({"chart", "pedigree", "68"}).out);

  fs::create_directory("other");
  // The lower-case name is deliberate. On a file system that tells capitals apart, a plain look
  // for KINROL.DB1 would miss this file and put a second one beside it.
  write_file("other/kinrol.db1", "changed");
  const ProcessResult again = kinroll({"sample", "other"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "kinroll: other/kinrol.db1: exists; --force replaces it\n");
  EXPECT_EQ(read_file("other/kinrol.db1"), "changed");
  // Still one entry: the refusal comes before anything is copied, so no half sample is left
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator("other"), fs::directory_iterator()), 1);
  // Replaced under the name it has, so that no second person file is left beside it.
  EXPECT_EQ(kinroll({"sample", "other", "--force"}).status, 0);
  EXPECT_TRUE(read_file("other/kinrol.db1") == read_file(std::string(KINROLL_SAMPLE_DIR) + "/KINROL.DB1"));
  // The five are the options file, three data base files and family.txt. A sixth would mean that
  // KINROL.DB1 had been written beside kinrol.db1.
  EXPECT_EQ(std::distance(fs::directory_iterator("other"), fs::directory_iterator()), 5);
}

}  // namespace
}  // namespace kinroll_test
