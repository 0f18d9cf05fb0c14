// The data base as the editing operations hold it: the records of the three files as they are
// on the disk (so a field no operation touches keeps its bytes), the record identities that
// travel with the person records, and the readers and writers of single fields.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "charts/database/records.h"

namespace editing {

// Who a person record is in another program: the GEDCOM XREF it came from and where its
// surname lies in the 26-character name field (1-based start and length; 0 0 when unknown).
struct Identity {
  std::string xref;
  int surname_start = 0;
  int surname_length = 0;
  bool empty() const { return xref.empty(); }
  bool operator==(const Identity&) const = default;
};

struct DataBase {
  std::vector<std::string> persons;  // person record n (86 bytes) at index n - 1
  std::vector<std::string> places;   // place record k (20 bytes) at index k - 1
  std::vector<std::string> notes;    // note pad record k (80 bytes) at index k - 1
  std::vector<Identity> identities;  // beside persons, one per record (empty: none)
  // Set by the reorganisation when it renumbered the place or note pad records; every other
  // operation only adds records behind the old ones. (The store sees for itself which it is.)
  bool places_rewritten = false;
  bool notes_rewritten = false;

  int count() const { return static_cast<int>(persons.size()); }
  std::string& record(int n) { return persons.at(static_cast<std::size_t>(n - 1)); }
  const std::string& record(int n) const { return persons.at(static_cast<std::size_t>(n - 1)); }
};

// Gives person record n the identity `id` (an empty one takes it away). The operations carry
// identities along when they renumber records; a new record has none.
void set_identity(DataBase& db, int n, Identity id);

// The data base of the bytes of KINROL.DB1, .DB2 and .DB4. Returns the reason why the files
// cannot be edited safely, empty when they can: a file that is not a whole number of
// records, or a person file holding records behind the person table (a person number that
// does not match its record, or more than 999 records), which an edit would lose.
std::string decode_data_base(const std::string& db1, const std::string& db2, const std::string& db4, DataBase& db);
std::string encode_persons(const DataBase& db);
std::string encode_places(const DataBase& db);
std::string encode_notes(const DataBase& db);

// Field access on a person record; numbers as the charts read them (charts::field_value).
int number(const std::string& record, charts::Field f);
std::string text(const std::string& record, charts::Field f);
void set_number(std::string& record, charts::Field f, int value);
void set_text(std::string& record, charts::Field f, const std::string& value);
// The field's text without its trailing blanks.
std::string trimmed(const std::string& field);

// The principal record of person record n (n itself on a principal record).
int principal_of(const DataBase& db, int n);
// The records of the individual whose principal record is `principal`: it and the additional
// marriage records directly behind it that name it.
std::vector<int> records_of(const DataBase& db, int principal);

// CRC-32 (the zlib polynomial) of `bytes`: ties the identities file to its person file.
std::uint32_t crc32(const std::string& bytes);

// The text of KINROL.GID for `db`: a first line naming the person file it belongs to by size
// and checksum, then one line per record with an identity:
// NNN<TAB>XREF<TAB>SURNAME-START<TAB>SURNAME-LENGTH.
std::string encode_identities(const DataBase& db, const std::string& db1_bytes);
// The same for the identities `identities` of the records of `db1_bytes` (one per record).
std::string encode_identities(const std::vector<Identity>& identities, const std::string& db1_bytes);
// The identities of KINROL.GID's text for the person file `db1_bytes`, one per record of
// `records`. While a change is made the file holds the identities of more than one person
// file, each under its own first line; those under the first line naming `db1_bytes` count.
// A file that belongs to another person file, or that cannot be read, gives none and sets
// `problem`.
std::vector<Identity> decode_identities(const std::string& gid, const std::string& db1_bytes, int records,
                                        std::string& problem);

}  // namespace editing
