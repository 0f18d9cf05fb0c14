// Inside the data base check: a data base file as read, and the rules applied to the three.
#pragma once
#include <string>

#include "charts/database/data_base_check.h"

namespace charts {

struct CheckedFile {
  std::string name;  // as the settings name it
  std::string path;  // where it was looked for
  int record_length = 1;
  long size = 0;       // the file's length in bytes
  std::string bytes;  // its first records, as many as the charts could ever read
  bool missing = false;

  // Records in the file, a short last record counted.
  long records() const { return (size + record_length - 1) / record_length; }
  // Record n as the console reads it: past the end, and after a short last record, code 0.
  std::string record(long n) const;
  // The bytes the file holds of record n (fewer than a record for a short last one).
  std::string stored(long n) const;
};

// Adds the findings of the three files to `data_check` and sets its counts.
void check_files(DataBaseCheck& data_check, const CheckedFile& persons, const CheckedFile& places,
                   const CheckedFile& notes);

}  // namespace charts
