// A data base folder read for export: the person, place and note pad files as bytes, cut by
// the charts' record readers. Reading never creates or changes a file in the folder.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace exchange {

struct StoredDataBase {
  std::vector<std::string> persons;  // records 1 to person_count(), as the person table loads them
  std::string places;                // KINROL.DB2 bytes (may be missing: empty)
  std::string notes;                 // KINROL.DB4 bytes

  int person_count() const { return static_cast<int>(persons.size()); }
  int place_count() const;
  int note_count() const;
  // Person record n, 1 to person_count().
  const std::string& person(int n) const { return persons[static_cast<std::size_t>(n - 1)]; }
  // Place k's text without trailing blanks; k 1 to place_count().
  std::string place(int k) const;
  // Note pad record k, 1 to note_count().
  std::string note_record(int k) const;
};

// The file in `dir` whose name is `name` in any case (as the charts find KINROL.DB1 from
// kinrol.db1); nothing when there is none.
std::optional<std::filesystem::path> find_file(const std::filesystem::path& dir, const std::string& name);

// Reads the data base in `dir`. A missing person file is a failure (the message says so);
// missing place and note pad files read as empty. Returns the reason of a failure or "".
std::string read_stored_data_base(const std::filesystem::path& dir, StoredDataBase& db);

}  // namespace exchange
