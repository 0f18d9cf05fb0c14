// The lock, the commit with its journal, recovery after a writer that died, the undo history
// and the change log.
#include "editing/store.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <set>
#include <sstream>
#include <utility>
#include <sys/file.h>
#include <unistd.h>

#include "charts/charts/chart_run.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/files.h"
#include "editing/commit_order.h"

namespace editing {
namespace {

constexpr const char* kTemporaryPrefix = ".kinroll-";
constexpr const char* kJournalMark = "KINROLL JOURNAL 1";
constexpr const char* kUndoMark = "KINROLL UNDO 1";

bool is_file(const Path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::string shown(const Path& folder) { return folder.empty() ? "." : folder.string(); }

// Where a journal key's file lies: the data base files by name, an undo entry by its number.
Path key_path(const DataFolder& files, const std::string& key) {
  if (key == "DB1") return files.db1;
  if (key == "DB2") return files.db2;
  if (key == "DB4") return files.db4;
  if (key == "OPT") return files.options;
  if (key == "GID") return files.folder / kIdentitiesFile;
  if (key.rfind("UND/", 0) == 0) return files.folder / kHistoryFolder / key.substr(4);
  return {};
}

std::string now_text() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// The numbers of the undo entries, oldest first.
std::vector<int> history_entries(FileSystem& fs, const Path& history) {
  std::vector<int> numbers;
  for (const std::string& name : fs.list(history))
    if (name.size() == 6 && name.find_first_not_of("0123456789") == std::string::npos) numbers.push_back(std::stoi(name));
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::string entry_name(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%06d", number);
  return text;
}

struct Journal {
  struct Rename {
    std::string key, name;  // the file, and its temporary name; both empty: sync the folders here
  };
  std::vector<Rename> renames;       // in order
  std::vector<std::string> removes;  // keys
};

bool parse_journal(const std::string& text, Journal& journal) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kJournalMark) return false;
  while (std::getline(lines, line)) {
    if (line == "end") return true;
    std::istringstream words(line);
    std::string verb, key, name;
    std::getline(words, verb, '\t');
    std::getline(words, key, '\t');
    std::getline(words, name);
    if (verb == "rename" && !name.empty()) journal.renames.push_back({key, name});
    else if (verb == "sync") journal.renames.push_back({});
    else if (verb == "remove") journal.removes.push_back(key);
    else return false;
  }
  return false;
}

// Sync each folder once.
std::string sync_folders(FileSystem& fs, const std::vector<Path>& paths) {
  std::set<Path> folders;
  for (const Path& p : paths) folders.insert(p.parent_path().empty() ? Path(".") : p.parent_path());
  for (const Path& folder : folders)
    if (std::string problem = fs.sync(folder); !problem.empty()) return problem;
  return "";
}

// Carries out a journal that was committed: renames what is still to be renamed, removes
// what is to go, and then the journal itself.
std::string carry_out(FileSystem& fs, const DataFolder& files, const Journal& journal) {
  std::vector<Path> touched;
  for (const auto& [key, name] : journal.renames) {
    // A stage of a renumbering is on the disk before the next one begins.
    if (key.empty()) {
      if (std::string problem = sync_folders(fs, touched); !problem.empty()) return problem;
      continue;
    }
    const Path target = key_path(files, key);
    const Path temporary = target.parent_path() / name;
    touched.push_back(target);
    if (!is_file(temporary)) continue;  // renamed before the writer stopped
    if (std::string problem = fs.rename(temporary, target); !problem.empty()) return problem;
  }
  for (const std::string& key : journal.removes) {
    touched.push_back(key_path(files, key));
    if (std::string problem = fs.remove(key_path(files, key)); !problem.empty()) return problem;
  }
  if (std::string problem = sync_folders(fs, touched); !problem.empty()) return problem;
  if (std::string problem = fs.remove(files.folder / kJournalFile); !problem.empty()) return problem;
  return fs.sync(files.folder.empty() ? Path(".") : files.folder);
}

// What a writer that died left: its journal carried out, its new files removed.
std::string recover(FileSystem& fs, const DataFolder& files) {
  const Path journal_path = files.folder / kJournalFile;
  if (is_file(journal_path)) {
    std::string text;
    bool missing = false;
    if (std::string problem = fs.read(journal_path, text, missing); !problem.empty()) return problem;
    Journal journal;
    if (!parse_journal(text, journal))
      return "KINROL.JNL in " + shown(files.folder) + " is not a journal this program wrote: move it away and look at the data base";
    if (std::string problem = carry_out(fs, files, journal); !problem.empty()) return problem;
  }
  std::set<Path> folders{files.folder, files.folder / kHistoryFolder, files.db1.parent_path(), files.db2.parent_path(),
                         files.db4.parent_path()};
  for (const Path& folder : folders)
    for (const std::string& name : fs.list(folder.empty() ? Path(".") : folder))
      if (name.rfind(kTemporaryPrefix, 0) == 0) fs.remove(folder / name);
  return "";
}

// False when the lock's note names a process that is gone: the note of a writer that has
// ended, which the holder that took the lock after it has not yet written over.
bool holder_alive(const std::string& note) {
  const std::size_t at = note.rfind("(process ");
  if (at == std::string::npos) return true;
  const long pid = std::strtol(note.c_str() + at + 9, nullptr, 10);
  return pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

int take_lock(const Path& folder, const std::string& holder, std::string& problem) {
  const Path lock = folder / kLockFile;
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = "cannot change the data base in " + shown(folder) + ": " + kLockFile + ": " + std::strerror(errno);
    return -1;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error_number = errno;
    // The holder writes its name just after it took the lock: a refusal in between waits a
    // few milliseconds for it, no more.
    // A note naming a process that is gone is the one before the holder's (the holder has
    // not written over it yet): it is said only when no living holder's note comes.
    std::string who, gone;
    for (int attempt = 0; attempt < 20 && who.empty(); ++attempt) {
      if (attempt > 0) ::usleep(5000);
      char text[200] = {};
      const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
      who.assign(text, n > 0 ? static_cast<std::size_t>(n) : 0);
      if (who.empty() || who.back() != '\n') who.clear();
      if (!who.empty() && !holder_alive(who)) gone = std::exchange(who, std::string());
    }
    if (who.empty()) who = gone;
    ::close(fd);
    while (!who.empty() && (who.back() == '\n' || who.back() == '\r')) who.pop_back();
    if (error_number == EWOULDBLOCK)
      problem = "the data base in " + shown(folder) + " is being changed by " + (who.empty() ? "another program" : who) +
                "; try again when it has finished";
    else
      problem = "cannot lock the data base in " + shown(folder) + ": " + std::strerror(error_number);
    return -1;
  }
  const std::string who = holder + " (process " + std::to_string(::getpid()) + ")\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, who.data(), who.size(), 0) < 0) {
    // The lock holds without its note; a refused writer then names no holder.
  }
  return fd;
}

}  // namespace

struct Store::Write {
  std::string key;
  std::string bytes;
};

namespace {
// True for a regular file of no bytes (a missing file is not one).
bool is_empty_file(const Path& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0 && !ec;
}
bool missing_or_empty(const Path& file) {
  std::error_code ec;
  return !std::filesystem::exists(std::filesystem::symlink_status(file, ec)) || is_empty_file(file);
}
}  // namespace

bool holds_no_data_base(const DataFolder& files) {
  if (!missing_or_empty(files.db1) || !missing_or_empty(files.db2) || !missing_or_empty(files.db4)) return false;
  // An empty person file beside a real options file is an empty data base (`kinroll init`
  // made it); beside an empty one it is what the charts program left.
  std::error_code ec;
  return !files.has_options || !std::filesystem::exists(std::filesystem::symlink_status(files.db1, ec));
}

DataFolder data_folder(const std::string& folder, std::string& problem) {
  problem.clear();
  DataFolder files;
  files.folder = folder.empty() ? Path(".") : Path(folder);
  std::error_code ec;
  if (!std::filesystem::is_directory(files.folder, ec)) {
    problem = shown(files.folder) + ": " + std::strerror(std::filesystem::exists(files.folder, ec) ? ENOTDIR : ENOENT);
    return files;
  }
  const Path options = console::host_path("KINROL.OPT", files.folder.string());
  // An empty options file is what the charts program leaves where it found none: it names
  // nothing, so the standard names hold, and a new data base writes the standard file over it.
  files.has_options = std::filesystem::exists(options, ec) && !is_empty_file(options);
  if (!files.has_options) {
    files.options = options;
    files.db1 = console::host_path("KINROL.DB1", files.folder.string());
    files.db2 = console::host_path("KINROL.DB2", files.folder.string());
    files.db4 = console::host_path("KINROL.DB4", files.folder.string());
    return files;
  }
  try {
    const charts::DataFolderFiles found = charts::read_data_folder_options(files.folder.string());
    files.options = found.options;
    files.db1 = found.db1;
    files.db2 = found.db2;
    files.db4 = found.db4;
  } catch (const console::ProgramEnd& end) {
    problem = end.message;
  }
  return files;
}

Store::Store(FileSystem& fs, DataFolder files, int lock_fd) : fs_(fs), files_(std::move(files)), lock_fd_(lock_fd) {}

Store::~Store() {
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

std::unique_ptr<Store> Store::open(const std::string& folder, const std::string& holder, std::string& problem,
                                   FileSystem& fs) {
  DataFolder files = data_folder(folder, problem);
  if (!problem.empty()) return nullptr;
  // A person file that is there but no regular file is refused by the read, with its name.
  auto no_data_base = [&] {
    std::error_code ec;
    if (files.has_options && std::filesystem::exists(std::filesystem::symlink_status(files.db1, ec))) return false;
    problem = "there is no data base in " + shown(files.folder) + ": `kinroll init " + shown(files.folder) + "` makes one";
    return true;
  };
  // A writer that died after the commit point of a first data base left its person file (and
  // options file) still to be put in place by its journal.
  const bool journal_left = is_file(files.folder / kJournalFile);
  if (!journal_left && no_data_base()) return nullptr;
  const int fd = take_lock(files.folder, holder, problem);
  if (fd < 0) return nullptr;
  std::unique_ptr<Store> store(new Store(fs, files, fd));
  if (problem = recover(fs, store->files_); !problem.empty()) return nullptr;
  if (journal_left) {
    files = data_folder(folder, problem);
    if (!problem.empty() || no_data_base()) return nullptr;
    store->files_ = files;
  }
  if (problem = store->read_data_base(); !problem.empty()) return nullptr;
  return store;
}

std::string Store::read_data_base() {
  std::string bytes[3];
  const Path* paths[3] = {&files_.db1, &files_.db2, &files_.db4};
  for (int i = 0; i < 3; ++i) {
    bool missing = false;
    if (std::string problem = fs_.read(*paths[i], bytes[i], missing); !problem.empty()) return problem;
    if (missing && i == 0) return "there is no data base in " + shown(files_.folder) + ": `kinroll init` makes one";
  }
  current_files_.db1 = bytes[0];
  current_files_.db2 = bytes[1];
  current_files_.db4 = bytes[2];
  if (std::string problem = decode_data_base(bytes[0], bytes[1], bytes[2], current_); !problem.empty()) return problem;
  std::string gid;
  bool missing = true;
  if (std::string problem = fs_.read(files_.folder / kIdentitiesFile, gid, missing); !problem.empty()) return problem;
  has_identities_file_ = !missing;
  if (!missing) {
    std::string problem;
    current_.identities = decode_identities(gid, current_files_.db1, current_.count(), problem);
    if (!problem.empty()) warnings_.push_back(problem);
  }
  return "";
}

std::string Store::run_commit(const std::vector<Write>& writes, const std::string& log_line) {
  std::vector<std::pair<Path, Path>> made;  // temporary, target
  auto discard = [&] {
    for (const auto& m : made) fs_.remove(m.first);
  };
  std::string journal = std::string(kJournalMark) + "\n";
  for (const Write& w : writes) {
    if (w.key.empty()) {
      journal += "sync\n";
      continue;
    }
    if (w.key.rfind("remove ", 0) == 0) {
      journal += "remove\t" + w.key.substr(7) + "\n";
      continue;
    }
    const Path target = key_path(files_, w.key);
    const std::string name = std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
                             std::to_string(++temporary_count_) + "." + target.filename().string();
    const Path temporary = target.parent_path() / name;
    made.emplace_back(temporary, target);
    std::string problem = fs_.create_new(temporary, w.bytes);
    if (problem.empty()) problem = fs_.sync(temporary);
    if (!problem.empty()) {
      discard();
      // Named by the file the user knows, not by its temporary name.
      const std::size_t reason_at = problem.find(": ");
      const std::string shown_name =
          w.key.rfind("UND/", 0) == 0 ? std::string(kHistoryFolder) + "/" + target.filename().string() : target.filename().string();
      return shown_name + (reason_at == std::string::npos ? ": " + problem : problem.substr(reason_at)) +
             "; the data base is as it was";
    }
    journal += "rename\t" + w.key + "\t" + name + "\n";
  }
  journal += "end\n";
  const Path journal_path = files_.folder / kJournalFile;
  const Path journal_temporary =
      files_.folder / (std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" + std::to_string(++temporary_count_) + "." + kJournalFile);
  made.emplace_back(journal_temporary, journal_path);
  std::string problem = fs_.create_new(journal_temporary, journal);
  if (problem.empty()) problem = fs_.sync(journal_temporary);
  if (problem.empty()) problem = fs_.rename(journal_temporary, journal_path);
  if (!problem.empty()) {
    discard();
    return problem + "; the data base is as it was";
  }
  // The journal is in place: the change is made, whatever happens from here on.
  Journal parsed;
  parse_journal(journal, parsed);
  problem = fs_.sync(files_.folder.empty() ? Path(".") : files_.folder);
  if (problem.empty()) problem = carry_out(fs_, files_, parsed);
  if (!problem.empty())
    return problem + "; the change is recorded in " + kJournalFile + " and is completed when the data base is next opened";
  const std::string line = now_text() + "  " + console::cp437::to_utf8(log_line) + "\n";
  if (std::string problem = fs_.append(files_.folder / kLogFile, line); !problem.empty())
    warnings_.push_back("the change is made, but the change log could not be written: " + problem);
  return "";
}

std::string Store::commit(const DataBase& changed, const std::string& description) {
  return commit_with(changed, description, false);
}

// The writes that put `next` in place of the files as they are, in the order commit_order
// gives, with the writes `first` in place before the first person file. Where
// identities are kept, the identities file goes in place there too, with the identities of
// each person file a reader may meet (a reader takes those of the person file it read); the
// caller puts the new one's alone in place after the last.
std::string Store::placements(const RecordFiles& next, const std::vector<Identity>& next_identities, bool identities,
                              const std::vector<Write>& first, std::vector<Write>& writes) {
  CommitOrder order = commit_order(current_files_, next);
  std::string each;
  for (const Placement& p : order.placements)
    if (identities && p.key == "DB1" && p.bytes != current_files_.db1) each += encode_identities(next_identities, p.bytes);
  if (!each.empty())
    each += encode_identities(has_identities_file_ ? current_.identities : std::vector<Identity>{}, current_files_.db1);
  bool before_person_file = true;
  for (Placement& p : order.placements) {
    if (p.key == "DB1" && std::exchange(before_person_file, false)) {
      if (!each.empty()) writes.push_back({"GID", each});
      writes.insert(writes.end(), first.begin(), first.end());
    }
    writes.push_back({p.key, std::move(p.bytes)});
  }
  return "";
}

std::string Store::commit_with(const DataBase& changed, const std::string& description, bool with_options) {
  std::vector<Write> writes;
  RecordFiles next{encode_persons(changed), encode_places(changed), encode_notes(changed)};
  const std::string &db1 = next.db1, &db2 = next.db2, &db4 = next.db4;
  const bool any_identity = std::any_of(changed.identities.begin(), changed.identities.end(), [](const Identity& i) { return !i.empty(); });
  // The undo entry: the person file and identities as they were, and how long the place and
  // note pad files were, or all of them where the change does more than add records behind.
  const std::string old_gid = has_identities_file_ ? encode_identities(current_, current_files_.db1) : "";
  const std::string& old_db2 = current_files_.db2;
  const std::string& old_db4 = current_files_.db4;
  const bool whole2 = db2.compare(0, old_db2.size(), old_db2) != 0;
  const bool whole4 = db4.compare(0, old_db4.size(), old_db4) != 0;
  std::ostringstream entry;
  entry << kUndoMark << "\nwhat\t" << description << "\ndb1\t" << current_files_.db1.size() << "\ngid\t"
        << (has_identities_file_ ? static_cast<long>(old_gid.size()) : -1L) << "\ndb2\t" << (whole2 ? "whole" : "length")
        << "\t" << old_db2.size() << "\ndb4\t" << (whole4 ? "whole" : "length") << "\t" << old_db4.size() << "\n\n"
        << current_files_.db1 << old_gid << (whole2 ? old_db2 : "") << (whole4 ? old_db4 : "");
  const Path history = files_.folder / kHistoryFolder;
  const std::vector<int> entries = history_entries(fs_, history);
  const int number = entries.empty() ? 1 : entries.back() + 1;
  const bool identities = any_identity || has_identities_file_;
  // A new options file goes in before the person file too: without it there is no data base.
  std::vector<Write> first{{"UND/" + entry_name(number), entry.str()}};
  if (with_options) first.push_back({"OPT", options_file()});
  if (std::string problem = placements(next, changed.identities, identities, first, writes); !problem.empty())
    return problem;
  if (identities) writes.push_back({"GID", encode_identities(changed, db1)});
  if (std::string problem = fs_.make_folder(history); !problem.empty()) return problem + "; the data base is as it was";
  // The oldest entries beyond the depth of the history go with the same commit.
  for (std::size_t i = 0; i + kUndoDepth <= entries.size(); ++i) writes.push_back({"remove UND/" + entry_name(entries[i]), ""});
  if (std::string problem = run_commit(writes, description); !problem.empty()) return problem;
  current_ = changed;
  current_.places_rewritten = current_.notes_rewritten = false;
  current_files_ = std::move(next);
  has_identities_file_ = has_identities_file_ || any_identity;
  files_.has_options = files_.has_options || with_options;
  return "";
}

std::string Store::undo(std::string& undone) {
  undone.clear();
  const Path history = files_.folder / kHistoryFolder;
  const std::vector<int> entries = history_entries(fs_, history);
  if (entries.empty()) return "there is no change to undo in " + shown(files_.folder);
  const std::string name = entry_name(entries.back());
  std::string entry;
  bool missing = false;
  if (std::string problem = fs_.read(history / name, entry, missing); !problem.empty()) return problem;
  const std::size_t body = entry.find("\n\n");
  std::istringstream head(entry.substr(0, body == std::string::npos ? 0 : body));
  std::string line, what;
  long db1_size = -1, gid_size = -1;
  std::string db2_kind, db4_kind;
  long db2_size = -1, db4_size = -1;
  bool marked = std::getline(head, line) && line == kUndoMark;
  while (marked && std::getline(head, line)) {
    std::istringstream words(line);
    std::string key;
    std::getline(words, key, '\t');
    if (key == "what") std::getline(words, what);
    else if (key == "db1") words >> db1_size;
    else if (key == "gid") words >> gid_size;
    else if (key == "db2") words >> db2_kind >> db2_size;
    else if (key == "db4") words >> db4_kind >> db4_size;
  }
  const std::size_t start = body + 2;
  const long whole2 = db2_kind == "whole" ? db2_size : 0, whole4 = db4_kind == "whole" ? db4_size : 0;
  if (!marked || body == std::string::npos || db1_size < 0 || db2_size < 0 || db4_size < 0 ||
      entry.size() != start + static_cast<std::size_t>(db1_size + std::max(gid_size, 0L) + whole2 + whole4))
    return "the undo entry " + (history / name).string() + " cannot be read; nothing was undone";
  std::size_t at = start;
  auto take = [&](long size) {
    std::string part = entry.substr(at, static_cast<std::size_t>(std::max(size, 0L)));
    at += part.size();
    return part;
  };
  const std::string db1 = take(db1_size);
  const std::string gid = take(gid_size);
  const std::string& current2 = current_files_.db2;
  const std::string& current4 = current_files_.db4;
  std::string db2 = db2_kind == "whole" ? take(db2_size) : current2.substr(0, static_cast<std::size_t>(db2_size));
  std::string db4 = db4_kind == "whole" ? take(db4_size) : current4.substr(0, static_cast<std::size_t>(db4_size));
  // Each file kept by its length must still hold what it held; one kept whole is the entry's own.
  if ((db2_kind != "whole" && current2.size() < static_cast<std::size_t>(db2_size)) ||
      (db4_kind != "whole" && current4.size() < static_cast<std::size_t>(db4_size)))
    return "the place or note pad file is shorter than before the change to undo; nothing was undone";
  // What undo restores may be a data base a replacement took the place of, whole or not.
  DataBase restored;
  const bool decoded = decode_data_base(db1, db2, db4, restored).empty();
  if (decoded && gid_size >= 0) {
    std::string ignored;
    restored.identities = decode_identities(gid, db1, restored.count(), ignored);
  }
  std::vector<Write> writes;
  if (std::string problem = placements({db1, db2, db4}, restored.identities, gid_size >= 0 || has_identities_file_, {}, writes);
      !problem.empty())
    return problem;
  // The identities file goes back byte for byte, or away where there was none.
  if (gid_size >= 0) writes.push_back({"GID", gid});
  else if (has_identities_file_) writes.push_back({"remove GID", ""});
  writes.push_back({"remove UND/" + name, ""});
  if (std::string problem = run_commit(writes, "undo: " + what); !problem.empty()) return problem;
  current_ = std::move(restored);
  current_files_.db1 = db1;
  current_files_.db2 = db2;
  current_files_.db4 = db4;
  has_identities_file_ = gid_size >= 0;
  undone = what;
  return "";
}

std::vector<std::string> change_log(const DataFolder& files, int n) {
  std::string text;
  bool missing = false;
  posix_file_system().read(files.folder / kLogFile, text, missing);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (n > 0 && lines.size() > static_cast<std::size_t>(n)) lines.erase(lines.begin(), lines.end() - n);
  return lines;
}

std::vector<std::string> Store::log(int n) const { return change_log(files_, n); }

std::string commit_new_data_base(const std::string& folder, const RecordFiles& files,
                                 const std::vector<Identity>& identities, const std::string& holder,
                                 const std::string& description, FileSystem& fs, std::vector<std::string>* warnings) {
  std::error_code ec;
  std::filesystem::create_directories(folder.empty() ? "." : folder, ec);
  if (ec) return "cannot make the folder " + folder + ": " + ec.message();
  std::string problem;
  DataFolder where = data_folder(folder, problem);
  if (!problem.empty()) return problem;
  DataBase db;
  if (problem = decode_data_base(files.db1, files.db2, files.db4, db); !problem.empty()) return problem;
  for (std::size_t i = 0; i < db.identities.size() && i < identities.size(); ++i) db.identities[i] = identities[i];
  db.places_rewritten = db.notes_rewritten = true;
  const int fd = take_lock(where.folder, holder, problem);
  if (fd < 0) return problem;
  Store store(fs, where, fd);
  if (problem = recover(fs, where); !problem.empty()) return problem;
  if (is_file(where.db1)) {
    // A data base is there: it is replaced as a change of it, which undo takes back, even
    // when it could not be changed otherwise.
    store.read_data_base();
    store.warnings_.clear();
    problem = store.commit_with(db, description, !where.has_options);
  } else {
    std::vector<Store::Write> writes{{"DB2", files.db2}, {"DB4", files.db4}};
    const std::string db1 = encode_persons(db);
    const bool identities =
        std::any_of(db.identities.begin(), db.identities.end(), [](const Identity& i) { return !i.empty(); });
    // Before the person file is there a reader reads none, whose identities are none.
    if (identities) writes.push_back({"GID", encode_identities(db, db1) + encode_identities(std::vector<Identity>{}, "")});
    if (!where.has_options) writes.push_back({"OPT", options_file()});
    writes.push_back({"DB1", db1});
    if (identities) writes.push_back({"GID", encode_identities(db, db1)});
    problem = store.run_commit(writes, description);
  }
  if (warnings) *warnings = store.warnings_;
  return problem;
}

std::vector<Identity> read_identities(const std::string& folder, std::string& problem) {
  DataFolder where = data_folder(folder, problem);
  if (!problem.empty()) return {};
  std::string db1, gid;
  bool missing = false;
  if (problem = posix_file_system().read(where.db1, db1, missing); !problem.empty()) return {};
  const int records = static_cast<int>(db1.size() / charts::kPersonRecordLength);
  if (problem = posix_file_system().read(where.folder / kIdentitiesFile, gid, missing); !problem.empty()) return {};
  if (missing) return std::vector<Identity>(static_cast<std::size_t>(records));
  return decode_identities(gid, db1, records, problem);
}

}  // namespace editing
