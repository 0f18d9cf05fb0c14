// Reading the written files back and checking them field by field, as the charts program
// cuts them, so a fault in the writing cannot pass unseen.
#pragma once
#include <filesystem>

#include "tools/make_database/problems.h"
#include "tools/make_database/records.h"

namespace make_database {

// The data base files in `dir` must hold `expected` byte for byte, in whole records whose
// fields are each in range.
void check_written_data_base(const std::filesystem::path& dir, const RecordFiles& expected, Problems& problems);

// KINROL.OPT in `dir` must be three option records: the version mark, no drives, five colours.
void check_written_options(const std::filesystem::path& dir, Problems& problems);

} // namespace make_database
