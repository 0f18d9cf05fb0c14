// Record and text files under their numbers. Data base files are opened read-only and a
// missing file is created empty, as the programs expect; every text line written is flushed.
#include "console/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "console/console.h"
#include "console/cp437.h"

namespace console {
namespace {

namespace fs = std::filesystem;

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

struct OpenFile {
  std::string name;
  std::string path;  // where the name led on the host
  FilePtr handle;
  bool is_record = false;
  int record_length = 0;
  long last_record = 0;
  std::string buffer;
  TextMode mode = TextMode::input;
  // A record file is read a block at a time: one read for a whole person table instead of a
  // seek and a read per record. The programs never write these files while they hold them.
  // The block is never filled with zeros first (128 KB of them for each file opened).
  std::unique_ptr<char[]> block;
  std::size_t block_capacity = 0;
  std::size_t block_length = 0;  // the bytes read into it
  long block_start = -1;
  // A text file's size as its lines were written; -1 until it is first needed.
  long long written_size = -1;
};

// A whole person file of 999 records (86 KB) is one block.
constexpr std::size_t kBlockSize = 1 << 17;

std::map<int, OpenFile>& files() {
  static std::map<int, OpenFile> table;
  return table;
}

// The host's reason for the last file operation that returned false.
std::string& last_failure() {
  static std::string reason;
  return reason;
}

OpenFile& file(int number) {
  auto it = files().find(number);
  if (it == files().end()) throw ProgramEnd{1, "File #" + std::to_string(number) + " is not open", ""};
  return it->second;
}

// The program's name for a file in host text, with the folder it stands for when a drive
// letter mapped it elsewhere, so that a failure says where it looked. The folder's name is
// the host's own and stays as it is.
std::string named_with_folder(const std::string& name, const std::string& path) {
  const std::string shown = cp437::to_utf8(name);
  if (name.size() < 2 || name[1] != ':') return shown;
  return shown + " (" + path + ")";
}

// Why a file could not be opened: the data folder's refusal, else the host's reason.
std::string open_failure(const std::string& refusal) { return refusal.empty() ? std::strerror(errno) : refusal; }

// Takes the descriptor into a stream; returns the reason it could not, empty on success.
std::string into_stream(int fd, const char* mode, FilePtr& handle) {
  std::FILE* f = ::fdopen(fd, mode);
  if (!f) {
    const int error = errno;
    ::close(fd);
    return std::strerror(error);
  }
  handle = FilePtr(f);
  return {};
}

// Opening for reading creates a missing file first, as the PC did for a random file; the
// new file is made where the name stands, never through a link. Every file is a data folder
// file (open_data_folder_file) and close-on-exec: a printer command started meanwhile does
// not get it. Returns the reason of a failure, empty on success.
std::string open_or_create(const std::string& path, FilePtr& handle) {
  std::string refusal;
  int fd = open_data_folder_file(path, O_RDONLY, refusal);
  if (fd < 0 && refusal.empty() && errno == ENOENT) {
    const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (made < 0) return std::strerror(errno);
    ::close(made);
    fd = open_data_folder_file(path, O_RDONLY, refusal);
  }
  if (fd < 0) return open_failure(refusal);
  return into_stream(fd, "rb", handle);
}

// The Diskette-File is written only as a regular file of its folder: a link that a data
// folder brought along must not send chart lines, which hold the folder's names and notes,
// into a file of the user's elsewhere (a shell's start file). It is read as it is named.
std::string open_text_file(const std::string& path, TextMode mode, FilePtr& handle) {
  if (mode == TextMode::input) {
    std::FILE* f = std::fopen(path.c_str(), "rbe");
    if (!f) return std::strerror(errno);
    handle = FilePtr(f);
    return {};
  }
  std::string refusal;
  const int flags = O_WRONLY | O_CREAT | (mode == TextMode::output ? O_TRUNC : O_APPEND);
  const int fd = open_data_folder_file(path, flags, refusal);
  if (fd < 0) return open_failure(refusal);
  return into_stream(fd, mode == TextMode::output ? "wb" : "ab", handle);
}

// Opens file `number` and returns an empty text, or the reason with the file left closed. A
// folder is no file, although the host would open it for reading.
std::string open_file(int number, const std::string& name, bool is_record, int record_length, TextMode mode) {
  close(number);
  OpenFile f;
  f.name = name;
  f.path = host_path(name);
  f.is_record = is_record;
  f.mode = mode;
  f.record_length = record_length > 0 ? record_length : 1;
  const std::string failure = is_record ? open_or_create(f.path, f.handle) : open_text_file(f.path, mode, f.handle);
  if (!failure.empty()) return failure;
  struct stat info {};
  if (::fstat(::fileno(f.handle.get()), &info) == 0 && S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
  if (is_record) f.buffer.assign(static_cast<std::size_t>(f.record_length), '\0');
  files()[number] = std::move(f);
  return {};
}

[[noreturn]] void file_failure_end(const std::string& name, const std::string& path, const std::string& reason) {
  throw ProgramEnd{1, named_with_folder(name, path) + ": " + reason, ""};
}

[[noreturn]] void file_failure_end(const std::string& name, const std::string& path, int error_number) {
  file_failure_end(name, path, std::strerror(error_number));
}

bool note_failure(const std::string& reason) {
  last_failure() = reason;
  return false;
}

bool note_failure(int error_number) { return note_failure(std::strerror(error_number)); }

// The folder a data folder file's path names it in.
std::string folder_of(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? "." : parent.string();
}

// Whether the resolved path `resolved` lies inside `folder` (resolved here).
bool lies_inside(const std::string& resolved, const std::string& folder) {
  char real_folder[PATH_MAX];
  if (!::realpath(folder.c_str(), real_folder)) return false;
  std::string prefix = real_folder;
  if (prefix.back() != '/') prefix += '/';
  return resolved.starts_with(prefix);
}

}  // namespace

bool same_name_ignoring_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat x {}, y {};
  if (::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino)
    return true;
  // The names first: resolving the folders takes a look at every folder above them.
  if (!same_name_ignoring_case(fs::path(a).filename().string(), fs::path(b).filename().string())) return false;
  std::error_code ec1, ec2;
  const fs::path folder_a = fs::weakly_canonical(fs::absolute(a).parent_path(), ec1);
  const fs::path folder_b = fs::weakly_canonical(fs::absolute(b).parent_path(), ec2);
  return !ec1 && !ec2 && folder_a == folder_b;
}

int open_data_folder_file(const std::string& path, int flags, std::string& refusal) {
  refusal.clear();
  std::string opened = path;
  struct stat link {};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) {
      refusal = "a link to no file";
      return -1;
    }
    if (!lies_inside(resolved, folder_of(path))) {
      refusal = "a link out of its folder";
      return -1;
    }
    opened = resolved;
  }
  // A FIFO or a device is never waited for: the open must not block, only to be refused.
  const int fd = ::open(opened.c_str(), (flags & ~O_TRUNC) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    // A link put in its place meanwhile, or a FIFO that no one reads.
    if (errno == ELOOP) refusal = "a link out of its folder";
    if (errno == ENXIO) refusal = "not a regular file";
    return -1;
  }
  struct stat info {};
  const int error = ::fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
  if (error != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    if (error == 0) refusal = "not a regular file";
    errno = error;
    return -1;
  }
  if ((flags & O_TRUNC) != 0 && ::ftruncate(fd, 0) != 0) {
    const int truncate_error = errno;
    ::close(fd);
    errno = truncate_error;
    return -1;
  }
  // Reading and writing wait as they always have.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string host_path(const std::string& dos_name) { return host_path(dos_name, "."); }

std::string host_path(const std::string& dos_name, const std::string& current_folder) {
  std::string name = dos_name;
  fs::path dir = current_folder.empty() ? "." : current_folder;
  if (name.size() >= 2 && name[1] == ':') {
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (std::isalpha(static_cast<unsigned char>(drive))) {
      const std::string variable = std::string("KINROLL_DRIVE_") + drive;
      if (const char* value = std::getenv(variable.c_str()); value && *value) dir = value;
    }
    name = name.substr(2);
  }
  // A name with a folder in it is a host path already, found as it is written.
  if (name.find('/') != std::string::npos) return (dir / name).string();
  // A file of the name as written is taken before any other case of it; only a name not there
  // as written is looked for in the folder's listing, which is read once.
  struct stat info {};
  if (::lstat((dir / name).c_str(), &info) == 0) return (dir / name).string();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string found = entry.path().filename().string();
    if (same_name_ignoring_case(found, name)) return (dir / found).string();
  }
  return (dir / name).string();
}

void device_failure(const std::string& name, int error_number) {
  throw ProgramEnd{1, name + ": " + std::strerror(error_number), ""};
}

void open_records(int number, const std::string& name, int record_length) {
  if (const std::string failure = open_file(number, name, true, record_length, TextMode::input); !failure.empty())
    file_failure_end(name, host_path(name), failure);
}

bool try_open_records(int number, const std::string& name, int record_length) {
  const std::string failure = open_file(number, name, true, record_length, TextMode::input);
  return failure.empty() || note_failure(failure);
}

const std::string& read_record(int number, long record_no) {
  OpenFile& f = file(number);
  const auto record_length = static_cast<std::size_t>(f.record_length);
  f.last_record = record_no;
  if (record_no < 1) return f.buffer.assign(record_length, '\0');
  const long offset = (record_no - 1) * static_cast<long>(f.record_length);
  const long length = static_cast<long>(record_length);
  const long block_end = f.block_start + static_cast<long>(f.block_length);
  const std::size_t block_size = std::max(kBlockSize, record_length);
  // A block that came back short ends where the file ends: a record behind that is code-0
  // characters without asking the disk again (a chart's search runs on to record 999).
  const bool block_holds_end = f.block_length < block_size + record_length;
  const bool in_block =
      f.block_start >= 0 && offset >= f.block_start && (offset + length <= block_end || block_holds_end);
  if (!in_block) {
    // Blocks start on a multiple of their size, and reach one record past it, so a walk that
    // goes back and forth in the file reads each part once.
    const long start = offset - offset % static_cast<long>(kBlockSize);
    if (f.block_capacity < block_size + record_length) {
      f.block_capacity = block_size + record_length;
      f.block = std::make_unique_for_overwrite<char[]>(f.block_capacity);
    }
    ssize_t got = -1;
    do {
      got = ::pread(::fileno(f.handle.get()), f.block.get(), block_size + record_length, static_cast<off_t>(start));
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      f.block_start = -1;
      f.buffer.assign(record_length, '\0');
      file_failure_end(f.name, f.path, errno);
    }
    f.block_length = static_cast<std::size_t>(got);
    f.block_start = start;
  }
  // Past the end the record keeps its code-0 characters, a short last record is padded with them.
  const long available = std::min(length, f.block_start + static_cast<long>(f.block_length) - offset);
  if (available > 0)
    f.buffer.assign(f.block.get() + (offset - f.block_start), static_cast<std::size_t>(available));
  else
    f.buffer.clear();
  f.buffer.resize(record_length, '\0');
  return f.buffer;
}

const std::string& read_next_record(int number) { return read_record(number, file(number).last_record + 1); }

const std::string& record_buffer(int number) { return file(number).buffer; }

void open_text(int number, const std::string& name, TextMode mode) {
  if (const std::string failure = open_file(number, name, false, 0, mode); !failure.empty())
    file_failure_end(name, host_path(name), failure);
}

bool try_open_text(int number, const std::string& name, TextMode mode) {
  const std::string failure = open_file(number, name, false, 0, mode);
  return failure.empty() || note_failure(failure);
}

bool write_text_line(int number, const std::string& text) {
  OpenFile& f = file(number);
  const int fd = ::fileno(f.handle.get());
  // The size is asked for once and then kept up, not asked again for every line.
  if (f.written_size < 0) {
    struct stat info {};
    if (::fstat(fd, &info) == 0) f.written_size = static_cast<long long>(info.st_size);
  }
  const bool sized = f.written_size >= 0;
  // Written past stdio, so a failed line leaves nothing behind in a buffer to come out later.
  const std::string line = text + "\r\n";
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      const int error = n < 0 ? errno : ENOSPC;
      // A line that did not reach the disk whole is taken back, so that the next chart
      // written to the file does not go on from the middle of it.
      if (sized && done > 0 && ::ftruncate(fd, static_cast<off_t>(f.written_size)) != 0) {
        // A file the host will not even cut back keeps its broken line; the failure is said.
      }
      close(number);
      return note_failure(error);
    }
  }
  if (sized) f.written_size += static_cast<long long>(line.size());
  return true;
}

std::string read_text_line(int number) {
  OpenFile& f = file(number);
  std::string line;
  std::FILE* h = f.handle.get();
  for (int c = std::getc(h); c != EOF; c = std::getc(h)) {
    if (c == '\n') break;
    if (c == '\r') {
      const int next = std::getc(h);
      if (next != '\n' && next != EOF) std::ungetc(next, h);
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  if (std::ferror(h)) file_failure_end(f.name, f.path, errno);
  return line;
}

bool at_end(int number) {
  OpenFile& f = file(number);
  std::FILE* h = f.handle.get();
  const int c = std::getc(h);
  // A failing disk is a device error, not the end of the file.
  if (c == EOF && std::ferror(h)) file_failure_end(f.name, f.path, errno);
  if (c == EOF) return true;
  std::ungetc(c, h);
  return false;
}

long file_length(int number) {
  OpenFile& f = file(number);
  // The length of the file that is read, which a writer may since have renamed a new one over.
  struct stat opened {};
  if (f.handle && ::fstat(::fileno(f.handle.get()), &opened) == 0) return static_cast<long>(opened.st_size);
  std::error_code ec;
  const auto size = fs::file_size(f.path, ec);
  return ec ? 0 : static_cast<long>(size);
}

bool still_named(int number) {
  OpenFile& f = file(number);
  struct stat opened {}, named {};
  if (!f.handle || ::fstat(::fileno(f.handle.get()), &opened) != 0 || ::stat(f.path.c_str(), &named) != 0) return false;
  return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

void close(int number) { files().erase(number); }

void close_all_files() { files().clear(); }

std::string file_failure() { return last_failure(); }

}  // namespace console
