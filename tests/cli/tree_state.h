// A folder's whole tree as text, for tests that must show that nothing in it changed.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kinroll_test {

// Each entry under `root` by its path from there, links not followed: "file BYTES",
// "link TARGET", "folder", "fifo", "character device" or "other".
using TreeState = std::map<std::string, std::string>;
TreeState tree_state(const std::filesystem::path& root);

// The names in `folder` that hold a writer's temporary mark (".kinroll-").
std::vector<std::string> temporary_names(const std::filesystem::path& folder);

}  // namespace kinroll_test
