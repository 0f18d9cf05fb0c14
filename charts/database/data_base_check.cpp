// The data base check's frame: the three files read once and read-only, the findings'
// order, and the texts of a finding and of the summary.
#include "charts/database/data_base_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <tuple>

#include "charts/database/data_base_check_rules.h"
#include "charts/shell/settings.h"
#include "console/files.h"

namespace charts {
namespace {

// The name a message gives a file: the folder too when a drive letter sent it elsewhere.
std::string named_with_folder(const std::string& name, const std::string& path) {
  return name == path ? name : name + " (" + path + ")";
}

// The charts read no person past 999 and no place or note record past 9999 (four digits), so
// no more is read: a huge file, or a device that never ends, cannot hold the check up.
long records_to_read(int record_length) {
  return record_length == kPersonRecordLength ? kMaxPersons : 9999;
}

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Opened read-only, so nothing is ever created; a missing file is told apart from one that
// cannot be read. Only a regular file of the data folder is read (open_data_folder_file): a
// FIFO, a device or a link out of the folder is named and left unread.
CheckedFile read_data_file(const std::string& name, const std::string& folder, int record_length,
                             std::vector<std::string>& unreadable) {
  CheckedFile file;
  file.name = name;
  file.record_length = record_length;
  file.path = console::host_path(name, folder);
  const std::string what = named_with_folder(name, file.path);
  Descriptor d;
  std::string refusal;
  d.fd = console::open_data_folder_file(file.path, O_RDONLY, refusal);
  struct stat status {};
  if (d.fd < 0 || ::fstat(d.fd, &status) != 0) {
    if (!refusal.empty())
      unreadable.push_back(what + ": " + refusal);
    else if (errno == ENOENT)
      file.missing = true;
    else
      unreadable.push_back(what + ": " + std::strerror(errno));
    return file;
  }
  file.size = static_cast<long>(status.st_size);
  const std::size_t wanted =
      static_cast<std::size_t>(std::min(file.size, records_to_read(record_length) * record_length));
  file.bytes.resize(wanted);
  std::size_t got = 0;
  while (got < wanted) {
    const ssize_t n = ::read(d.fd, file.bytes.data() + got, wanted - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      unreadable.push_back(what + ": " + std::strerror(errno));
      return file;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // A file that shrank while it was read is taken as far as it went.
  file.bytes.resize(got);
  if (got < wanted) file.size = static_cast<long>(got);
  return file;
}

const std::string& file_name_of(int file) {
  if (file == kPlaceFile) return settings.db2_file_name;
  if (file == kNoteFile) return settings.db4_file_name;
  return settings.db1_file_name;
}

int file_order(int file) { return file == kPersonFile ? 0 : file == kPlaceFile ? 1 : 2; }

std::string counted(long n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

DataBaseCheck check_data_base(const std::string& folder) {
  DataBaseCheck data_check;
  const std::string where = folder.empty() ? "." : folder;
  const CheckedFile persons = read_data_file(settings.db1_file_name, where, kPersonRecordLength, data_check.unreadable);
  const CheckedFile places = read_data_file(settings.db2_file_name, where, kPlaceRecordLength, data_check.unreadable);
  const CheckedFile notes = read_data_file(settings.db4_file_name, where, kNoteRecordLength, data_check.unreadable);
  // Without a person file there is nothing to check; the charts would find the data base empty.
  if (persons.missing) data_check.unreadable.push_back(named_with_folder(persons.name, persons.path) + ": " + std::strerror(ENOENT));
  if (!data_check.unreadable.empty()) return data_check;

  check_files(data_check, persons, places, notes);
  std::stable_sort(data_check.findings.begin(), data_check.findings.end(), [](const Finding& a, const Finding& b) {
    return std::make_tuple(file_order(a.file), a.record, a.field.position) <
           std::make_tuple(file_order(b.file), b.record, b.field.position);
  });
  return data_check;
}

bool is_damaged_link(const Finding& finding) {
  return finding.kind == FindingKind::damaged_link || finding.kind == FindingKind::link_past_end;
}

bool link_is_damaged(const DataBaseCheck& data_check, int record, Field field) {
  return std::any_of(data_check.findings.begin(), data_check.findings.end(), [&](const Finding& f) {
    return f.file == kPersonFile && f.record == record && f.field.position == field.position && is_damaged_link(f);
  });
}

std::string field_name(int file, Field field) {
  struct Named {
    int file;
    Field field;
    const char* name;
  };
  static const Named names[] = {
      {kPersonFile, person_field::number, "person number"},
      {kPersonFile, person_field::sex, "sex code"},
      {kPersonFile, person_field::father, "father number"},
      {kPersonFile, person_field::mother, "mother number"},
      {kPersonFile, person_field::spouse, "spouse number"},
      {kPersonFile, person_field::marriage_sequence, "marriage sequence"},
      {kPersonFile, person_field::principal, "principal record number"},
      {kPersonFile, person_field::marriage_place, "marriage place number"},
      {kPersonFile, person_field::birth_place, "birth place number"},
      {kPersonFile, person_field::death_place, "death place number"},
      {kPersonFile, person_field::marriage_date, "marriage date"},
      {kPersonFile, person_field::birth_date, "birth date"},
      {kPersonFile, person_field::death_date, "death date"},
      {kPersonFile, person_field::name, "name"},
      {kPersonFile, person_field::note_start, "note pad start"},
      {kPlaceFile, place_field::name, "place name"},
      {kNoteFile, note_field::next, "next note number"},
      {kNoteFile, note_field::text, "note text"},
  };
  for (const Named& n : names)
    if (n.file == file && n.field.position == field.position && n.field.width == field.width) return n.name;
  return "";
}

std::string finding_line(const Finding& finding) {
  std::string line = file_name_of(finding.file);
  if (finding.record > 0) line += " record " + std::to_string(finding.record);
  const std::string field = field_name(finding.file, finding.field);
  if (!field.empty()) line += ", " + field;
  return line + ": " + finding.text;
}

std::string summary_line(const DataBaseCheck& data_check) {
  const std::size_t problems = data_check.findings.size();
  return counted(data_check.person_count, "person record", "person records") + ", " +
         counted(data_check.place_records, "place", "places") + ", " +
         counted(data_check.note_records, "note record", "note records") + ": " +
         (problems == 0 ? std::string("no problems found") : counted(static_cast<long>(problems), "problem", "problems") + " found");
}

}  // namespace charts
