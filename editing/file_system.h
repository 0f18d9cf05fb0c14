// The few file operations the store stands on, behind one interface: the POSIX realisation the
// programs use, and a fault-injecting one with which the tests fail or stop the store at its
// Nth write, fsync or rename (as LevelDB's Env and SQLite's crash tests do). Every operation
// returns the reason of a failure ("KINROL.DB1: No space left on device"), empty on success.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace editing {

using Path = std::filesystem::path;

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The whole file into `bytes`; `missing` is set (and nothing said) when it is not there.
  virtual std::string read(const Path& file, std::string& bytes, bool& missing) = 0;
  // Makes `file`, which must not exist yet (O_CREAT | O_EXCL, mode 0644 less the umask), and
  // writes `bytes` into it: one write. A file that is there is an error, never overwritten.
  virtual std::string create_new(const Path& file, std::string_view bytes) = 0;
  // Appends `bytes` to `file` (made when missing): one write.
  virtual std::string append(const Path& file, std::string_view bytes) = 0;
  // fsync of a file or of a folder (so a rename in it is on the disk): one fsync.
  virtual std::string sync(const Path& file_or_folder) = 0;
  // rename(2): atomic replacement of `to`, which must lie in the same file system.
  virtual std::string rename(const Path& from, const Path& to) = 0;
  // Removes a file; a file that is not there is no error.
  virtual std::string remove(const Path& file) = 0;
  virtual std::string make_folder(const Path& folder) = 0;
  // The names in `folder` (none when it is not there).
  virtual std::vector<std::string> list(const Path& folder) = 0;
};

// The real file system.
FileSystem& posix_file_system();

// What the fault-injecting file system does at its chosen operation.
enum class Fault {
  fail,  // the operation fails, as on a full disk (ENOSPC) or an I/O error; a write has
         // written half its bytes first
  stop,  // the process dies there: a write writes half its bytes, then SimulatedCrash is
         // thrown, and every later operation is refused until the test is done with it
};

// Thrown by the fault-injecting file system where the process would have been killed.
struct SimulatedCrash {};

// Counts the writes, fsyncs and renames it passes to the real file system, and at the one
// numbered `fault_at` (1 = the first; 0 = never) does `fault` instead. Its fsync is counted
// but not made: the stop it simulates is the process's, after which the page cache holds
// what was written.
class FaultyFileSystem : public FileSystem {
 public:
  FaultyFileSystem(int fault_at, Fault fault, int error_number = 28 /* ENOSPC */);
  std::string read(const Path& file, std::string& bytes, bool& missing) override;
  std::string create_new(const Path& file, std::string_view bytes) override;
  std::string append(const Path& file, std::string_view bytes) override;
  std::string sync(const Path& file_or_folder) override;
  std::string rename(const Path& from, const Path& to) override;
  std::string remove(const Path& file) override;
  std::string make_folder(const Path& folder) override;
  std::vector<std::string> list(const Path& folder) override;
  // The writes, fsyncs and renames counted so far (the one that faulted included).
  int operations() const { return counted_; }
  bool faulted() const { return faulted_; }

 private:
  // True when this counted operation is the one to fault.
  bool fault_here();
  std::string failure(const Path& file) const;
  int fault_at_;
  Fault fault_;
  int error_number_;
  int counted_ = 0;
  bool faulted_ = false;
};

}  // namespace editing
