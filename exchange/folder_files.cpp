// Looking a file up by its name in any case.
#include "exchange/folder_files.h"

#include <system_error>

namespace exchange {
namespace {

// Tries the exact name first, then scans the folder itself, not its subfolders, comparing names
// with a-z folded to capitals.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

std::optional<std::filesystem::path> find_file(const std::filesystem::path& dir, const std::string& name) {
  std::error_code error;
  if (std::filesystem::is_regular_file(dir / name, error)) return dir / name;
  // Opening the folder clears the `error` a missing exact name left; a failure here sets it and
  // ends the loop.
  for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
    if (upper(it->path().filename().string()) == upper(name) && it->is_regular_file(error)) return it->path();
  return std::nullopt;
}

}  // namespace exchange
