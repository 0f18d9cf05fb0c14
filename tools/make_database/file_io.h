// Whole files written and read as bytes, a failure going to the problem list.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "tools/make_database/problems.h"

namespace make_database {

// Replaces the file with `bytes`; false (with the problem added) when it cannot be written.
bool write_file(const std::filesystem::path& path, const std::string& bytes, Problems& problems);

// The file's bytes; nothing (with the problem added) when it cannot be read.
std::optional<std::string> read_file(const std::filesystem::path& path, Problems& problems);

} // namespace make_database
