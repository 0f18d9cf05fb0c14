// Data base files found in a folder by name in any case, as the charts find KINROL.DB1 from
// kinrol.db1.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace exchange {

// The file in `dir` whose name is `name` in any case; nothing when there is none.
std::optional<std::filesystem::path> find_file(const std::filesystem::path& dir, const std::string& name);

}  // namespace exchange
