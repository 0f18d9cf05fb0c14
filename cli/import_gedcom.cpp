// `kinroll import-gedcom`: a family tree from any genealogy program as a Kinroll data base.
// Everything that does not fit is said as a warning with its line; the files are written
// only when the whole import has worked, and an existing data base only with --force.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "cli/command.h"
#include "editing/store.h"
#include "exchange/database_writer.h"
#include "exchange/folder_files.h"
#include "exchange/gedcom_import.h"
#include "exchange/text_encoding.h"

namespace cli {
namespace {

// What is read of a file at most unless --max-size says more: no family tree comes near it,
// and a device or a damaged file that never ends stops here.
constexpr std::uint64_t kReadLimit = std::uint64_t{1} << 30;
constexpr std::size_t kChunk = std::size_t{1} << 20;

struct ImportOptions {
  std::string file;
  std::string into;
  std::string root;
  bool force = false;
  bool quiet = false;
  bool no_notes_for_cuts = false;
  std::uint64_t max_size = kReadLimit;
};

std::string size_text(std::uint64_t bytes) {
  if (bytes % (std::uint64_t{1} << 30) == 0) return std::to_string(bytes >> 30) + " GiB";
  if (bytes % (std::uint64_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

// Closes the file however the reading ends.
struct OpenFile {
  int fd = -1;
  bool own = false;
  ~OpenFile() {
    if (own && fd >= 0) ::close(fd);
  }
};

// The bytes of the file being imported: a regular file mapped, read where it lies (its pages
// let go again once read past, so that a large file never needs its size in memory), or what
// a pipe or a device gives, read into memory.
class Input {
 public:
  Input() = default;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  ~Input() {
    if (map_ != nullptr) {
      ::munmap(map_, size_);
      ::sigaction(SIGBUS, &old_bus_, nullptr);
    }
  }

  std::string_view bytes() const { return map_ != nullptr ? std::string_view(static_cast<const char*>(map_), size_) : std::string_view(read_); }

  // The mapped pages before `offset` leave memory; read again, they come back from the file.
  // Each reading of the bytes goes from their start to their end.
  void read_past(std::size_t offset) {
    if (map_ == nullptr) return;
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t end = std::min(offset, size_) / page * page;
    if (end < released_) released_ = 0;  // a further reading from the start
    // A page let go and read again (a reading may look a few bytes back) brings back the whole
    // folio of the page cache it lies in, up to 2 MiB: that part is let go once more.
    const std::size_t from = released_ > kFolio ? released_ - kFolio : 0;
    if (end > released_) ::madvise(static_cast<char*>(map_) + from, end - from, MADV_DONTNEED);
    released_ = std::max(released_, end);
  }

  // Maps the regular file open at `fd`; false when it cannot be mapped (then it is read).
  bool map(int fd, std::size_t size, const std::string& file) {
    if (size == 0) return false;
    void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (at == MAP_FAILED) return false;
    map_ = at;
    size_ = size;
    // A file cut short by another program while it is read leaves pages that cannot be
    // read: that is said and the import ends, before anything is written.
    cut_short_message() = "kinroll: " + file + ": the file was cut short while it was read; nothing was written\n";
    struct sigaction bus {};
    bus.sa_handler = [](int) {
      const std::string& message = cut_short_message();
      [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message.data(), message.size());
      ::_exit(1);
    };
    ::sigemptyset(&bus.sa_mask);
    ::sigaction(SIGBUS, &bus, &old_bus_);
    return true;
  }

  std::string& read() { return read_; }

 private:
  static std::string& cut_short_message() {
    static std::string message;
    return message;
  }
  static constexpr std::size_t kFolio = std::size_t{2} << 20;
  void* map_ = nullptr;
  std::size_t size_ = 0;
  std::size_t released_ = 0;
  struct sigaction old_bus_ {};
  std::string read_;
};

// The file's bytes, mapped where it is a regular file, else read in pieces: what cannot be a
// GEDCOM file (NUL bytes, no level number at its start) is refused at its first piece, and
// nothing past the read limit is read.
void read_input(const std::string& file, std::uint64_t limit, Input& input) {
  OpenFile in;
  if (file == "-") {
    in.fd = STDIN_FILENO;
  } else {
    in.fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    in.own = true;
    if (in.fd < 0) throw Failure{1, file + ": cannot be opened: " + std::strerror(errno)};
  }
  struct stat info {};
  if (::fstat(in.fd, &info) != 0) throw Failure{1, file + ": cannot be read: " + std::strerror(errno)};
  if (S_ISDIR(info.st_mode)) throw Failure{1, file + ": " + std::strerror(EISDIR)};
  const auto too_big = [&](std::uint64_t size) {
    return Failure{1, file + ": the file is " + (size > limit ? "larger" : "as large") + " than the read limit of " +
                          size_text(limit) + "; --max-size raises it; nothing was written"};
  };
  const auto refuse = [&](std::string_view bytes, std::size_t from) {
    if (const std::string refusal = exchange::gedcom_refusal(bytes.substr(0, 4096)); !refusal.empty())
      throw Failure{1, file + ": " + refusal + "; nothing was written"};
    if (exchange::nul_run(bytes.substr(from)) != std::string::npos)
      throw Failure{1, file + ": this is not a GEDCOM file: it holds a run of NUL bytes; nothing was written"};
  };
  std::string& bytes = input.read();
  if (S_ISREG(info.st_mode)) {
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > limit) throw too_big(size);
    if (input.map(in.fd, static_cast<std::size_t>(size), file)) {
      const std::string_view mapped = input.bytes();
      // The NUL bytes of a sparse file are found in the piece that holds them.
      for (std::size_t from = 0; from < mapped.size(); from += kChunk) {
        const std::size_t start = from >= 16 ? from - 16 : 0;
        refuse(mapped.substr(0, from + kChunk), start);
        input.read_past(from);
      }
      return;
    }
    bytes.reserve(static_cast<std::size_t>(size));
  }
  std::string piece(kChunk, '\0');
  for (;;) {
    const ssize_t got = ::read(in.fd, piece.data(), piece.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw Failure{1, file + ": cannot be read: " + std::strerror(errno)};
    if (got == 0) break;
    const std::size_t before = bytes.size();
    if (before + static_cast<std::uint64_t>(got) > limit) throw too_big(before + static_cast<std::uint64_t>(got));
    bytes.append(piece, 0, static_cast<std::size_t>(got));
    // The NUL bytes of a device or a sparse file are found in the piece that brings them.
    refuse(bytes, before >= 16 ? before - 16 : 0);
  }
}

std::string counted(std::size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

int run_import(const ImportOptions& options) {
  const std::filesystem::path dir(options.into);
  for (const char* name : {"KINROL.DB1", "KINROL.DB2", "KINROL.DB4"}) {
    if (const auto existing = exchange::find_file(dir, name); existing && !options.force)
      throw Failure{1, existing->string() + ": a data base is already there; --force replaces it"};
  }
  exchange::ImportedGedcom imported;
  {
    Input input;
    read_input(options.file, options.max_size, input);
    imported = exchange::import_gedcom(input.bytes(), {.root = options.root, .notes_for_cuts = !options.no_notes_for_cuts},
                                       [&input](std::size_t offset) { input.read_past(offset); });
  }
  if (!imported.error.empty()) {
    const std::string where = imported.error_line > 0 ? options.file + ":" + std::to_string(imported.error_line) : options.file;
    throw Failure{1, where + ": " + imported.error + "; nothing was written"};
  }
  // All the warnings in one write, not one for each piece of each line.
  std::string said;
  for (const auto& warning : imported.warnings) {
    said += "kinroll: " + options.file;
    if (warning.line > 0) said += ":" + std::to_string(warning.line);
    said += ": warning: " + warning.text + "\n";
  }
  if (!options.quiet) std::cerr << said << std::flush;
  // Written through the editing core's one commit and lock: old or new, never mixed, and
  // the record identities (each record's xref and surname) beside it.
  const exchange::RecordFiles files = exchange::encode_data_base(imported.contents);
  const std::string description = "import-gedcom " + options.file + ": " +
                                  counted(static_cast<std::size_t>(imported.persons), "person", "persons");
  if (const std::string error = editing::commit_new_data_base(options.into, files, imported.identities, "kinroll import-gedcom", description);
      !error.empty())
    throw Failure{1, error + "; nothing was replaced"};
  const auto written = exchange::find_file(dir, "KINROL.DB1");
  std::string summary = "wrote " + (written ? *written : dir / "KINROL.DB1").string() + ": " + counted(static_cast<std::size_t>(imported.persons), "person", "persons") +
                        ", " + counted(static_cast<std::size_t>(imported.marriages), "marriage", "marriages") + ", " +
                        counted(imported.contents.places.size(), "place", "places") + ", " +
                        counted(static_cast<std::size_t>(imported.note_lines), "note line", "note lines");
  if (imported.left_out > 0)
    summary += "; " + counted(static_cast<std::size_t>(imported.left_out), "person", "persons") + " left out (" + imported.kept + ")";
  summary += "; " + counted(imported.warnings.size(), "warning", "warnings") + "\n";
  std::cout << summary << std::flush;
  return 0;
}

Runner add_import_gedcom_command(CLI::App* command) {
  auto options = std::make_shared<ImportOptions>();
  command->add_option("FILE", options->file, "The GEDCOM file (- for standard input)")->required();
  command->add_option("--into", options->into, "The folder of the data base to write")->required()->type_name("DIR");
  command->add_option("--root", options->root,
                      "The person (INDI xref, e.g. @I12@) nearest whom records are kept when the tree "
                      "holds more than 999 (default: the first person of the largest family)")
      ->type_name("XREF");
  command->add_flag("--force", options->force, "Replace a data base already in the folder");
  add_quiet_option(*command, options->quiet);
  command->add_flag("--no-notes-for-cuts", options->no_notes_for_cuts,
                    "Keep no note pad line for what a field cannot hold (a date's qualifier, a long place or name)");
  command->add_option("--max-size", options->max_size, "Read at most SIZE of the file (default 1GiB)")
      ->type_name("SIZE")
      ->transform(CLI::AsSizeValue(false));
  command->footer("Example: kinroll import-gedcom tree.ged --into family --root @I12@");
  return [options] { return run_import(*options); };
}

const bool registered = register_command(
    {70, "import-gedcom", "Make a data base from a GEDCOM 5.5, 5.5.1 or 7 file", add_import_gedcom_command});

}  // namespace
}  // namespace cli
