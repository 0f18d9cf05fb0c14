// The records of the three files in memory, their fields, and the identities file's lines.
#include "editing/data_base.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

#include "editing/record_codec.h"

namespace editing {
namespace {

// A trailing piece shorter than `length` is not taken; decode_data_base refuses such files before
// it splits them, so nothing is dropped there.
std::vector<std::string> split_records(const std::string& bytes, std::size_t length) {
  std::vector<std::string> records;
  records.reserve(bytes.size() / length);
  for (std::size_t at = 0; at + length <= bytes.size(); at += length) records.push_back(bytes.substr(at, length));
  return records;
}

// Undoes split_records: records no operation touched come back byte for byte. Sizes are summed
// first so the result is allocated once.
std::string joined(const std::vector<std::string>& records) {
  std::string bytes;
  std::size_t size = 0;
  for (const auto& r : records) size += r.size();
  bytes.reserve(size);
  for (const auto& r : records) bytes += r;
  return bytes;
}

// An empty file passes, as 0 is a multiple of any length, and becomes a table without records.
std::string whole_records_problem(const char* file, const std::string& bytes, std::size_t length) {
  if (bytes.size() % length == 0) return "";
  return std::string(file) + " is not a whole number of " + std::to_string(length) +
         "-character records: let `kinroll check` show it, and mend it first";
}

}  // namespace

std::string decode_data_base(const std::string& db1, const std::string& db2, const std::string& db4, DataBase& db) {
  for (const std::string& problem :
       {whole_records_problem("KINROL.DB1", db1, charts::kPersonRecordLength),
        whole_records_problem("KINROL.DB2", db2, charts::kPlaceRecordLength),
        whole_records_problem("KINROL.DB4", db4, charts::kNoteRecordLength)})
    if (!problem.empty()) return problem;
  // Until here a refusal leaves the caller's `db` as it was; a refusal in the numbering loop below
  // leaves it holding the new records but no identities.
  db = DataBase{};
  db.persons = split_records(db1, charts::kPersonRecordLength);
  db.places = split_records(db2, charts::kPlaceRecordLength);
  db.notes = split_records(db4, charts::kNoteRecordLength);
  for (int n = 1; n <= db.count(); ++n) {
    // The limit is tested first, so a record beyond kMaxRecords is refused even when its number
    // matches. With five records where the third carries number 7, the message names records 3 to
    // 5.
    if (n > kMaxRecords || number(db.record(n), charts::person_field::number) != n)
      return "KINROL.DB1 record " + std::to_string(n) + " ends the person table, and records " + std::to_string(n) +
             " to " + std::to_string(db.count()) +
             " would be lost by a change: let `kinroll check` show it, and mend it first";
  }
  db.identities.assign(db.persons.size(), Identity{});
  return "";
}

// A number outside the table is ignored. The list is first brought to the length of `persons`,
// since it may be empty or lag behind added records; the entries gained are empty identities.
void set_identity(DataBase& db, int n, Identity id) {
  if (n < 1 || n > db.count()) return;
  if (db.identities.size() != db.persons.size()) db.identities.resize(db.persons.size());
  db.identities[static_cast<std::size_t>(n - 1)] = std::move(id);
}

std::string encode_persons(const DataBase& db) { return joined(db.persons); }
std::string encode_places(const DataBase& db) { return joined(db.places); }
std::string encode_notes(const DataBase& db) { return joined(db.notes); }

int number(const std::string& record, charts::Field f) { return charts::field_value(record, f); }
std::string text(const std::string& record, charts::Field f) { return charts::field_text(record, f); }
void set_number(std::string& record, charts::Field f, int value) { put_number(record, f, value); }
void set_text(std::string& record, charts::Field f, const std::string& value) { put_field(record, f, value); }

// Leading blanks stay: "  AB  " gives "  AB", and a field of blanks alone gives an empty string.
std::string trimmed(const std::string& field) {
  const std::size_t end = field.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : field.substr(0, end + 1);
}

// The link counts only when it points to an earlier record, and is followed one step. An
// additional marriage record 7 linked to 5 gives 5; linked to 9, or to itself, it gives 7.
int principal_of(const DataBase& db, int n) {
  if (n < 1 || n > db.count()) return n;
  const std::string& r = db.record(n);
  if (!charts::is_additional_marriage(r)) return n;
  const int p = charts::person_link(r, charts::person_field::principal);
  return p >= 1 && p < n ? p : n;
}

// The walk ends at the first record that is not an additional marriage of `principal`, so one
// lying further on is not found. If 6 and 7 name 5 and 8 does not, the result for 5 is 5, 6, 7.
// `principal` itself is returned unchecked.
std::vector<int> records_of(const DataBase& db, int principal) {
  std::vector<int> records{principal};
  for (int n = principal + 1; n <= db.count(); ++n) {
    const std::string& r = db.record(n);
    if (!charts::is_additional_marriage(r) || charts::person_link(r, charts::person_field::principal) != principal) break;
    records.push_back(n);
  }
  return records;
}

std::uint32_t crc32(const std::string& bytes) {
  // Built on the first call and kept: entry i is the effect of shifting byte i out of the
  // register, low bit first, hence the bit-reversed polynomial. Empty input gives 0, as the
  // initial and the final inversion cancel.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

namespace {

// Shared by writer and reader: decode_identities recognises the start of a section by it. Entry
// lines start with a digit, so they cannot be taken for one.
constexpr const char* kSectionMark = "# KINROL.GID: ";

std::string identities_header(const std::string& db1_bytes) {
  char hex[16];
  // Padded to eight digits because the reader rebuilds this line and compares it as a whole; any
  // change in its wording makes existing files unrecognised.
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(crc32(db1_bytes)));
  return std::string(kSectionMark) + "record identities of KINROL.DB1 of " + std::to_string(db1_bytes.size()) + " bytes, crc32 " +
         hex;
}

}  // namespace

std::string encode_identities(const DataBase& db, const std::string& db1_bytes) {
  // Clipped to the number of persons, so identities left over behind the last record are not
  // written.
  std::vector<Identity> ids(db.identities.begin(),
                            db.identities.begin() + static_cast<std::ptrdiff_t>(std::min(db.identities.size(), db.persons.size())));
  return encode_identities(ids, db1_bytes);
}

// The header is written even when no identity follows, so the reader still finds its section.
// Record 7 with xref I12, surname start 6 and length 5 becomes 007, I12, 6 and 5 between tabs;
// records without an xref get no line.
std::string encode_identities(const std::vector<Identity>& identities, const std::string& db1_bytes) {
  std::string text = identities_header(db1_bytes) + "\n";
  const std::size_t records = db1_bytes.size() / charts::kPersonRecordLength;
  for (std::size_t i = 0; i < records && i < identities.size(); ++i) {
    const Identity& id = identities[i];
    if (id.empty()) continue;
    char number_text[24];
    std::snprintf(number_text, sizeof number_text, "%03zu", i + 1);
    text += std::string(number_text) + "\t" + id.xref + "\t" + std::to_string(id.surname_start) + "\t" +
            std::to_string(id.surname_length) + "\n";
  }
  return text;
}

std::vector<Identity> decode_identities(const std::string& gid, const std::string& db1_bytes, int records,
                                        std::string& problem) {
  problem.clear();
  std::vector<Identity> ids(static_cast<std::size_t>(records < 0 ? 0 : records));
  std::istringstream lines(gid);
  std::string line;
  const std::string header = identities_header(db1_bytes);
  int line_number = 0;
  bool first = true;
  // Passes over sections of other person files without checking their entries. If the text runs
  // out, `line` holds something other than the header, which is what the test after the loop
  // relies on.
  while (std::getline(lines, line) && line != header) {
    ++line_number;
    // Every section opens with a first line of its own; a file that opens otherwise is none.
    if (first && line.rfind(kSectionMark, 0) != 0) break;
    first = false;
  }
  if (line != header) {
    problem = "KINROL.GID belongs to another KINROL.DB1 (it was changed by another program): the record identities are left out";
    return std::vector<Identity>(ids.size());
  }
  ++line_number;
  while (std::getline(lines, line) && line.rfind(kSectionMark, 0) != 0) {
    ++line_number;
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string number_text, xref, start_text, length_text;
    int n = 0, start = -1, length = -1;
    // A missing field makes the chain fail, and `n` then keeps its 0.
    const bool read = std::getline(fields, number_text, '\t') && std::getline(fields, xref, '\t') &&
                      std::getline(fields, start_text, '\t') && std::getline(fields, length_text);
    if (read) {
      n = std::atoi(number_text.c_str());
      start = std::atoi(start_text.c_str());
      length = std::atoi(length_text.c_str());
    }
    // Start is 1-based, so start + length is the column after the surname. With a width of 26,
    // start 22 and length 5 give 27 and pass; start 23 gives 28 and fails. Zero is accepted only
    // for both together, meaning unknown.
    const bool sound = read && !xref.empty() && n >= 1 && n <= records && start >= 0 && length >= 0 &&
                       start + length <= static_cast<int>(kNameWidth) + 1 && (start == 0) == (length == 0);
    if (!sound) {
      problem = "KINROL.GID line " + std::to_string(line_number) + " is not NNN, XREF, surname start and length: the record identities are left out";
      // One unsound line discards the identities already read too; the list keeps its length, so
      // callers can still index it by record.
      return std::vector<Identity>(ids.size());
    }
    // When a record number appears twice, the later line wins; records without a line keep an
    // empty identity.
    ids[static_cast<std::size_t>(n - 1)] = Identity{xref, start, length};
  }
  return ids;
}

}  // namespace editing
