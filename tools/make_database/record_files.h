// Putting the files into a folder: a data base only once it is checked, then read back, and
// the options file; each ends with the problem list or a line saying what was written.
#pragma once
#include <filesystem>

#include "tools/make_database/database.h"
#include "tools/make_database/problems.h"

namespace make_database {

// Checks `db`, writes KINROL.DB1, .DB2 and .DB4 into `dir` (made when missing) and reads them
// back. Problems already found while reading the source are reported together with those of
// the whole. Returns the exit status: 0 written, 1 on any problem.
int write_data_base(const DataBase& db, const std::filesystem::path& dir, Problems& problems);

// Writes KINROL.OPT into `dir` (made when missing) and reads it back; the exit status as above.
int write_options(const std::filesystem::path& dir);

} // namespace make_database
