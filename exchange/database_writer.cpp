// Files put into a folder all at once.
#include "exchange/database_writer.h"

#include <fstream>
#include <system_error>
#include <unistd.h>

namespace exchange {
namespace {

// Replaces a set of files in one folder so that a reported failure puts the old ones back.
// write_files first writes every file under a temporary name, then moves each old file aside and
// renames the new one into its place. The vectors written and aside run parallel to files, index
// by index, and restore relies on that to undo the renames.
bool write_whole_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Buffered bytes may reach the disk only at close, so the stream is tested after it.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

std::string write_files(const std::filesystem::path& dir,
                        const std::vector<std::pair<std::string, std::string>>& files) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return "cannot make the folder " + dir.string() + ": " + error.message();
  for (const auto& [name, bytes] : files)
    if (std::filesystem::is_directory(dir / name, error)) return (dir / name).string() + " is a folder, not a file";
  // The temporaries lie in the target folder itself, so putting them in place is a plain rename.
  const std::string suffix = ".tmp" + std::to_string(::getpid());
  std::vector<std::filesystem::path> written;
  auto remove_written = [&written] {
    std::error_code ignored;
    for (const auto& path : written) std::filesystem::remove(path, ignored);
  };
  for (const auto& [name, bytes] : files) {
    const std::filesystem::path temporary = dir / (name + suffix);
    // Noted before writing, so that a half-written temporary is removed as well.
    written.push_back(temporary);
    if (!write_whole_file(temporary, bytes)) {
      remove_written();
      return "cannot write " + temporary.string();
    }
  }
  // The files that are there are moved aside first, so that a rename failing half-way can
  // put every one of them back.
  std::vector<std::filesystem::path> aside(files.size());
  // Undoes the first `done` files: one without an old copy is removed, the others get theirs back.
  // Temporaries not yet renamed go last.
  auto restore = [&](std::size_t done) {
    std::error_code ignored;
    for (std::size_t j = 0; j < done; ++j) {
      if (aside[j].empty()) std::filesystem::remove(dir / files[j].first, ignored);
      else std::filesystem::rename(aside[j], dir / files[j].first, ignored);
    }
    remove_written();
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::filesystem::path target = dir / files[i].first;
    // symlink_status looks at a link itself, so even a link that leads nowhere is moved aside.
    if (std::filesystem::exists(std::filesystem::symlink_status(target, error))) {
      aside[i] = dir / (files[i].first + ".old" + std::to_string(::getpid()));
      std::filesystem::rename(target, aside[i], error);
      if (error) {
        aside[i].clear();
        // File i was never moved, so only those before it are undone: a failure at i = 2 restores
        // 0 and 1.
        restore(i);
        return "cannot replace " + target.string() + ": " + error.message();
      }
    }
    std::filesystem::rename(written[i], target, error);
    if (error) {
      // Here file i may already be aside, so it is included.
      restore(i + 1);
      return "cannot write " + target.string() + ": " + error.message();
    }
  }
  std::error_code ignored;
  // Old copies go only once every new file is in place; failing to remove one is not reported.
  for (const auto& old : aside)
    if (!old.empty()) std::filesystem::remove(old, ignored);
  return "";
}

}  // namespace exchange
