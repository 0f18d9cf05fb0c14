// The harness behind every test: fresh directory, reset state, headless console.
#include "tests/support/harness.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "charts/shell/settings.h"
#include "charts/shell/startup.h"
#include "console/cp437.h"

namespace kinroll_test {
namespace fs = std::filesystem;

// Builds fixed-width data base files and runs the program against them in a directory of its own.
// Database holds each record as a string, and PersonRef overwrites fields in it by 1-based
// position; nothing reaches the disk until write() joins the records. KinrollTest::SetUp enters
// the directory, installs the headless backend and resets the charts state, and TearDown undoes
// the directory and backend steps. Tests queue keys first and then call run(), which turns the
// console's exceptions into a result.
std::string cp(const std::string& utf8) { return console::cp437::from_utf8(utf8); }

std::string padded(int value, int width) {
  std::string digits = std::to_string(value);
  // Only pads, never cuts: 7 at width 3 gives 007, but 1000 keeps four digits, which would spill
  // into the next field of a record.
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return digits;
}

namespace {

std::string fit(const std::string& text, std::size_t width) {
  std::string r = text;
  r.resize(width, ' ');
  return r;
}

void put(std::string& record, int position, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Position 83 is index 82. Bytes beyond the end are dropped, so a record keeps its length
    // whatever is written.
    const std::size_t at = static_cast<std::size_t>(position - 1) + i;
    if (at < record.size()) record[at] = text[i];
  }
}

}  // namespace

void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> file_lines(const std::string& name) {
  const std::string bytes = read_file(name);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A last piece without CR LF still counts as a line, while a closing CR LF adds no empty one. An
  // empty line in the middle is kept.
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

void write_options_file(const std::string& record1, const std::string& record2, const std::string& record3) {
  // Three records of 80 bytes with no separators, 240 bytes in all; longer text is cut.
  write_file("KINROL.OPT", fit(record1, 80) + fit(record2, 80) + fit(record3, 80));
}

PersonRef& PersonRef::father(int n) {
  // The record is looked up by number on each call, so a PersonRef stays usable when persons_
  // grows and moves its strings. The Database itself must stay where it is.
  put(db_->record(number_), 5, padded(n, 3));
  return *this;
}
PersonRef& PersonRef::mother(int n) {
  put(db_->record(number_), 8, padded(n, 3));
  return *this;
}
PersonRef& PersonRef::parents(int f, int m) { return father(f).mother(m); }
PersonRef& PersonRef::spouse(int n) {
  put(db_->record(number_), 11, padded(n, 3));
  return *this;
}
PersonRef& PersonRef::born(const std::string& date, int place) {
  put(db_->record(number_), 39, fit(date, 9));
  put(db_->record(number_), 22, padded(place, 4));
  return *this;
}
PersonRef& PersonRef::died(const std::string& date, int place) {
  put(db_->record(number_), 48, fit(date, 9));
  put(db_->record(number_), 26, padded(place, 4));
  return *this;
}
PersonRef& PersonRef::married(const std::string& date, int place) {
  put(db_->record(number_), 30, fit(date, 9));
  put(db_->record(number_), 18, padded(place, 4));
  return *this;
}
PersonRef& PersonRef::additional_of(int principal, char sequence) {
  put(db_->record(number_), 14, std::string(1, sequence));
  put(db_->record(number_), 15, padded(principal, 3));
  return *this;
}
PersonRef& PersonRef::notes(int first_note) {
  put(db_->record(number_), 83, padded(first_note, 4));
  return *this;
}
PersonRef& PersonRef::raw(int position, const std::string& text) {
  put(db_->record(number_), position, text);
  return *this;
}

PersonRef Database::person(const std::string& name, Sex sex) {
  // Positions in the 86-byte record: number 1-3, sex 4, father 5, mother 8, spouse 11, marriage
  // sequence 14, principal 15, places of marriage, birth and death 18, 22 and 26, their dates 30,
  // 39 and 48, name 57-82, first note 83. The setters rely on these, so a change here must be made
  // there too.
  const int n = static_cast<int>(persons_.size()) + 1;
  // A number field holds three digits; a 1000th record cannot carry its own number.
  std::string r = padded(n % 1000, 3) + static_cast<char>(sex) + "000" + "000" + "000" + "1" + "000" + "0000" + "0000" +
                  "0000" + std::string(27, ' ') + fit(name, 26) + "0000";
  persons_.push_back(r);
  return PersonRef(this, n);
}

// The record is appended at the end, so it follows its principal directly only if that was the
// last one added. For principal 3 of four records it becomes number 5.
PersonRef Database::additional_marriage(int principal, int spouse) {
  const std::string p = record(principal);  // a copy: adding the record moves the others
  PersonRef extra = person(p.substr(56, 26), static_cast<Sex>(p[3]));
  // Offset 4, length 6 covers the father and mother fields together, such as 001002.
  extra.raw(5, p.substr(4, 6)).spouse(spouse).additional_of(principal);
  return extra;
}

int Database::place(const std::string& name) {
  places_.push_back(fit(name, 20));
  return static_cast<int>(places_.size());
}

int Database::note_record(int next, const std::string& text) {
  notes_.push_back(padded(next, 4) + fit(text, 72) + "    ");
  return static_cast<int>(notes_.size());
}

int Database::note_pad(const std::vector<std::string>& lines) {
  const int first = static_cast<int>(notes_.size()) + 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Each record names its successor and the last one holds 0. Two lines in an empty data base
    // get the links 2 and 0.
    const int next = i + 1 < lines.size() ? first + static_cast<int>(i) + 1 : 0;
    note_record(next, lines[i]);
  }
  return first;
}

// The directory must already exist, since opening an output file does not create it. Records are
// joined without separators, so their fixed lengths alone mark where each begins.
void Database::write(const std::string& d) const {
  auto join = [](const std::vector<std::string>& records) {
    std::string all;
    for (const auto& r : records) all += r;
    return all;
  };
  write_file(d + "/KINROL.DB1", join(persons_));
  write_file(d + "/KINROL.DB2", join(places_));
  write_file(d + "/KINROL.DB4", join(notes_));
}

void KinrollTest::SetUp() {
  previous_dir_ = fs::current_path();
  std::random_device rd;
  // The process id and a random number keep tests running at the same time out of each other's
  // directories.
  dir = fs::temp_directory_path() / ("kinroll-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  fs::create_directories(dir);
  fs::current_path(dir);
  ::setenv("KINROLL_TODAY", "02-25-1986", 1);
  ::unsetenv("KINROLL_PRINTER");
  ::unsetenv("KINROLL_DRIVE_B");
  console::install_backend(&backend);
  charts::reset_charts_state();
}

void KinrollTest::TearDown() {
  // Devices are shut down while the backend is still installed. The backend is a member of this
  // fixture, so it must be uninstalled before the fixture is destroyed.
  console::shutdown_devices();
  console::install_backend(nullptr);
  // Leaves the directory before deleting it; the error code overload keeps a failed removal from
  // throwing.
  fs::current_path(previous_dir_);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

void KinrollTest::add_key(const std::string& text) {
  for (char c : text) backend.keys.push_back(console::char_key(c));
}

// A body that returns normally also gives true, so a caller that needs to know whether the script
// was consumed must check backend.keys, as report_of() does. Other exceptions pass through to the
// test framework.
bool KinrollTest::run(const std::function<void()>& body) {
  try {
    body();
  } catch (const console::ScriptEnded&) {
    return true;
  } catch (const console::ProgramEnd& end) {
    ended = end;
    return false;
  }
  return true;
}

bool KinrollTest::start_charts() { return run([] { charts::start_charts(); }); }

void KinrollTest::load_options() {
  charts::read_options_file();
  // The colours come from the settings, so the options file has to be read first.
  console::set_colour(charts::settings.text_colour, charts::settings.background_colour);
}

}  // namespace kinroll_test
