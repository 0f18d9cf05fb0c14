// The three data base files read whole, read-only, and cut into records as the charts do.
#include "exchange/stored_data_base.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "charts/database/records.h"

namespace exchange {
namespace {

// Changes ASCII letters only; other bytes stay as they are, whatever the locale.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Binary mode keeps each byte at its offset, which the cutting into records depends on. An empty
// file succeeds with empty bytes, since the failed insertion marks `out` and not `in`.
bool read_whole_file(const std::filesystem::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  bytes = out.str();
  return !in.bad();
}

// Record k of `bytes`; a short last record is padded with code 0, as the charts read it.
std::string record_of(const std::string& bytes, int k, int length) {
  const std::size_t start = static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(length);
  std::string record = start < bytes.size() ? bytes.substr(start, static_cast<std::size_t>(length)) : "";
  record.resize(static_cast<std::size_t>(length), '\0');
  return record;
}

// Rounds up so that a short last record counts: 300 bytes in records of 128 make 3, and no bytes
// make 0.
int records_in(const std::string& bytes, int length) {
  return static_cast<int>((bytes.size() + static_cast<std::size_t>(length) - 1) / static_cast<std::size_t>(length));
}

}  // namespace

int StoredDataBase::place_count() const { return records_in(places, charts::kPlaceRecordLength); }
int StoredDataBase::note_count() const { return records_in(notes, charts::kNoteRecordLength); }

std::string StoredDataBase::place(int k) const {
  std::string text = charts::field_text(record_of(places, k, charts::kPlaceRecordLength), charts::place_field::name);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string StoredDataBase::note_record(int k) const { return record_of(notes, k, charts::kNoteRecordLength); }

// The exact name wins over one that differs in case. Errors go into the error code instead of
// being thrown, so a folder that cannot be listed gives nothing.
std::optional<std::filesystem::path> find_file(const std::filesystem::path& dir, const std::string& name) {
  std::error_code error;
  if (std::filesystem::is_regular_file(dir / name, error)) return dir / name;
  for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
    if (upper(it->path().filename().string()) == upper(name) && it->is_regular_file(error)) return it->path();
  return std::nullopt;
}

std::string read_stored_data_base(const std::filesystem::path& dir, StoredDataBase& db) {
  // Emptied first, so nothing of an earlier read remains when this one fails or a file is missing.
  db = StoredDataBase{};
  const auto person_file = find_file(dir, "KINROL.DB1");
  if (!person_file) return dir.string() + ": no data base here (KINROL.DB1 is missing)";
  std::string bytes;
  if (!read_whole_file(*person_file, bytes)) return person_file->string() + ": cannot be read";
  // The data base is the leading run of records whose person number is their record number.
  const int records = records_in(bytes, charts::kPersonRecordLength);
  // Stops at the first record whose number differs, even if later ones match: numbers 1, 2, 3, 0,
  // 5 load three persons. This keeps record n at persons[n - 1], where person() looks for it.
  for (int n = 1; n <= records && n <= charts::kMaxPersons; ++n) {
    std::string record = record_of(bytes, n, charts::kPersonRecordLength);
    if (charts::field_value(record, charts::person_field::number) != n) break;
    db.persons.push_back(std::move(record));
  }
  // A file that is not found leaves its target empty and is no failure; one that is found but
  // cannot be read ends the read with a message, with the persons already loaded in db.
  for (const auto& [name, target] : {std::pair{"KINROL.DB2", &db.places}, std::pair{"KINROL.DB4", &db.notes}}) {
    const auto path = find_file(dir, name);
    if (path && !read_whole_file(*path, *target)) return path->string() + ": cannot be read";
  }
  return "";
}

}  // namespace exchange
