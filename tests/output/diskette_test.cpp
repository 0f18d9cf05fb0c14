// The Diskette-File commands and the exact printer bytes of strip printing.
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "charts/database/records.h"
#include "charts/output/diskette.h"
#include "charts/output/report.h"
#include "charts/shell/menu.h"
#include "charts/shell/settings.h"
#include "console/printer.h"
#include "tests/support/harness.h"

namespace {

using namespace kinroll_test;
using charts::settings;

// 71 signs, a space and the 8 characters of the date make 80 columns, so the date's last two
// digits stand in columns 79 and 80. Strips that begin at column 79 therefore open with "86".
const std::string kFirstRule = std::string(71, '=') + " 02-25-86";
const std::string kClosingRule(80, '=');
// Printer groups of the default options file.
const std::string kGroups12 = "\x1b\x40\x12";
// The prints at widths 100 and 132 begin with these, those at 1, 2, 30 and 80 with kGroups12.
const std::string kGroups34 = "\x0f\x12";
const std::string kGroup5 = "\x0c";
const std::string kCrLf = "\r\n";

// A chart as the title block writes it: first rule, title, closing rule, body lines.
std::vector<std::string> chart(const std::string& title, const std::vector<std::string>& body) {
  // With no body the chart is the title block alone, three lines.
  std::vector<std::string> lines{kFirstRule, title, kClosingRule};
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

// Column n holds the digit (n - 1) % 10, so a strip cut one column too early or too late differs
// in every character.
std::string digits(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('0' + i % 10));
  return s;
}

std::string printed(const std::string& line) { return line + kCrLf; }

// Fills the text up to the 80 columns of a screen row, for comparing with row_text().
std::string row(const std::string& text) {
  std::string r = text;
  r.resize(80, ' ');
  return r;
}

// KINROLL_PRINTER for one test.
struct PrinterSetting {
  explicit PrinterSetting(const std::string& value) { ::setenv("KINROLL_PRINTER", value.c_str(), 1); }
  ~PrinterSetting() { ::unsetenv("KINROLL_PRINTER"); }
};

// The host refuses to let files grow past `bytes` while this lives: a write that reaches the
// limit is cut there, as on a full disk, and the next one fails.
struct FileSizeLimit {
  // The limit counts for the whole process, so an object of this kind should live only around the
  // writes that are meant to fail.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &before);
    // Going past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write returns an error instead, the case the test wants.
    sigxfsz_before = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before;
    // Only the soft limit is lowered. The hard one stays, so the destructor may raise the soft
    // limit again without special rights.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &before);
    // The signal's handling comes back after the limit, so no write can meet the low limit with
    // the default action in force.
    std::signal(SIGXFSZ, sigxfsz_before);
  }
  rlimit before{};
  void (*sigxfsz_before)(int) = SIG_DFL;
};

class DisketteTest : public KinrollTest {
 protected:
  // Tests here call charts functions directly through run(), so the options and the menu table
  // must be loaded before them; the options file has to exist first.
  void SetUp() override {
    KinrollTest::SetUp();
    write_options_file();
    load_options();
    charts::load_menu_table();
  }
  // Charts follow each other with nothing between them; the title block alone marks where the next
  // begins.
  void write_report(const std::vector<std::vector<std::string>>& charts_in_file) {
    std::string bytes;
    for (const auto& c : charts_in_file)
      for (const auto& line : c) bytes += line + kCrLf;
    write_file("KINROL.RPT", bytes);
  }
  // PRINT with the given width answer (typed over the 3-character field).
  void print_at(const std::string& typed) {
    // Answers are filled up to 3 characters, as in "80 ", so that nothing of the field's earlier
    // text remains in the answer.
    keys(typed, Enter);
    ASSERT_TRUE(run([] { charts::print_diskette_file(); }));
  }
};

TEST_F(DisketteTest, AWideChartIsPrintedAgainForItsFurtherColumnsWhileNarrowOnesPrintOnce) {
  // Strips overlap by two columns, so at width 132 the second begins at column 131, index 130, and
  // holds the last 95 of these 225 characters.
  const std::string wide = digits(225);
  write_report({chart("T1", {"a"}), chart("T2", {wide}), chart("T3", {"c"})});
  print_at("132");

  const std::string rule132(132, '=');
  std::string expected = kGroups34;
  // Pass 1, columns 1-132: each chart after a page step, two before all but the first.
  expected += kCrLf + printed(kFirstRule + std::string(52, '=')) + printed("T1") + printed(rule132) + printed("a");
  expected += kGroup5 + kCrLf + printed(kFirstRule + std::string(52, '=')) + printed("T2") + printed(rule132) +
              printed(wide.substr(0, 132));
  expected += kGroup5 + kCrLf + printed(kFirstRule + std::string(52, '=')) + printed("T3") + printed(rule132) + printed("c");
  // Page steps alternate between an empty line and group 5 through the whole print, across passes
  // too. Pass 1 closes with group 5, so the two steps before T2 in pass 2 are the empty line and
  // then group 5, and the closing step is an empty line again.
  expected += kGroup5;
  // Pass 2, columns 131-262: the wide chart alone, short lines as empty lines.
  expected += kCrLf + kGroup5 + printed(rule132) + printed("") + printed(rule132) + printed(wide.substr(130));
  expected += kCrLf;
  EXPECT_EQ(printer_bytes(), expected);
  // The printer's own width is 255 whatever strip width was asked for, above the widest strip of
  // 240.
  EXPECT_EQ(console::current_printer_width(), 255);
  EXPECT_EQ(screen_row(4), "132" + std::string(77, ' '));
  EXPECT_EQ(screen_row(10), std::string(80, ' '));
}

TEST_F(DisketteTest, StripsOfWidth80StartAtColumns1And79And157) {
  // The step from strip to strip is 78, the width less 2, giving starts at columns 1, 79 and 157.
  // The third strip holds the remaining 69 characters. The title is one character long, so it
  // leaves an empty line in the later strips.
  const std::string wide = digits(225);
  write_report({chart("T", {wide})});
  print_at("80 ");
  const std::string rule80(80, '=');
  const std::string expected = kGroups12 + kCrLf + printed(kFirstRule) + printed("T") + printed(rule80) +
                               printed(wide.substr(0, 80)) + kGroup5 +                                     //
                               kCrLf + printed("86" + std::string(78, '=')) + printed("") + printed(rule80) +
                               printed(wide.substr(78, 80)) + kGroup5 +                                    //
                               kCrLf + printed(rule80) + printed("") + printed(rule80) + printed(wide.substr(156)) +
                               kGroup5;
  EXPECT_EQ(printer_bytes(), expected);
}

TEST_F(DisketteTest, NarrowChartsAtWidth80PrintInOnePassAndTheFirstRuleKeepsItsDate) {
  // A line of exactly 80 characters still fits, so no second pass follows.
  write_report({chart("T1", {std::string(80, 'n')}), chart("T2", {"b"})});
  print_at(" 80");
  const std::string expected = kGroups12 + kCrLf + printed(kFirstRule) + printed("T1") + printed(kClosingRule) +
                               printed(std::string(80, 'n')) + kGroup5 + kCrLf + printed(kFirstRule) + printed("T2") +
                               printed(kClosingRule) + printed("b") + kGroup5;
  EXPECT_EQ(printer_bytes(), expected);
}

TEST_F(DisketteTest, AtWidth100TheTitleRulesRunAcrossTheWholeStrip) {
  // The rules are lengthened to the strip's 100 columns with the date left where it was, and a
  // chart without body lines still gets its closing page step.
  write_report({chart("T", {})});
  print_at("100");
  EXPECT_EQ(printer_bytes(), kGroups34 + kCrLf + printed(kFirstRule + std::string(20, '=')) + printed("T") +
                                 printed(std::string(100, '=')) + kGroup5);
}

// The message is on the screen while the printer works, with the pass from the second on
// (the clock moves a second each time it is read, so every pass is shown).
TEST_F(DisketteTest, PrintShowsItsMessageWhilePrintingWithThePassFromTheSecondOn) {
  // At width 30 the strips begin at columns 1, 29, 57 and 85, so 100 columns take four passes.
  write_report({chart("T", {digits(100)})});
  backend.seconds_per_reading = 1;
  print_at("30 ");
  std::vector<std::string> shown;
  for (const console::Screen& s : backend.presented)
    if (s.row_text(10) != std::string(80, ' ')) shown.push_back(s.row_text(10));
  const std::string message = std::string(28, ' ') + "Printing Diskette-File";
  EXPECT_EQ(shown, (std::vector<std::string>{row(message), row(message + " - pass 2"), row(message + " - pass 3"),
                                             row(message + " - pass 4")}));
  // Each of the four passes presented one screen with the message, so the fourth from the end is
  // that of pass 1, as long as nothing is presented after the last. Column 29 is the message's
  // first letter, after 28 blanks.
  const console::Screen& first = backend.presented[backend.presented.size() - 4];
  EXPECT_EQ(first.cell(10, 29).attr, attr(kText + 16, kBackground));
  EXPECT_EQ(screen_row(10), std::string(80, ' '));
  EXPECT_EQ(printer_bytes().substr(0, 3), kGroups12);
}

// An end signal ends a PRINT at its next printed line: here the first of the second pass.
TEST_F(DisketteTest, AnEndSignalEndsPrintAtItsNextPrintedLine) {
  write_report({chart("T", {digits(100)})});
  // run() gives false because the program ended inside it, and `ended` then holds the status.
  // print_strips() is called directly for its callback, which gets the number of each pass.
  EXPECT_FALSE(run([this] {
    charts::print_strips(30, [this](int pass) {
      // The signal is only noted here, before pass 2 has sent anything. Printing notices it at the
      // next line, so pass 1 is whole and not even the empty line that would open pass 2 appears.
      if (pass == 2) backend.signal_received = SIGINT;
    });
  }));
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 128 + SIGINT);
  const std::string rule30(30, '=');
  EXPECT_EQ(printer_bytes(), kGroups12 + kCrLf + printed(rule30) + printed("T") + printed(rule30) +
                                 printed(digits(100).substr(0, 30)) + kGroup5);
}

TEST_F(DisketteTest, AnEmptyOrMissingFileSendsTheCodesAndOnePageStepOnly) {
  print_at("80");
  // PRINT creates a missing file, which then counts as empty.
  EXPECT_TRUE(std::filesystem::exists("KINROL.RPT"));
  EXPECT_EQ(printer_bytes(), kGroups12 + kCrLf);
}

TEST_F(DisketteTest, WidthAnswersAreTakenAsNumbersWithinOneTo240) {
  // Row 4 shows the width taken written over the answer typed.
  struct Case {
    // The width's text covers only as many columns as it has: 80 over "abc" leaves "80c", and 6
    // over " 6 " leaves "66 ". Words and numbers below 1 give 80, numbers above 240 give 240, and
    // 2.5 is taken as 3.
    std::string typed;
    int width;
    std::string text;
    std::string row4;
  } cases[] = {{"132", 132, "132", "132"}, {"abc", 80, "80", "80c"}, {"0  ", 80, "80", "80 "},
               {"-5 ", 80, "80", "80 "},   {"999", 240, "240", "240"}, {" 6 ", 6, "6", "66 "},
               {"2.5", 3, "3", "3.5"}};
  for (const Case& c : cases) {
    // Keys left over from the case before would be read as part of this answer.
    backend.keys.clear();
    print_at(c.typed);
    EXPECT_EQ(settings.strip_width, c.width) << c.typed;
    EXPECT_EQ(settings.strip_width_text, c.text) << c.typed;
    EXPECT_EQ(screen_row(4), c.row4 + std::string(77, ' ')) << c.typed;
  }
}

TEST_F(DisketteTest, EscAtTheWidthQuestionPrintsAtTheLastWidth) {
  write_report({chart("T", {std::string(100, 'w')})});
  // Esc leaves the question but does not call off the PRINT; the width stays at 80, as no other
  // was taken before.
  keys(Esc);
  ASSERT_TRUE(run([] { charts::print_diskette_file(); }));
  EXPECT_EQ(settings.strip_width, 80);
  EXPECT_EQ(screen_row(4), "80" + std::string(78, ' '));
  // The 100-column line needs a second strip at width 80: columns 79-100.
  const std::string rule80(80, '=');
  EXPECT_EQ(printer_bytes(), kGroups12 + kCrLf + printed(kFirstRule) + printed("T") + printed(rule80) +
                                 printed(std::string(80, 'w')) + kGroup5 +                     //
                                 kCrLf + printed("86" + std::string(78, '=')) + printed("") + printed(rule80) +
                                 printed(std::string(22, 'w')) + kGroup5);
}

TEST_F(DisketteTest, WidthsOneAndTwoPrintASinglePass) {
  // The usual step of width less 2 would be -1 or 0 here and never reach the end of the line, so
  // one pass is all there is, and the columns beyond it are not printed.
  struct Case {
    std::string typed;
    std::string printed;
  } cases[] = {
      {"1  ", kGroups12 + kCrLf + printed("=") + printed("T") + printed("=") + printed("a") + kGroup5},
      {"2  ", kGroups12 + kCrLf + printed("==") + printed("T") + printed("==") + printed("ab") + kGroup5},
  };
  for (const Case& c : cases) {
    // The printer's file must be closed before it is removed, so that the next case begins a new
    // one and printer_bytes() holds that case alone.
    console::shutdown_devices();
    std::filesystem::remove("LPT1.PRN");
    backend.keys.clear();
    // Says which of the two alternating page steps comes next; both cases expect the empty line
    // first.
    settings.blank_line_next = true;
    write_report({chart("T", {"abcdef"})});
    print_at(c.typed);
    EXPECT_EQ(printer_bytes(), c.printed) << "width " << c.typed;
  }
}

TEST_F(DisketteTest, LinesBeforeTheFirstTitleBlockPrintInTheFirstPassOnly) {
  // These 120 columns are wider than the strip, yet columns 81-120 are not printed, as only charts
  // with a title block are taken up again. The page step that closes the print is the first one
  // sent, hence an empty line.
  write_file("KINROL.RPT", digits(120) + "\r\n");
  print_at("80");
  EXPECT_EQ(printer_bytes(), kGroups12 + printed(digits(80)) + kCrLf);
}

TEST_F(DisketteTest, MoreThanThirtyChartsAreAllPrinted) {
  std::vector<std::vector<std::string>> many;
  // Only the last chart is wider than 80, so a list of charts cut short at thirty would lose the
  // whole second pass.
  for (int i = 1; i <= 35; ++i) many.push_back(chart("T" + std::to_string(i), {i == 35 ? digits(100) : "x"}));
  write_report(many);
  print_at("80");
  // The first pass prints all 35 charts, the second the wide 35th alone.
  std::string expected = kGroups12;
  for (int i = 1; i <= 35; ++i)
    expected += (i == 1 ? kCrLf : kGroup5 + kCrLf) + printed(kFirstRule) + printed("T" + std::to_string(i)) +
                printed(kClosingRule) + printed(i == 35 ? digits(100).substr(0, 80) : "x");
  expected += kGroup5;
  expected += kCrLf + kGroup5 + printed("86" + std::string(78, '=')) + printed("") + printed(kClosingRule) +
              printed(digits(100).substr(78)) + kCrLf;
  EXPECT_EQ(printer_bytes(), expected);
}

TEST_F(DisketteTest, FilesWithLfLineEndsAndNoLastLineEndPrintTheSame) {
  // The printer gets CR LF after every line whatever the file has, and "last" counts as a line
  // without any line end.
  write_file("KINROL.RPT", kFirstRule + "\nT\n" + kClosingRule + "\nlast");
  print_at("80");
  EXPECT_EQ(printer_bytes(),
            kGroups12 + kCrLf + printed(kFirstRule) + printed("T") + printed(kClosingRule) + printed("last") + kGroup5);
}

class DisketteMenuTest : public DisketteTest {
 protected:
  // From the main menu to the Diskette-File menu.
  void to_diskette_menu() { keys("o", "d"); }
};

TEST_F(DisketteMenuTest, OpenTwiceOpensOnceAndCloseWhileClosedDoesNothing) {
  to_diskette_menu();
  // CLOSE comes first, while nothing is open, then OPEN twice. One line written afterwards must be
  // in the file just once.
  keys("c", "o", "o");
  EXPECT_TRUE(start_charts());
  EXPECT_TRUE(settings.diskette_file_open);
  EXPECT_TRUE(std::filesystem::exists("KINROL.RPT"));
  // The menu reopens on OPEN, the keyword chosen last.
  EXPECT_EQ(screen_row(3), "OPEN  CLOSE  PRINT  ERASE  " + std::string(53, ' '));
  EXPECT_EQ(cell(3, 1).attr, attr(kHighlight, kHighlightBackground));
  charts::write_report_line("one");
  EXPECT_EQ(file_lines("KINROL.RPT"), std::vector<std::string>{"one"});
}

TEST_F(DisketteMenuTest, EraseWhileOpenEmptiesTheFileAndKeepsItOpen) {
  write_file("KINROL.RPT", "old chart\r\n");
  to_diskette_menu();
  keys("o", "e");
  EXPECT_TRUE(start_charts());
  EXPECT_TRUE(settings.diskette_file_open);
  EXPECT_EQ(read_file("KINROL.RPT"), "");
  charts::write_report_line("first");
  // The new line stands at the very start of the file, with no gap left where the 11 bytes of the
  // old text were.
  EXPECT_EQ(read_file("KINROL.RPT"), "first\r\n");
}

TEST_F(DisketteMenuTest, PrintWhileOpenPrintsWhatWasWrittenAndLaterChartsAreAppended) {
  to_diskette_menu();
  keys("o");
  EXPECT_TRUE(start_charts());
  for (const auto& line : chart("T1", {"a"})) charts::write_report_line(line);
  // Enter alone accepts the width offered, 80. PRINT reads the file by name, so the lines written
  // so far must have reached it although it is still open.
  keys("p", Enter);
  EXPECT_TRUE(run([] { charts::diskette_file_menu(); }));
  EXPECT_EQ(printer_bytes(),
            kGroups12 + kCrLf + printed(kFirstRule) + printed("T1") + printed(kClosingRule) + printed("a") + kGroup5);
  EXPECT_TRUE(settings.diskette_file_open);
  charts::write_report_line("after");
  EXPECT_EQ(file_lines("KINROL.RPT"), chart("T1", {"a", "after"}));
}

// The screen shown while the program waits at a row-25 message that begins with `text`.
const console::Screen* shown_with_message(const console::HeadlessBackend& backend, const std::string& text) {
  // The screens are searched in the order they were shown and the first match is returned. The
  // pointer leads into the backend's own list, so use it before anything more is presented.
  for (const console::Screen& s : backend.presented)
    if (s.row_text(25).rfind(text, 0) == 0) return &s;
  return nullptr;
}

TEST_F(DisketteMenuTest, APrinterThatFailsInPrintIsSaidOnRow25AndTheMenuGoesOn) {
  // /dev/full can be opened like a printer but refuses every write with "No space left on device".
  const PrinterSetting printer("/dev/full");
  to_diskette_menu();
  keys("o");
  ASSERT_TRUE(start_charts());
  for (const auto& line : chart("T1", {"a"})) charts::write_report_line(line);
  // The last Esc answers the error message; without it the menu would not be reached again.
  keys("p", Enter, Esc);
  EXPECT_TRUE(run([] { charts::diskette_file_menu(); }));
  const console::Screen* at_message = shown_with_message(backend, "Printer error");
  ASSERT_NE(at_message, nullptr);
  EXPECT_EQ(at_message->row_text(25), row("Printer error: No space left on device ... Press [Esc] to continue"));
  EXPECT_EQ(at_message->row_text(10), std::string(80, ' '));
  EXPECT_EQ(screen_row(25), std::string(80, ' '));
  // The failure turns reports to the printer off but leaves the Diskette-File alone, so the next
  // report line is still appended to it.
  EXPECT_FALSE(settings.printer_reports);
  EXPECT_TRUE(settings.diskette_file_open);
  charts::write_report_line("after");
  EXPECT_EQ(file_lines("KINROL.RPT"), chart("T1", {"a", "after"}));
}

// A Diskette-File that fills up in the middle of a line: the line is taken back, the file
// closed, the chart goes on on the screen; opened again, the next chart starts on a line
// of its own.
TEST_F(DisketteMenuTest, ADisketteFileThatFillsUpIsCutBackToItsLastWholeLineAndClosed) {
  to_diskette_menu();
  keys("o");
  ASSERT_TRUE(start_charts());
  // Queued ahead for the error message that comes up in the middle of the chart.
  keys(Esc);
  EXPECT_TRUE(run([] {
    console::clear_screen();
    charts::write_report_line("first line");
    // "first line" and its line end take 12 bytes, so the limit is 16 and only "seco" of the
    // second line fits. The limit ends with the lambda, before the file is opened again below.
    const FileSizeLimit full(read_file("KINROL.RPT").size() + 4);
    charts::write_report_line("second line");
    // The file is closed by now, so this line goes to the screen only and raises no second
    // message.
    charts::write_report_line("third line");
  }));
  const console::Screen* at_message = shown_with_message(backend, "Diskette-File error");
  ASSERT_NE(at_message, nullptr);
  EXPECT_EQ(at_message->row_text(25), row("Diskette-File error: File too large ... Press [Esc] to continue"));
  EXPECT_EQ(read_file("KINROL.RPT"), "first line\r\n");
  EXPECT_FALSE(settings.diskette_file_open);
  // The message over, the chart goes on where it was.
  EXPECT_EQ(screen_row(1), row("first line"));
  EXPECT_EQ(screen_row(2), row("second line"));
  EXPECT_EQ(screen_row(3), row("third line"));

  keys("o");
  EXPECT_TRUE(run([] { charts::diskette_file_menu(); }));
  charts::write_report_line("next chart");
  // Opening again keeps what the file holds and appends. Had "seco" been left behind, the new line
  // would have been joined to it.
  EXPECT_EQ(file_lines("KINROL.RPT"), (std::vector<std::string>{"first line", "next chart"}));
}

TEST_F(DisketteMenuTest, CloseStopsWritingButKeepsTheFile) {
  to_diskette_menu();
  keys("o", "c");
  EXPECT_TRUE(start_charts());
  EXPECT_FALSE(settings.diskette_file_open);
  charts::write_report_line("not kept");
  // The file is still there, empty, since CLOSE does not remove it.
  EXPECT_EQ(read_file("KINROL.RPT"), "");
}

}  // namespace
