// Record files, text files, the printer device, numbers from text, the date and tones.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "console/console.h"
#include "console/printer.h"
#include "tests/support/harness.h"

namespace {

using namespace kinroll_test;

// Drives the console's devices through real files, shell commands and environment variables, and
// checks the bytes that come out. File tests open a numbered channel and use that number in later
// calls; printer tests set KINROLL_PRINTER, print, and call shutdown_devices before reading what a
// working printer received. Failures come back in two ways: run() returns false and leaves the
// program's end in `ended`, while printer calls return false and keep a reason to be taken.
// Settings made with setenv belong to the whole process, so several tests unset theirs at the end.
class DevicesTest : public KinrollTest {};

TEST_F(DevicesTest, OpeningAMissingRecordFileCreatesItEmptyAndReadsCodeZeroPastTheEnd) {
  console::open_records(1, "KINROL.DB1", 5);
  EXPECT_TRUE(std::filesystem::exists("KINROL.DB1"));
  EXPECT_EQ(console::file_length(1), 0);
  EXPECT_EQ(console::read_record(1, 1), std::string(5, '\0'));
}

TEST_F(DevicesTest, RecordsAreReadByNumberAndAShortLastRecordIsPaddedWithCodeZero) {
  write_file("kinrol.db2", "AAAAABBBBBCC");
  console::open_records(2, "KINROL.DB2", 5);  // names match whatever their case
  EXPECT_EQ(console::read_record(2, 2), "BBBBB");
  // Reading goes on after record 2. Record 3 starts at byte (3 - 1) * 5 = 10 of 12, so two bytes
  // are left and three zeros fill it up. The explicit length 5 keeps those zeros in the expected
  // string.
  EXPECT_EQ(console::read_next_record(2), std::string("CC\0\0\0", 5));
  EXPECT_EQ(console::read_next_record(2), std::string(5, '\0'));
  EXPECT_EQ(console::read_record(2, 1), "AAAAA");
  // The buffer holds the record read last, here record 1 again after the reads past the end.
  EXPECT_EQ(console::record_buffer(2), "AAAAA");
  EXPECT_EQ(read_file("kinrol.db2"), "AAAAABBBBBCC");
}

TEST_F(DevicesTest, TextFilesWriteCrLfAppendAndReadLfAloneTheSame) {
  console::open_text(3, "KINROL.RPT", console::TextMode::output);
  console::write_text_line(3, "one");
  // Every line is on disk at once, before the file is closed.
  EXPECT_EQ(read_file("KINROL.RPT"), "one\r\n");
  // Channel 3 is still open for output here; opening it again to append must keep "one" and write
  // after it.
  console::open_text(3, "KINROL.RPT", console::TextMode::append);
  console::write_text_line(3, "");
  console::close(3);
  EXPECT_EQ(read_file("KINROL.RPT"), "one\r\n\r\n");

  write_file("OLD.RPT", "a\r\nb\nc");
  console::open_text(3, "OLD.RPT", console::TextMode::input);
  std::vector<std::string> lines;
  while (!console::at_end(3)) lines.push_back(console::read_text_line(3));
  // A lone LF ends a line as CR LF does, and "c" counts as a line though the file stops without a
  // line end.
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(DevicesTest, DriveLettersMapToTheirDirectory) {
  std::filesystem::create_directory("floppy");
  ::setenv("KINROLL_DRIVE_B", (dir / "floppy").c_str(), 1);
  console::open_records(1, "b:KINROL.DB1", 86);
  console::close_all();
  EXPECT_TRUE(std::filesystem::exists("floppy/KINROL.DB1"));
  // A drive whose folder is not there says where it looked.
  ::setenv("KINROLL_DRIVE_B", (dir / "gone").c_str(), 1);
  // run() returns false when the call ended the program; `ended` then holds the message.
  EXPECT_FALSE(run([] { console::open_records(1, "B:KINROL.DB1", 86); }));
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->message, "B:KINROL.DB1 (" + (dir / "gone" / "KINROL.DB1").string() + "): No such file or directory");
  // A drive without a setting is the current directory.
  console::open_records(1, "C:KINROL.DB4", 80);
  EXPECT_TRUE(std::filesystem::exists("KINROL.DB4"));
}

TEST_F(DevicesTest, PrinterBytesPassUnchangedAndTheDeviceEndsLongLines) {
  console::print_text(std::string("\x1b\x40\x00\xff", 4));
  console::print_line("abc");
  // The literal is split because "\xffabc" would be read as one long hex escape. The count is 4
  // raw bytes, 3 letters and CR LF: 9, which substr(9) below skips.
  EXPECT_EQ(printer_bytes(), std::string("\x1b\x40\x00\xff" "abc\r\n", 9));
  EXPECT_EQ(console::current_printer_width(), 80);

  // At 80 characters the device ends the line itself, before the program's own line end.
  console::print_line(std::string(80, 'x'));
  // The 80 x's above get two line ends, the device's and print_line's own. With the width at 255,
  // 300 characters pass with no break at all, so 255 does not act as a limit of 255 columns.
  console::printer_width(255);
  console::print_line(std::string(300, 'y'));
  EXPECT_EQ(printer_bytes().substr(9), std::string(80, 'x') + "\r\n\r\n" + std::string(300, 'y') + "\r\n");
}

TEST_F(DevicesTest, PrinterSettingSendsTheBytesToAFileOrACommand) {
  ::setenv("KINROLL_PRINTER", (dir / "printed.txt").c_str(), 1);
  console::print_line("to file");
  console::shutdown_devices();
  EXPECT_EQ(read_file("printed.txt"), "to file\r\n");

  ::setenv("KINROLL_PRINTER", ("|cat > '" + (dir / "piped.txt").string() + "'").c_str(), 1);
  console::print_line("to command");
  // The file is read right after this, so the shutdown must have closed the pipe and waited for
  // the command to finish.
  console::shutdown_devices();
  EXPECT_EQ(read_file("piped.txt"), "to command\r\n");
  ::unsetenv("KINROLL_PRINTER");
}

TEST_F(DevicesTest, APrinterCommandThatFailsIsToldAfterTheEndNotOverTheScreen) {
  ::setenv("KINROLL_PRINTER", "|echo out of paper >&2; cat > /dev/null; exit 3", 1);
  console::print_line("a chart line");
  console::shutdown_devices();
  EXPECT_EQ(console::take_printer_notice(),
            "Printer (|echo out of paper >&2; cat > /dev/null; exit 3): the printer command ended with status 3: "
            "out of paper");
  // Taking the notice clears it, so the same failure is not told twice.
  EXPECT_EQ(console::take_printer_notice(), "");

  ::setenv("KINROLL_PRINTER", ("|cat > '" + (dir / "fine.txt").string() + "'").c_str(), 1);
  console::print_line("printed");
  console::shutdown_devices();
  EXPECT_EQ(console::take_printer_notice(), "");
  EXPECT_EQ(read_file("fine.txt"), "printed\r\n");
  ::unsetenv("KINROLL_PRINTER");
}

// A printer that fails is closed and its reason kept: nothing more is tried until the
// session has taken the reason, so a failing command is not started again at every line.
TEST_F(DevicesTest, APrinterThatFailsKeepsItsReasonUntilTakenAndThenTriesAgain) {
  ::setenv("KINROLL_PRINTER", ("|echo started >> '" + (dir / "starts").string() + "'; exit 4").c_str(), 1);
  EXPECT_FALSE(console::print_line("one"));
  EXPECT_FALSE(console::print_text("two"));
  // Two lines were printed but the command ran once: the second call returned false without
  // starting it.
  EXPECT_EQ(read_file("starts"), "started\n");
  EXPECT_EQ(console::take_printer_failure(), "the printer command ended with status 4");
  EXPECT_EQ(console::take_printer_failure(), "");
  EXPECT_FALSE(console::print_line("three"));
  // Taking the reason allowed one new attempt, which adds the second "started".
  EXPECT_EQ(read_file("starts"), "started\nstarted\n");
  console::shutdown_devices();
  EXPECT_EQ(console::take_printer_notice(), "") << "said in the session already";
  ::unsetenv("KINROLL_PRINTER");
}

// The files of the data base are kept from the printer however the setting names them:
// in another case, by a path, through a link, through a drive letter's folder.
TEST_F(DevicesTest, APrinterThatWouldWriteIntoTheDataBaseIsRefusedBeforeAnythingIsWritten) {
  namespace fs = std::filesystem;
  fs::create_directory("floppy");
  ::setenv("KINROLL_DRIVE_B", (dir / "floppy").c_str(), 1);
  write_file("KINROL.DB1", "person");
  write_file("floppy/KINROL.DB2", "place");
  write_file("KINROL.OPT", "options");
  fs::create_symlink("KINROL.DB1", "link");
  fs::create_hard_link("KINROL.OPT", "hard");
  // The list mixes files that exist with two that do not, KINROL.DB4 and KINROL.RPT. The reasons
  // below name the file as it is written here, not as the printer setting spells it.
  console::keep_printer_off({"KINROL.DB1", "B:KINROL.DB2", "KINROL.DB4", "KINROL.OPT", "KINROL.RPT"});
  const struct {
    std::string setting;
    std::string reason;
  } cases[] = {
      {"kinrol.db1", "it would write into KINROL.DB1"},
      {"./Kinrol.Db1", "it would write into KINROL.DB1"},
      {(dir / "link").string(), "it would write into KINROL.DB1"},
      {"floppy/kinrol.db2", "it would write into B:KINROL.DB2"},
      {"hard", "it would write into KINROL.OPT"},
      {"kinrol.db4", "it would write into KINROL.DB4"},  // not there yet: refused all the same
      {"KINROL.RPT", "it would write into KINROL.RPT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    ::setenv("KINROLL_PRINTER", c.setting.c_str(), 1);
    EXPECT_FALSE(console::print_line("a chart line"));
    // Taking the reason also readies the printer for the next case; left in place, it would stop
    // the next setting from being tried.
    EXPECT_EQ(console::take_printer_failure(), c.reason);
  }
  EXPECT_EQ(read_file("KINROL.DB1"), "person");
  EXPECT_EQ(read_file("floppy/KINROL.DB2"), "place");
  EXPECT_EQ(read_file("KINROL.OPT"), "options");
  // Opening a printer file for writing could already create it, so the refusal has to come before
  // the open.
  EXPECT_FALSE(fs::exists("kinrol.db4") || fs::exists("KINROL.DB4") || fs::exists("KINROL.RPT"));

  ::setenv("KINROLL_PRINTER", "printout", 1);
  EXPECT_TRUE(console::print_line("a chart line"));
  console::shutdown_devices();
  EXPECT_EQ(read_file("printout"), "a chart line\r\n");
  ::unsetenv("KINROLL_PRINTER");
  ::unsetenv("KINROLL_DRIVE_B");
}

// A line that reaches the disk only in part is taken back; the file is closed.
TEST_F(DevicesTest, AFailedWriteCutsTheTextFileBackToItsLastWholeLine) {
  console::open_text(3, "KINROL.RPT", console::TextMode::append);
  ASSERT_TRUE(console::write_text_line(3, "whole"));
  rlimit before{};
  ::getrlimit(RLIMIT_FSIZE, &before);
  rlimit full = before;
  // "whole\r\n" takes 7 bytes, so a limit of 10 leaves room for 3 of the 8 bytes of "broken\r\n".
  // Just the soft limit is lowered, which lets the process raise it again without privileges.
  full.rlim_cur = 10;
  // SIGXFSZ ends the process by default; when it is ignored, the write fails with EFBIG instead.
  auto* sigxfsz_before = std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &full);
  const bool written = console::write_text_line(3, "broken");
  ::setrlimit(RLIMIT_FSIZE, &before);
  // Limit and signal are restored before the checks, since the limit holds for every file this
  // process writes.
  std::signal(SIGXFSZ, sigxfsz_before);
  EXPECT_FALSE(written);
  EXPECT_EQ(console::file_failure(), "File too large");
  EXPECT_EQ(read_file("KINROL.RPT"), "whole\r\n");
  EXPECT_FALSE(run([] { console::write_text_line(3, "x"); })) << "the file is closed";
}

// Names of folders are the host's own text: a message after the program ends keeps them.
TEST_F(DevicesTest, AFailureThroughADriveLetterNamesItsFolderInTheHostsOwnText) {
  ::setenv("KINROLL_DRIVE_B", (dir / "Släkt").c_str(), 1);
  EXPECT_FALSE(run([] { console::open_records(1, "B:KINROL.DB1", 86); }));
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->message, "B:KINROL.DB1 (" + (dir / "Släkt" / "KINROL.DB1").string() + "): No such file or directory");
  ::unsetenv("KINROLL_DRIVE_B");
}

// Blanks are skipped even between digits, so "1 2" is 12. Reading stops at the first character
// that cannot continue the number, "3x" giving 3, and text with no number at its start gives 0.
TEST(NumberOfTest, TakesTheNumberTheTextBeginsWith) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"007", 7}, {" 12", 12}, {"1 2", 12}, {"3x", 3}, {".4", 0.4}, {"-1", -1}, {"  ", 0}, {"ab", 0},
      {"", 0},    {"2.5", 2.5}, {"1E2", 100}, {"\t9\n", 9}, {"+5", 5}, {"-", 0}, {"12-", 12},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(console::number_of(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberOfTest, WholeNumbersRoundHalvesAwayFromZeroAndStayInRange) {
  EXPECT_EQ(console::whole(2.5), 3);
  EXPECT_EQ(console::whole(-2.5), -3);
  EXPECT_EQ(console::whole(0.4), 0);
  // Twenty nines do not fit an int, so the result stops at the largest one rather than
  // overflowing.
  EXPECT_EQ(console::whole(console::number_of("99999999999999999999")), std::numeric_limits<int>::max());
  EXPECT_EQ(console::whole(console::number_of("-1E300")), std::numeric_limits<int>::min());
  // A number that is not negative keeps a space where the minus sign would stand.
  EXPECT_EQ(console::number_text(7), " 7");
  EXPECT_EQ(console::number_text(-7), "-7");
}

TEST_F(DevicesTest, TodayFollowsTheSettingAndOtherwiseTheSystemDate) {
  EXPECT_EQ(console::today(), "02-25-1986");
  ::setenv("KINROLL_TODAY", "garbage", 1);
  const std::string t = console::today();
  // An unusable setting falls back to the system date, so just the shape can be checked: ten
  // characters with hyphens at positions 2 and 5.
  EXPECT_EQ(t.size(), 10u);
  EXPECT_EQ(t[2], '-');
  EXPECT_EQ(t[5], '-');
}

TEST_F(DevicesTest, ABeepWaitsForTheToneBeforeItAndSilentTonesRingNoBell) {
  console::beep(1000, 18.2);
  EXPECT_DOUBLE_EQ(backend.clock, 0.0);  // returns as soon as its tone has started
  console::beep(22000, 9.1);
  // Lengths count 18.2 to the second: the first tone lasts 1.0 s, so this call waits until 1.0.
  // Its own 9.1 last 0.5 s, which holds the third call until 1.5.
  EXPECT_DOUBLE_EQ(backend.clock, 1.0);
  console::beep(22000, 1);
  EXPECT_DOUBLE_EQ(backend.clock, 1.5);
  EXPECT_EQ(backend.bell_times, std::vector<double>{0.0});
  console::beep(22000, 0);  // stops the tone that sounds
  console::beep(1000, 1);
  // Length 0 cut off the tone begun at 1.5, so the last beep had nothing to wait for and the clock
  // stands still.
  EXPECT_DOUBLE_EQ(backend.clock, 1.5);
}

TEST_F(DevicesTest, RunProgramAndExitCloseEverythingAndEndTheProgram) {
  console::open_text(3, "KINROL.RPT", console::TextMode::append);
  EXPECT_FALSE(run([] { console::run_program("KINROL-M"); }));
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->program, "KINROL-M");
  EXPECT_EQ(ended->status, 0);
  // Channel 3 was closed when the program ended, so writing to it ends the program again, this
  // time seen as the bare exception.
  EXPECT_THROW(console::write_text_line(3, "x"), console::ProgramEnd);
}

}  // namespace
