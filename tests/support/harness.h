// The test harness: a fresh temporary directory per test, the headless console with a key
// script and a virtual clock, writers for KINROL.OPT and data bases, and screen/file readers.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless/headless_backend.h"
#include "console/keys.h"
#include "console/screen.h"

namespace kinroll_test {

// A named key for key scripts: keys("Anna", Enter, Down, Space).
struct NamedKey {
  console::Key key;
};
inline const NamedKey Enter{console::char_key(13)};
inline const NamedKey Esc{console::char_key(27)};
inline const NamedKey Tab{console::char_key(9)};
inline const NamedKey Backspace{console::char_key(8)};
inline const NamedKey Space{console::char_key(32)};
inline const NamedKey ShiftTab{console::scan_key(console::kScanShiftTab)};
inline const NamedKey Up{console::scan_key(console::kScanUp)};
inline const NamedKey Down{console::scan_key(console::kScanDown)};
inline const NamedKey Left{console::scan_key(console::kScanLeft)};
inline const NamedKey Right{console::scan_key(console::kScanRight)};
inline const NamedKey F1{console::scan_key(console::kScanF1)};
inline const NamedKey Home{console::scan_key(console::kScanHome)};
inline const NamedKey Delete{console::scan_key(console::kScanDelete)};
inline const NamedKey CtrlU{console::char_key(console::kCtrlU)};
inline const NamedKey CtrlK{console::char_key(console::kCtrlK)};

// Text in UTF-8 as code page 437 bytes, for writing expected rows readably ("┌──").
std::string cp(const std::string& utf8);

// The options file the tests use unless they write their own: colours text 7, title 14,
// background 1, highlight 15 on 4; printer groups "27,64/18/15/18/12/".
inline constexpr int kText = 7, kTitle = 14, kBackground = 1, kHighlight = 15, kHighlightBackground = 4;
void write_options_file(const std::string& record1 = "  " + std::string(36, ' ') + "3.02",
                        const std::string& record2 = "27,64/18/15/18/12/",
                        const std::string& record3 = " 7 14  1 15  4");
// Writes raw bytes to a file in the current directory.
void write_file(const std::string& name, const std::string& bytes);
std::string read_file(const std::string& name);
// The lines of a CR LF text file (a missing file has none).
std::vector<std::string> file_lines(const std::string& name);

enum class Sex : char { male = '1', female = '2', unknown = ' ' };

class Database;

// One person record under construction; every setter returns the record for chaining.
class PersonRef {
 public:
  PersonRef(Database* db, int number) : db_(db), number_(number) {}
  int number() const { return number_; }
  operator int() const { return number_; }
  PersonRef& father(int n);
  PersonRef& mother(int n);
  PersonRef& parents(int father_number, int mother_number);
  PersonRef& spouse(int n);
  PersonRef& born(const std::string& date, int place = 0);
  PersonRef& died(const std::string& date, int place = 0);
  PersonRef& married(const std::string& date, int place = 0);
  // Marks this record as an additional marriage record (sequence "2", "3", ...) of `principal`.
  PersonRef& additional_of(int principal, char sequence = '2');
  PersonRef& notes(int first_note);
  // Writes `text` over the record from 1-based `position`, for damaged or odd fields.
  PersonRef& raw(int position, const std::string& text);

 private:
  Database* db_;
  int number_;
};

// A data base built from readable calls and written as KINROL.DB1, .DB2 and .DB4.
class Database {
 public:
  PersonRef person(const std::string& name, Sex sex = Sex::male);
  // An additional marriage record directly behind `principal`, repeating name and parents.
  PersonRef additional_marriage(int principal, int spouse);
  int place(const std::string& name);
  // A chain of note pad records; returns the number of the first.
  int note_pad(const std::vector<std::string>& lines);
  // A single note record with an explicit next number (for damaged chains).
  int note_record(int next, const std::string& text);
  std::string& record(int n) { return persons_.at(static_cast<std::size_t>(n - 1)); }
  int size() const { return static_cast<int>(persons_.size()); }
  void write(const std::string& dir = ".") const;

 private:
  std::vector<std::string> persons_;
  std::vector<std::string> places_;
  std::vector<std::string> notes_;
};

// The number as the data base writes it: zero-padded to `width`.
std::string padded(int value, int width);

// Every test starts in a fresh directory with the whole program state reset and the
// headless console installed; KINROLL_TODAY is 02-25-1986.
class KinrollTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Appends keys to the script: each character of a string is one key.
  template <typename... Args>
  void keys(const Args&... args) {
    (add_key(args), ...);
  }
  void add_key(const std::string& text);
  void add_key(const char* text) { add_key(std::string(text)); }
  void add_key(const NamedKey& k) { backend.keys.push_back(k.key); }

  // Runs `body` until the key script is used up where the program waits (true), or the
  // program ends (false, with `ended` set). Any other outcome fails the test.
  bool run(const std::function<void()>& body);
  // Starts the charts program (start-up and command loop) under run().
  bool start_charts();
  // Sets the console's colours so that report output uses the text colours of the options.
  void load_options();

  std::string screen_row(int row) const { return console::screen().row_text(row); }
  const console::Cell& cell(int row, int column) const { return console::screen().cell(row, column); }
  std::uint8_t attr(int fg, int bg) const { return console::make_attribute(fg, bg); }
  std::string printer_bytes() const { return read_file("LPT1.PRN"); }

  console::HeadlessBackend backend;
  std::optional<console::ProgramEnd> ended;
  std::filesystem::path dir;

 private:
  std::filesystem::path previous_dir_;
};

}  // namespace kinroll_test
