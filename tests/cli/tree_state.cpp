// Walks a folder without following links and says what each entry is and holds.
#include "tests/cli/tree_state.h"

#include <fstream>
#include <sstream>

namespace kinroll_test {

namespace fs = std::filesystem;

TreeState tree_state(const fs::path& root) {
  TreeState state;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // Lexically: fs::relative would follow a link and name the file it leads to.
    const std::string name = entry.path().lexically_relative(root).string();
    const fs::file_status status = entry.symlink_status();
    if (fs::is_symlink(status)) {
      state[name] = "link " + fs::read_symlink(entry.path()).string();
    } else if (fs::is_regular_file(status)) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      state[name] = "file " + bytes.str();
    } else if (fs::is_directory(status)) {
      state[name] = "folder";
    } else if (fs::is_fifo(status)) {
      state[name] = "fifo";
    } else if (fs::is_character_file(status)) {
      state[name] = "character device";
    } else {
      state[name] = "other";
    }
  }
  return state;
}

std::vector<std::string> temporary_names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".kinroll-") != std::string::npos)
      names.push_back(entry.path().filename().string());
  return names;
}

}  // namespace kinroll_test
