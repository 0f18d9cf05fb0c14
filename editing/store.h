// The store: the one way a data base on disk is changed. It holds the lock on the data
// folder while it is open, reads the three files, and writes each change as one commit that
// is all or nothing, with an undo history and a readable change log beside the data base.
//
//   std::string problem;
//   auto store = editing::Store::open("family", "kinroll add", problem);   // null: problem says why
//   editing::DataBase db = store->data();
//   editing::Outcome added = editing::add_person(db, {.name = "Axel Sjöberg", .sex = '1'});
//   if (added.ok()) problem = store->commit(db, added.description);      // empty: on the disk
//
// A commit (in the data folder and the folders of the files):
//   1. each file that changes is written whole under a new name of its own (O_CREAT|O_EXCL),
//      fsynced: the place, note pad and person files in the stages commit_order gives, the
//      identities file, and the undo entry (the old person file, identities and file lengths,
//      or the old place and note pad files whole where the change renumbers them) in KINROL.UND/;
//   2. the journal KINROL.JNL naming those files in order is written, fsynced and renamed into
//      place: from here on the change is made;
//   3. the files are renamed over the old ones in the journal's order, the folders fsynced
//      between the stages; then the journal goes and KINROL.LOG gets one line.
// A writer that dies before 2 leaves the old data base (its new files are removed at the next
// open); one that dies after 2 leaves a journal, which the next open carries out from where
// it stopped. A reader, who opens the files without a lock, sees the old or the new data base
// at every moment, wherever a writer was killed (commit_order.h says how): the person file in
// place leads only to records that read as the old or the new data base has them, and the
// identities file, in place before the first person file of a change and again after the
// last, holds the identities of every person file of the change, each under its own first
// line. (A reader opens the three files one after the other; what it opened is whole unless
// its opening spans two stages of one change, which lie a folder fsync apart.)
// A reorganisation, a whole new data base and the undo of either are one change, one undo
// entry and one log line like any other.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "editing/data_base.h"
#include "editing/file_system.h"
#include "editing/record_codec.h"

namespace editing {

// The files of a data folder the store keeps besides the data base.
inline constexpr const char* kIdentitiesFile = "KINROL.GID";
inline constexpr const char* kLogFile = "KINROL.LOG";
inline constexpr const char* kHistoryFolder = "KINROL.UND";
inline constexpr const char* kJournalFile = "KINROL.JNL";
inline constexpr const char* kLockFile = "KINROL.LCK";
// How many changes undo can take back.
inline constexpr int kUndoDepth = 30;

struct DataFolder {
  Path folder;  // the folder of KINROL.OPT
  Path options, db1, db2, db4;  // host paths, drive letters mapped as the charts map them
  bool has_options = false;
};

// Writes a whole data base into `folder` (made when missing) through the same commit and
// lock: the three files, the identities (one per person record, or none), and KINROL.OPT
// (options_file()) when the folder has none. A data base already there is replaced, and the
// replacement can be undone. For the GEDCOM import and `kinroll init`. Returns the problem,
// empty on success; `warnings`, when given, gets what is worth saying of a change that was
// made (a change log that could not be written).
std::string commit_new_data_base(const std::string& folder, const RecordFiles& files,
                                 const std::vector<Identity>& identities, const std::string& holder,
                                 const std::string& description, FileSystem& fs = posix_file_system(),
                                 std::vector<std::string>* warnings = nullptr);

class Store {
 public:
  // Opens the data base of `folder` for changing. Takes the lock at once or is refused with
  // the holder named ("... is being changed by kinroll add (process 4711)"); carries out or
  // discards what a writer that died left; reads the files and the identities. Null with
  // `problem` set when it cannot: no data base there (run `kinroll init`), a file that cannot
  // be read or would lose records by a change, a folder that cannot be written.
  // `holder` names this writer in the lock ("kinroll add", "KINROL-M").
  static std::unique_ptr<Store> open(const std::string& folder, const std::string& holder, std::string& problem,
                                     FileSystem& fs = posix_file_system());
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // The data base as it is on the disk now.
  const DataBase& data() const { return current_; }
  const DataFolder& files() const { return files_; }
  // What opening or a commit found worth saying (identities that belonged to another person
  // file, a change log that could not be written).
  const std::vector<std::string>& warnings() const { return warnings_; }

  // Writes `changed` as the data base, one commit as described above, and logs `description`
  // (code page 437). Returns the problem, empty on success; on a problem the data base is as
  // it was (or, after the commit point, as `changed`, completed by the next open; the text
  // says so).
  std::string commit(const DataBase& changed, const std::string& description);
  // Restores the data base as it was before the last change not yet undone, as one commit;
  // `undone` gets that change's description. Refused when there is nothing to undo.
  std::string undo(std::string& undone);
  // The last `n` lines of the change log (all when n <= 0), oldest first.
  std::vector<std::string> log(int n) const;

 private:
  struct Write;
  Store(FileSystem& fs, DataFolder files, int lock_fd);
  friend std::string commit_new_data_base(const std::string&, const RecordFiles&, const std::vector<Identity>&,
                                          const std::string&, const std::string&, FileSystem&,
                                          std::vector<std::string>*);
  std::string read_data_base();
  std::string commit_with(const DataBase& changed, const std::string& description, bool with_options);
  std::string placements(const RecordFiles& next, const std::vector<Identity>& next_identities, bool identities,
                         const std::vector<Write>& first, std::vector<Write>& writes);
  std::string run_commit(const std::vector<Write>& writes, const std::string& log_line);
  FileSystem& fs_;
  DataFolder files_;
  int lock_fd_;
  DataBase current_;
  RecordFiles current_files_;  // the files' bytes as they are
  bool has_identities_file_ = false;
  std::vector<std::string> warnings_;
  int temporary_count_ = 0;
};

// The identities of the data base in `folder` (read only, no lock): one per person record,
// empty where a record has none or the identities file is missing or belongs to another
// person file (then `problem` says so).
std::vector<Identity> read_identities(const std::string& folder, std::string& problem);

// True when `files` name no data base a new one could replace: no person, place or note pad
// record in them, and either no person file or no options file (an empty KINROL.OPT beside
// empty files is what the charts program leaves in a folder it found without a data base).
// `kinroll init` and KINROL-M make a new data base only there.
bool holds_no_data_base(const DataFolder& files);

// The last `n` lines of the change log of the data folder (all when n <= 0), oldest first.
std::vector<std::string> change_log(const DataFolder& files, int n);

// The data folder's files as the charts name them; `problem` when the folder or its
// KINROL.OPT cannot be read (a folder without KINROL.OPT gives the standard names).
DataFolder data_folder(const std::string& folder, std::string& problem);

}  // namespace editing
