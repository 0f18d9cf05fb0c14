// The console service layer under the operation names both programs use: screen and
// keyboard, tones, printer, record and text files, date, program end and start.
#pragma once
#include <string>

#include "console/keys.h"
#include "console/screen.h"

namespace console {

// Every way the program ends travels as this one exception, caught only by main() (which
// restores the terminal, then exits or starts `program`) and by the test harness.
struct ProgramEnd {
  int status = 0;
  std::string message;  // host text (UTF-8), shown on the restored terminal when not empty
  std::string program;  // program to start in this one's place, empty for none
};

// The screen model the console writes to; tests read it.
Screen& screen();

// Screen and keyboard.
void set_width(int columns);  // 80-column text mode; row 25 belongs to the program
void clear_screen();
void move_cursor(int row, int column);
void show_cursor(bool on);
void set_colour(int foreground, int background);
void set_border(int colour);
void write(const std::string& text);
void write_line(const std::string& text);
int cursor_row();
int cursor_column();
char char_at(int row, int column);
void put_text(int row, int column, const std::string& text, int foreground, int background);
Key read_key();  // empty when no key is waiting
Key wait_key();  // blocks until a key arrives; presents the screen first
// Shows the screen as it is now, for a message that must be seen while the program works
// without waiting for a key (the screen is otherwise shown only at waits).
void present_screen();
// A tone of `ticks` 1/18.2-second ticks: returns once it has started, after waiting for the
// end of a tone that still sounds; 0 ticks stops the tone. Frequencies from 20 000 Hz are silent.
void beep(int frequency, double ticks);

// Printer (LPT1). A printer that cannot be opened or written (or that names a file of the
// data base) is closed and its reason kept: printing then sends nothing and returns false
// until the reason is taken.
void printer_width(int n);  // the device ends a line itself after n characters; 255 never
bool print_text(const std::string& text);
bool print_line(const std::string& text);
// Why the printer failed, in the host's words (UTF-8); empty when it has not. Taking it
// clears it, and the next print opens the printer again.
std::string take_printer_failure();

// Ends the program (ProgramEnd with status 128 + the signal) when an end signal (SIGINT,
// SIGTERM, SIGHUP) has arrived. Waits act on them by themselves; a chart calls this at every
// line it makes, so one that computes for long still ends at once.
void end_if_signalled();

// Record files: fixed-length records numbered from 1. A missing file is created empty;
// data base files are only ever read. A file that cannot be opened ends the program.
void open_records(int number, const std::string& name, int record_length);
// As open_records, but a file that cannot be opened (or created) is left closed and gives
// false, with the reason in file_failure().
bool try_open_records(int number, const std::string& name, int record_length);
// Reads record `record_no` into the file's buffer and returns it; past the end the record
// is code-0 characters (a short last record is padded with them).
const std::string& read_record(int number, long record_no);
const std::string& read_next_record(int number);
const std::string& record_buffer(int number);

// Text files: code page 437 lines ended by CR LF (LF alone is read the same).
enum class TextMode { input, output, append };
void open_text(int number, const std::string& name, TextMode mode);  // ends the program when it cannot
bool try_open_text(int number, const std::string& name, TextMode mode);  // false, with file_failure()
// The line and its CR LF reach the disk at once. A write that fails cuts the file back to
// its last whole line and closes it; false, with the reason in file_failure().
bool write_text_line(int number, const std::string& text);
// Why the last try_open_* or write_text_line that gave false failed, in the host's words (UTF-8).
std::string file_failure();
std::string read_text_line(int number);
bool at_end(int number);
long file_length(int number);
// Whether the open file is still the one its name leads to, not one a writer renamed a new
// file over since it was opened.
bool still_named(int number);
void close(int number);
void close_all();

// The system date as "MM-DD-YYYY" (KINROLL_TODAY overrides it).
std::string today();
// Why KINROLL_TODAY cannot be used (it is set but names no real day as MM-DD-YYYY), in one
// line that names the variable and the form; empty when it is unset or right.
std::string today_setting_problem();
// Closes files and printer and ends the program, starting `name` in its place.
[[noreturn]] void run_program(const std::string& name);
[[noreturn]] void exit_program();

// The number the text begins with: blanks, tabs and line feeds anywhere are skipped; an
// optional sign, digits, decimal point and exponent; 0 when it begins with no number.
double number_of(const std::string& text);
// The nearest whole number, halves away from zero, held within the range of an int.
int whole(double value);
// A number as the console turns it into text: a leading blank (or "-"), no trailing blank.
std::string number_text(long value);

// Closes every file and the printer; run_program and exit_program do it before they end.
void shutdown_devices();

// Puts every piece of console state back to its start value (program start, each test).
void reset_console();

}  // namespace console
