// Files the kinroll tool writes for the user (a chart picture, a GEDCOM file, a site's
// pages): never over a file of the data folder, whole or not at all, and nothing left
// behind by a run that was ended.
//
//   cli::refuse_data_folder_file(options.output, options.data);   // before the data base is opened
//   cli::write_output_file(options.output, bytes);
// or, for output made piece by piece:
//   cli::OutputFile out(options.output);
//   out.write(part); ... out.commit();   // without commit nothing replaces the old file
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// A file of the data folder as the writers must leave it: where it is and what it is.
struct DataFolderFile {
  std::string path;  // host path: the folder's file, drive letters mapped, the name found in any case
  std::string said;  // "the data base file KINROL.DB1", "the options file KINROL.OPT", ...
};

// KINROL.OPT of `data_folder`, the data base files and the Diskette-File as its record 1
// names them (the usual names where it cannot be read), and the files the editing store
// keeps beside them. Reads no more than that record and changes no state.
std::vector<DataFolderFile> data_folder_files(const std::string& data_folder);

// Throws Failure{2, "OUTPUT: refusing to write over the data base file KINROL.DB1 in DIR"}
// when writing `output` would replace a file of `data_folder`: the same file through a link
// or another name, or a name that differs only in case in the same folder (one that is not
// there yet counts: the charts would read it). Every writer asks this before it writes.
void refuse_data_folder_file(const std::string& output, const std::string& data_folder);

// The output the user named, made whole. A character device or a FIFO (/dev/null, a pipe,
// /dev/stdout) is written directly; a regular file or a new name is written under an
// unguessable temporary name in the target's folder (made with O_CREAT|O_EXCL, so nothing
// planted there is followed) and renamed over the target by commit(), after an fsync. A
// link that the user or root made is followed to the file it names; one that someone else
// made is refused, as are folders, block devices and sockets. The temporary file is removed
// when the object goes without a commit and when SIGINT, SIGTERM or SIGHUP ends the
// program; leftovers of an ended run (SIGKILL, a power cut) are removed by the next writer
// into the same folder (sweep_dead_temporaries). Every failure is Failure{1, "OUTPUT:
// reason"}, OUTPUT as the user gave it.
class RemovedOnEndSignal;

class OutputFile {
 public:
  explicit OutputFile(const std::string& output);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  void write(std::string_view bytes);
  // The output complete: a regular file replaces the old one now, a device is closed.
  void commit();

 private:
  void discard() noexcept;

  std::string output_;     // as the user gave it, for every message
  std::string target_;     // the path the rename replaces
  std::string temporary_;  // empty when the output is written directly
  int fd_ = -1;
  bool borrowed_ = false;  // a descriptor of the caller's (/dev/stdout): written, never closed
  std::unique_ptr<RemovedOnEndSignal> removed_on_end_;
};

// OutputFile(output), its one write and commit.
void write_output_file(const std::string& output, std::string_view bytes);

// The temporary name a writer of `target` uses in the target's folder, before mkstemp fills
// in its last six characters: ".NAME.kinroll-PID-XXXXXX".
std::string temporary_name_pattern(const std::string& target);

// Removes the temporary files of ended writers in `folder`: names of temporary_name_pattern's
// form, regular files of this user, whose process is gone and whose lock no one holds.
void sweep_dead_temporaries(const std::string& folder);

// While a guard lives, SIGINT, SIGTERM and SIGHUP first remove `path` (only in the process
// that made the guard, not in a child it forked), then end the program as they would have.
// Up to 16 paths at once; more are not guarded.
class RemovedOnEndSignal {
 public:
  explicit RemovedOnEndSignal(const std::string& path);
  RemovedOnEndSignal(const RemovedOnEndSignal&) = delete;
  RemovedOnEndSignal& operator=(const RemovedOnEndSignal&) = delete;
  ~RemovedOnEndSignal();

 private:
  int slot_ = -1;
};

}  // namespace cli
