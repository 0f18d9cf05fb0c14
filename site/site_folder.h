// Where a site is written: a temporary folder beside the target, renamed into place only when
// every page is written, so that a failure, an end signal or a kill leaves the old site (or
// nothing) as it was. A site records the files it wrote (kManifest); what else the folder
// holds is the user's, and comes along into the new site. The run holds a lock on its
// temporary folder, so the next run knows the folders of runs no longer alive and clears
// them away, putting back what they held of the user's.
#pragma once
#include <sys/types.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace site {

// The list of the files and folders a site wrote ("persons/" for a folder), one a line,
// kept in the site's top folder.
inline constexpr const char* kManifest = ".kinroll-site";

class SiteFolder {
 public:
  // Checks the target before anything is made, ending with console::ProgramEnd{2, ...} when it
  // is not named or lies in or around one of the `protected_folders` (the data base's), and
  // with ProgramEnd{1, ...} when it exists and `force` is not given, or exists and is neither
  // empty nor a site this tool wrote. Then makes the temporary folder beside it;
  // ProgramEnd{1, "PATH: reason"} when that fails.
  SiteFolder(const std::filesystem::path& target, bool force, const std::vector<std::filesystem::path>& protected_folders);
  // Removes the temporary folder unless finish() put it in place, and gives SIGINT, SIGTERM
  // and SIGHUP back what they did before.
  ~SiteFolder();
  SiteFolder(const SiteFolder&) = delete;
  SiteFolder& operator=(const SiteFolder&) = delete;

  // Writes `bytes` as the file `relative` (folders separated by "/") of the new site; its
  // folders must have been made with make_folder. ProgramEnd{1, "PATH: reason"} on failure.
  // In a page writer, hands the file to the relay instead.
  void write(std::string_view relative, std::string_view bytes);
  // From now on write() hands every file to `relay` (a page writer sends it to the program).
  void relay(std::function<void(std::string_view relative, std::string_view bytes)> relay) { relay_ = std::move(relay); }
  void make_folder(const std::string& relative);
  // While the folder lives, SIGINT, SIGTERM and SIGHUP are noted instead of ending the
  // process at once: this ends with console::ProgramEnd{128 + signal, ""} once one came
  // (write() asks it first), so that the temporary folder is removed on the way out.
  static void stop_if_ended();
  static int end_signal();
  // Renames the new site into place, replacing the old one (with force) only then, and
  // bringing along everything of the old folder the old site did not write; returns those
  // paths (relative, "/" between folders).
  std::vector<std::string> finish();

  std::uintmax_t bytes() const { return bytes_; }
  int files() const { return files_; }

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  bool finished_ = false;
  std::uintmax_t bytes_ = 0;
  int files_ = 0;
  struct sigaction before_[3];
  // A page the site being replaced holds already, byte for byte, with the owner and
  // permissions a new file would get, is linked into the new site instead of written again:
  // it keeps its time, as a web server's or a copying tool's view of it should, and the old
  // site's removal has one file fewer to free. False where it is not so.
  bool link_unchanged(const std::string& relative, std::string_view bytes);
  // The old site's folder `relative` ("persons"), opened once; -1 where it is not a folder.
  int old_folder(const std::string& relative);

  int lock_ = -1;  // the temporary folder, locked while this run lives
  int old_ = -1;   // the site being replaced, while it is
  uid_t new_owner_ = 0;
  gid_t new_group_ = 0;
  mode_t new_mode_ = 0;
  std::vector<std::pair<std::string, int>> old_folders_;
  std::vector<char> compared_;
  std::vector<std::string> made_;  // what write() and make_folder() made, for the list
  std::function<void(std::string_view, std::string_view)> relay_;
};

// Clears the temporary folders of ended runs beside `target`: an old site set aside comes
// back where it stood when nothing stands there, and what the user had in the folder goes
// back into it.
void sweep_ended_runs(const std::filesystem::path& target);

// True for a folder holding a site this tool wrote (its list of files, or an index.html
// naming the generator, as sites before the list had).
bool is_kinroll_site(const std::filesystem::path& folder);

}  // namespace site
