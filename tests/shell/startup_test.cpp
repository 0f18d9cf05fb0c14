// Start-up: the options file, file names, colours, banner, printer groups and page steps.
#include "charts/shell/menu.h"
#include "charts/shell/settings.h"
#include "charts/shell/startup.h"
#include "tests/support/harness.h"

namespace {

using namespace kinroll_test;
using charts::settings;

class StartupTest : public KinrollTest {};

// Screen rows are compared whole, so expected text is padded to the full 80 columns: 9 characters
// and 71 blanks here, 59 and 21 in the next.
const std::string kFailure3 = "ERROR ..." + std::string(71, ' ');
const std::string kFailure4 = "Invalid and/or missing KINROL.OPT file - Unable to continue" + std::string(21, ' ');

TEST_F(StartupTest, AMissingOptionsFileIsLeftEmptyAndStopsWithTheTwoLineFailure) {
  EXPECT_FALSE(start_charts());
  // ASSERT rather than EXPECT, because the lines below dereference ended and must not run when it
  // is empty.
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 1);
  EXPECT_EQ(ended->message, "ERROR ... Invalid and/or missing KINROL.OPT file - Unable to continue");
  // The failed start leaves a file of zero bytes behind where there was none.
  EXPECT_TRUE(std::filesystem::exists("KINROL.OPT"));
  EXPECT_EQ(std::filesystem::file_size("KINROL.OPT"), 0u);
  EXPECT_EQ(screen_row(3), kFailure3);
  EXPECT_EQ(screen_row(4), kFailure4);
  EXPECT_EQ(console::cursor_row(), 10);
}

TEST_F(StartupTest, RecordOneWithoutTheVersionMarkStops) {
  write_options_file("  B B   B B  Version 2.1");
  EXPECT_FALSE(start_charts());
  EXPECT_EQ(screen_row(4), kFailure4);
}

TEST_F(StartupTest, TheVersionMarkCountsAnywhereAndDrivesComeFromFixedPositions) {
  // The mark starts at offset 39 here, one further than in the 80-character records of the tests
  // below. The drive letters stand at offsets 2, 4 and 8 and keep their case; with no letter for
  // the report, its name gets no drive.
  write_options_file("  B b   a    " + std::string(26, ' ') + "3.");
  ASSERT_TRUE(charts::read_options_file());
  EXPECT_EQ(settings.db1_file_name, "B:KINROL.DB1");
  EXPECT_EQ(settings.db2_file_name, "b:KINROL.DB2");
  EXPECT_EQ(settings.db4_file_name, "a:KINROL.DB4");
  EXPECT_EQ(settings.report_file_name, "KINROL.RPT");
}

TEST_F(StartupTest, ColourFieldsAreTheNumbersTheyBeginWith) {
  // The colour record is five fields of three characters: "15 ", " 7 ", three blanks, "14 " and "x
  // ". A field that begins with no number reads as 0, which gives the blank background and the "x"
  // their zeros.
  write_options_file(" 3.", "", "15  7    14 x   ");
  ASSERT_TRUE(charts::read_options_file());
  EXPECT_EQ(settings.text_colour, 15);
  EXPECT_EQ(settings.title_colour, 7);
  EXPECT_EQ(settings.background_colour, 0);
  EXPECT_EQ(settings.highlight_colour, 14);
  EXPECT_EQ(settings.highlight_background, 0);
}

TEST_F(StartupTest, AOneRecordFileGivesColourZeroAndGroupsOfOneCodeZero) {
  write_file("KINROL.OPT", "  " + std::string(36, ' ') + "3.02" + std::string(38, ' '));
  // Reading accepts this file although start_charts refuses the same record below: the colour
  // check belongs to the start, not to read_options_file.
  ASSERT_TRUE(charts::read_options_file());
  EXPECT_EQ(settings.text_colour, 0);
  EXPECT_EQ(settings.highlight_background, 0);
  for (int group = 1; group <= 5; ++group) charts::send_printer_codes(group);
  // The count constructor is needed because a literal of zero bytes would convert to an empty
  // string.
  EXPECT_EQ(printer_bytes(), std::string(5, '\0'));
}

// Colours that hide the text behind the background would leave a blank screen that seems to
// hang: the options-file failure, and the restored terminal says what is wrong with record 3.
TEST_F(StartupTest, ColoursThatHideTextOrTitlesAreTheOptionsFileFailure) {
  // Records are 80 characters with no separator between them, so the colours begin at offset 160
  // and a shorter file has no record 3. Both records must keep that length or the cases below
  // would test something else.
  const std::string record1 = "  " + std::string(36, ' ') + "3.02" + std::string(38, ' ');
  const std::string record2 = "27,64/18/15/18/12/" + std::string(62, ' ');
  const std::string missing = "KINROL.OPT: record 3, the screen colours, is missing";
  const std::string unreadable = "KINROL.OPT: record 3, the screen colours, is unreadable";
  struct Case {
    const char* what;
    std::string file;
    std::string reason;
  } cases[] = {
      {"cut after the version mark", record1.substr(0, 43), missing},
      {"one record", record1, missing},
      {"two records", record1 + record2, missing},
      {"cut inside the text colour", record1 + record2 + " 7 ", unreadable},
      {"blank colours", record1 + record2 + std::string(80, ' '), unreadable},
      {"letters for colours", record1 + record2 + "ab cd ef gh ij", unreadable},
      {"text in the background colour", record1 + record2 + " 1 14  1 15  4",
       "KINROL.OPT: record 3, the screen colours, gives the text the background colour 1"},
      {"titles in the background colour", record1 + record2 + " 7  1  1 15  4",
       "KINROL.OPT: record 3, the screen colours, gives the title the background colour 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without the reset, the ending recorded for the previous case would satisfy the assertions of
    // this one.
    ended.reset();
    write_file("KINROL.OPT", c.file);
    EXPECT_FALSE(start_charts());
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->status, 1);
    EXPECT_EQ(ended->message, "ERROR ... Invalid and/or missing KINROL.OPT file - Unable to continue\n" + c.reason);
    EXPECT_EQ(screen_row(3), kFailure3);
    EXPECT_EQ(screen_row(4), kFailure4);
    EXPECT_EQ(read_file("KINROL.OPT"), c.file) << "the options file is only read";
  }
  // Only text and titles count: a highlight in the background colour still shows its word.
  ended.reset();
  // Text 7 and title 14 differ from background 1, so the start succeeds even though the highlight
  // is 1 on 1.
  write_file("KINROL.OPT", record1 + record2 + " 7 14  1  1  1");
  EXPECT_TRUE(start_charts());
  EXPECT_EQ(screen_row(1), "Kinroll" + std::string(73, ' '));
}

TEST_F(StartupTest, PrinterGroupsSendTheirCodesUpToTheClosingSlash) {
  // Group numbers count from 1, and each slash closes one group: in "27,69/18//12/" group 2 is 18,
  // group 3 is empty and group 4 is 12.
  struct Case {
    std::string codes;
    int group;
    std::string sent;
  } cases[] = {
      {"27,15/", 1, "\x1b\x0f"},
      {"27,69/18//12/", 2, "\x12"},
      {"27,69/18//12/", 3, std::string(1, '\0')},  // an empty group sends one code 0
      {"27,69/18//12/", 4, "\x0c"},
      {"27,69/18,12", 2, "\x12"},                  // a last group without "/" sends its first code only
      {" 27, 64/", 1, "\x1b\x40"},                 // blanks before a number are skipped
      {"300,27/", 1, "\x1b"},                      // a code beyond 255 has no character
  };
  for (const Case& c : cases) {
    // The printer is shut down before its file is emptied, so that output of one case cannot turn
    // up in the next, and again before the bytes are read.
    console::shutdown_devices();
    write_file("LPT1.PRN", "");
    // Padded to the 80 characters of a record. The codes must not be longer than that, as the
    // unsigned subtraction would wrap round.
    settings.printer_codes = c.codes + std::string(80 - c.codes.size(), ' ');
    charts::send_printer_codes(c.group);
    console::shutdown_devices();
    EXPECT_EQ(printer_bytes(), c.sent) << c.codes << " group " << c.group;
  }
}

TEST_F(StartupTest, PageStepsAlternateAnEmptyLineAndGroupFive) {
  write_options_file();
  ASSERT_TRUE(charts::read_options_file());
  charts::printer_page_step();
  charts::printer_page_step();
  charts::printer_page_step();
  // Steps one and three send the empty line, step two sends group five, which is code 12 in the
  // default options file.
  EXPECT_EQ(printer_bytes(), "\r\n\x0c\r\n");
}

TEST_F(StartupTest, TheBannerAndTheMainMenuAppearInTheOptionColours) {
  write_options_file();
  EXPECT_TRUE(start_charts());
  EXPECT_EQ(screen_row(1), "Kinroll" + std::string(73, ' '));
  EXPECT_EQ(screen_row(2), std::string(71, '-') + " Ver 3.02");
  EXPECT_EQ(screen_row(5), std::string(80, '='));
  // The choices take 74 columns with the two blanks after each; row 4 below carries the line for
  // the first choice.
  EXPECT_EQ(screen_row(3), "PEDIGREE  DESCENDANTS  ANCESTORS  FAMILY  RELATIONS  SCAN  OPTIONS  QUIT  " + std::string(6, ' '));
  EXPECT_EQ(screen_row(4), "Standard Pedigree Chart" + std::string(57, ' '));
  EXPECT_EQ(cell(1, 1).attr, attr(kTitle, kBackground));
  // An empty cell away from the banner and menu, which shows that the whole screen takes the text
  // colour and background.
  EXPECT_EQ(cell(10, 40).attr, attr(kText, kBackground));
  EXPECT_EQ(console::screen().border(), kBackground);
  EXPECT_FALSE(console::screen().cursor_visible());
  EXPECT_EQ(settings.generations, "4");
  EXPECT_TRUE(settings.pause_at_bottom);
  EXPECT_FALSE(settings.printer_reports);
  EXPECT_EQ(settings.strip_width, 80);
}

}  // namespace

namespace {

using namespace kinroll_test;

class TodaySettingTest : public KinrollTest {};

// A date that is no day of the calendar would head every chart: the program does not start.
TEST_F(TodaySettingTest, AWrongDateStopsTheStartNamingTheVariableAndTheForm) {
  // The options file is valid, so only the date can stop the start.
  write_options_file();
  // The last case differs in its two fields: each of the three bytes outside printable ASCII is
  // quoted as its own question mark.
  struct Wrong {
    std::string value;
    std::string shown;  // as the message quotes it
  } wrongs[] = {
      {"13-45-2020", "13-45-2020"}, {"yesterday", "yesterday"},     {"02-30-2020", "02-30-2020"},
      {"02-29-1900", "02-29-1900"}, {"00-10-2000", "00-10-2000"},   {"2-25-1986", "2-25-1986"},
      {"02-25-86", "02-25-86"},     {"02/25/1986", "02/25/1986"},   {"02-25-1986 ", "02-25-1986 "},
      {"02-25-0000", "02-25-0000"}, {"12-31-\xc3\xa5\x01", "12-31-???"},
  };
  for (const Wrong& wrong : wrongs) {
    SCOPED_TRACE(wrong.value);
    ended.reset();
    ::setenv("KINROLL_TODAY", wrong.value.c_str(), 1);
    EXPECT_FALSE(start_charts());
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->status, 1);
    EXPECT_EQ(ended->message,
              "KINROLL_TODAY is \"" + wrong.shown + "\": expected a real date as MM-DD-YYYY, for example 02-25-1986");
    EXPECT_EQ(screen_row(1), std::string(80, ' ')) << "nothing is shown before the check";
  }
  // Leap days of a year divisible by 400 and of an ordinary leap year, then the last and first
  // dates accepted. 02-29-1900 fails above because 1900 is divisible by 100 but not by 400.
  for (const std::string right : {"02-29-2000", "02-29-2024", "12-31-9999", "01-01-0001"}) {
    SCOPED_TRACE(right);
    ::setenv("KINROLL_TODAY", right.c_str(), 1);
    EXPECT_EQ(console::today_setting_problem(), "");
    EXPECT_EQ(console::today(), right);
  }
  // Set but empty counts as not set: the system date.
  ::setenv("KINROLL_TODAY", "", 1);
  EXPECT_TRUE(start_charts());
  // The system date varies, so only the length of MM-DD-YYYY is checked.
  EXPECT_EQ(console::today().size(), 10u);
}

}  // namespace
