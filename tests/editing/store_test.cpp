// The store on the disk: a commit and its undo, the lock between two writers, and a change
// stopped or failed at every write, fsync and rename it makes, after which the data base is
// the one before or the one after, and the data base check finds nothing new.
#include "editing/store.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "charts/charts/chart_run.h"
#include "charts/database/data_base_check.h"
#include "console/console.h"
#include "editing/operations.h"
#include "tests/editing/editing_support.h"

namespace kinroll_test {
namespace {

namespace fs = std::filesystem;
using editing::Store;

struct Files {
  std::string db1, db2, db4, gid;
  bool operator==(const Files&) const = default;
};

std::vector<std::string> file_lines_lf(const std::string& name) {
  std::vector<std::string> lines;
  std::istringstream in(read_file(name));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

Files files_of(const std::string& folder) {
  auto read = [&](const char* name) { return fs::exists(folder + "/" + name) ? read_file(folder + "/" + name) : std::string("(none)"); };
  return {read("KINROL.DB1"), read("KINROL.DB2"), read("KINROL.DB4"), read("KINROL.GID")};
}

std::vector<std::string> check_lines(const std::string& folder) {
  try {
    charts::read_options_of_folder(folder);
  } catch (const console::ProgramEnd& end) {
    // What `kinroll check` says of a folder without a data base, the folder's name left out.
    std::string said = end.message;
    for (std::size_t at; (at = said.find(folder + "/")) != std::string::npos;) said.erase(at, folder.size() + 1);
    return {said};
  }
  const charts::DataBaseCheck check = charts::check_data_base(folder);
  std::vector<std::string> lines = check.unreadable;
  for (const auto& f : check.findings) lines.push_back(charts::finding_line(f));
  return lines;
}

// What a reader who opens the files now sees, record by record: each person record with its
// place and note numbers blanked and, beside it, the place records and the note pad records'
// texts those numbers lead to (as the charts read them: past the end, code 0; at most the 10
// lines of a note pad, and one more to tell a longer chain) and its identity; then what the
// data base check finds.
std::vector<std::string> seen_by_reader(const std::string& folder) {
  namespace field = charts::person_field;
  // Without a person file a reader reads no data base, whatever else is there.
  if (!fs::exists(folder + "/KINROL.DB1")) return {"no data base"};
  auto bytes_of = [&](const char* name) { return fs::exists(folder + "/" + name) ? read_file(folder + "/" + name) : ""; };
  const std::string db1 = bytes_of("KINROL.DB1"), db2 = bytes_of("KINROL.DB2"), db4 = bytes_of("KINROL.DB4");
  auto record = [](const std::string& file, int k, std::size_t length) {
    const std::size_t at = static_cast<std::size_t>(k - 1) * length;
    return k >= 1 && at + length <= file.size() ? file.substr(at, length) : std::string(length, '\0');
  };
  std::string problem;
  const std::vector<editing::Identity> ids = editing::read_identities(folder, problem);
  std::vector<std::string> seen{"identities: " + problem};
  for (std::size_t n = 1; n * 86 <= db1.size(); ++n) {
    std::string person = db1.substr((n - 1) * 86, 86);
    std::string line;
    for (const charts::Field f : {field::marriage_place, field::birth_place, field::death_place}) {
      if (const int k = charts::field_value(person, f); k > 0) line += " | " + record(db2, k, 20);
      editing::set_text(person, f, "####");
    }
    int note = charts::field_value(person, field::note_start);
    editing::set_text(person, field::note_start, "####");
    for (int lines = 0; note > 0 && lines < 11; ++lines) {
      const std::string r = record(db4, note, 80);
      line += " / " + charts::field_text(r, charts::note_field::text);
      note = charts::field_value(r, charts::note_field::next);
    }
    if (n <= ids.size() && !ids[n - 1].empty())
      line += " @ " + ids[n - 1].xref + " " + std::to_string(ids[n - 1].surname_start) + " " + std::to_string(ids[n - 1].surname_length);
    seen.push_back(person + line);
  }
  for (const std::string& finding : check_lines(folder)) seen.push_back("check: " + finding);
  return seen;
}

std::string first_difference(const std::vector<std::string>& seen, const std::vector<std::string>& expected) {
  for (std::size_t i = 0; i < std::max(seen.size(), expected.size()); ++i) {
    const std::string a = i < seen.size() ? seen[i] : "(none)", b = i < expected.size() ? expected[i] : "(none)";
    if (a != b) return "line " + std::to_string(i) + " reads\n  " + a + "\ninstead of\n  " + b;
  }
  return "the same";
}

// A file system that lets a reader look at the data folder after every rename and removal it
// makes (nothing else changes what a reader opens), each time asking that it sees the old or
// the new data base.
class WatchedFileSystem : public editing::FileSystem {
 public:
  WatchedFileSystem(editing::FileSystem& under, std::string folder, const std::vector<std::string>& old_seen,
                    const std::vector<std::string>& new_seen)
      : under_(under), folder_(std::move(folder)), old_(old_seen), new_(new_seen) {}
  std::string read(const editing::Path& file, std::string& bytes, bool& missing) override { return under_.read(file, bytes, missing); }
  std::string create_new(const editing::Path& file, std::string_view bytes) override { return under_.create_new(file, bytes); }
  std::string append(const editing::Path& file, std::string_view bytes) override { return under_.append(file, bytes); }
  std::string sync(const editing::Path& file_or_folder) override { return under_.sync(file_or_folder); }
  std::string rename(const editing::Path& from, const editing::Path& to) override { return looked_at(under_.rename(from, to)); }
  std::string remove(const editing::Path& file) override { return looked_at(under_.remove(file)); }
  std::string make_folder(const editing::Path& folder) override { return under_.make_folder(folder); }
  std::vector<std::string> list(const editing::Path& folder) override { return under_.list(folder); }
  int looks() const { return looks_; }

 private:
  std::string looked_at(std::string outcome) {
    ++looks_;
    const std::vector<std::string> seen = seen_by_reader(folder_);
    EXPECT_TRUE(seen == old_ || seen == new_) << "a reader after operation " << looks_
                                             << " sees neither the old nor the new data base: against the old, "
                                             << first_difference(seen, old_) << "; against the new, "
                                             << first_difference(seen, new_);
    return outcome;
  }
  editing::FileSystem& under_;
  std::string folder_;
  const std::vector<std::string>& old_;
  const std::vector<std::string>& new_;
  int looks_ = 0;
};

// The sample family, with an identity for each person record as an import gives them.
void copy_sample(const std::string& folder, bool with_identities = true) {
  fs::create_directories(folder);
  for (const char* name : {"KINROL.OPT", "KINROL.DB1", "KINROL.DB2", "KINROL.DB4"})
    fs::copy_file(std::string(KINROLL_SAMPLE_DIR) + "/" + name, folder + "/" + name, fs::copy_options::overwrite_existing);
  if (!with_identities) return;
  std::string problem;
  static editing::FaultyFileSystem quick(0, editing::Fault::fail);
  auto store = Store::open(folder, "test", problem, quick);
  ASSERT_TRUE(store) << problem;
  editing::DataBase db = store->data();
  for (int n = 1; n <= db.count(); ++n) editing::set_identity(db, n, {"@I" + std::to_string(n) + "@", 1, 4});
  ASSERT_EQ(store->commit(db, "identities"), "");
}

// A change made through a store opened on `fs`: the problem, or the warning of a commit whose
// change log could not be written.
std::string with_store(const std::string& folder, editing::FileSystem& fs, const std::function<std::string(Store&)>& edit) {
  std::string problem;
  auto store = Store::open(folder, "test", problem, fs);
  if (!store) return "not opened: " + problem;
  const std::string outcome = edit(*store);
  return outcome.empty() && !store->warnings().empty() ? store->warnings().back() : outcome;
}

using Change = std::function<std::string(const std::string& folder, editing::FileSystem& fs)>;

// The changes the fault tests make: each writes the person file and adds places or notes, or
// renumbers them all (the reorganisation, a whole new data base), or takes one of those back.
const std::map<std::string, Change>& changes() {
  static const Change undo = [](const std::string& folder, editing::FileSystem& fs) {
    return with_store(folder, fs, [](Store& store) {
      std::string undone;
      return store.undo(undone);
    });
  };
  static const Change new_data_base = [](const std::string& folder, editing::FileSystem& fs) {
    editing::DataBaseContents contents;
    contents.places = {"Hamburg"};
    editing::PersonRecord anna;
    anna.sex = '2', anna.name = "Anna Lind", anna.birth_place = 1, anna.notes = {"From Hamburg"};
    contents.persons = {anna};
    std::vector<std::string> warnings;
    const std::string problem = editing::commit_new_data_base(folder, editing::encode_data_base(contents), {{"@I1@", 6, 4}},
                                                              "test", "import", fs, &warnings);
    return problem.empty() && !warnings.empty() ? warnings.back() : problem;
  };
  static const std::map<std::string, Change> all{
      {"marry with a new place",
       [](const std::string& folder, editing::FileSystem& fs) {
         return with_store(folder, fs, [](Store& store) {
           editing::DataBase db = store.data();
           const editing::Outcome outcome = editing::marry(db, 68, 52, "01JAN1930", "Lindstr\x94m, Minn.");
           EXPECT_TRUE(outcome.ok()) << outcome.refusal;
           return store.commit(db, outcome.description);
         });
       }},
      {"a note pad",
       [](const std::string& folder, editing::FileSystem& fs) {
         return with_store(folder, fs, [](Store& store) {
           editing::DataBase db = store.data();
           const editing::Outcome outcome = editing::set_note_pad(db, 11, {"Miller at Tillberga", "Church warden"});
           return store.commit(db, outcome.description);
         });
       }},
      {"reorganise after a parent above its child",
       [](const std::string& folder, editing::FileSystem& fs) {
         return with_store(folder, fs, [](Store& store) {
           editing::DataBase db = store.data();
           editing::add_person(db, {.name = "Nils Ny", .sex = '1', .birth_place = "Nowhere"});
           editing::set_parents(db, 3, db.count(), 0);
           editing::set_note_pad(db, 11, {"Miller"});
           editing::reorganise(db);
           return store.commit(db, "reorganise");
         });
       }},
      {"undo", undo},
      {"undo a reorganisation", undo},
      {"undo a whole new data base", undo},
      // What the GEDCOM import does: a whole data base, with identities, over the old one or
      // into an empty folder.
      {"a whole new data base", new_data_base},
      {"a whole new data base in an empty folder", new_data_base},
  };
  return all;
}

class StoreTest : public KinrollTest {};

TEST_F(StoreTest, ACommitIsOnTheDiskAndUndoTakesItBackByteForByte) {
  copy_sample("family", false);
  const Files before = files_of("family");
  std::string problem;
  {
    auto store = Store::open("family", "test", problem);
    ASSERT_TRUE(store) << problem;
    for (int round = 0; round < 25; ++round) {
      editing::DataBase db = store->data();
      const editing::Outcome added = editing::add_person(db, {.name = "Per " + std::to_string(round), .sex = '1', .birth_place = "Place " + std::to_string(round)});
      ASSERT_TRUE(added.ok());
      ASSERT_EQ(store->commit(db, added.description), "");
    }
    EXPECT_EQ(store->data().count(), 72 + 25);
    EXPECT_EQ(store->log(2).size(), 2u);
    EXPECT_NE(store->log(1).at(0).find("add Per 24 (97)"), std::string::npos) << store->log(1).at(0);
  }
  EXPECT_EQ(read_file("family/KINROL.DB1").size(), 97u * 86);
  auto store = Store::open("family", "test", problem);
  ASSERT_TRUE(store) << problem;
  std::string undone;
  for (int round = 24; round >= 0; --round) {
    ASSERT_EQ(store->undo(undone), "");
    EXPECT_EQ(undone, "add Per " + std::to_string(round) + " (" + std::to_string(73 + round) + ")");
  }
  EXPECT_EQ(files_of("family"), before);
  EXPECT_EQ(store->undo(undone), "there is no change to undo in family");
  EXPECT_EQ(store->log(0).size(), 50u);
}

TEST_F(StoreTest, ASecondWriterIsRefusedAtOnceNamingTheFirst) {
  copy_sample("family");
  std::string problem;
  auto first = Store::open("family", "kinroll add", problem);
  ASSERT_TRUE(first) << problem;
  EXPECT_FALSE(Store::open("family", "KINROL-M", problem));
  EXPECT_EQ(problem, "the data base in family is being changed by kinroll add (process " + std::to_string(::getpid()) +
                         "); try again when it has finished");
  editing::DataBase db = first->data();
  editing::add_person(db, {.name = "Per", .sex = '1'});
  EXPECT_EQ(first->commit(db, "add"), "");
  first.reset();
  auto second = Store::open("family", "KINROL-M", problem);
  ASSERT_TRUE(second) << problem;
  EXPECT_EQ(second->data().count(), 73);
}

TEST_F(StoreTest, AWriterKilledWhileItHoldsTheDataBaseHoldsNoLock) {
  copy_sample("family", false);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    std::string problem;
    auto store = Store::open("family", "kinroll add", problem);
    const char held = store ? 'y' : 'n';
    (void)!::write(ready[1], &held, 1);
    ::pause();
    ::_exit(0);
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  std::string problem;
  EXPECT_FALSE(Store::open("family", "test", problem));
  EXPECT_EQ(problem, "the data base in family is being changed by kinroll add (process " + std::to_string(writer) +
                         "); try again when it has finished");
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_TRUE(Store::open("family", "test", problem)) << problem;
}

TEST_F(StoreTest, IdentitiesFollowTheirRecordsAndBelongToOnePersonFile) {
  copy_sample("family");
  std::string problem;
  {
    auto store = Store::open("family", "test", problem);
    editing::DataBase db = store->data();
    // Erik (11), married already, gets an additional record 12, and the later records move up.
    ASSERT_TRUE(editing::marry(db, 68, 11, "", "").ok());
    ASSERT_EQ(store->commit(db, "marry"), "");
  }
  const std::vector<std::string> lines = file_lines_lf("family/KINROL.GID");
  ASSERT_EQ(lines.size(), 1u + 72);
  EXPECT_EQ(lines[11], "011\t@I11@\t1\t4");
  EXPECT_EQ(lines[12], "013\t@I12@\t1\t4");
  EXPECT_EQ(lines[72], "074\t@I72@\t1\t4");  // Ingrid, married too, gets one behind her record
  const std::vector<editing::Identity> read = editing::read_identities("family", problem);
  EXPECT_EQ(read.at(11), editing::Identity{});
  EXPECT_EQ(read.at(12), (editing::Identity{"@I12@", 1, 4}));
  EXPECT_EQ(problem, "");
  // A person file changed by another program leaves the identities out, and says so.
  write_file("family/KINROL.DB1", read_file("family/KINROL.DB1").substr(0, 86 * 10));
  const std::vector<editing::Identity> ids = editing::read_identities("family", problem);
  EXPECT_EQ(ids, std::vector<editing::Identity>(10));
  EXPECT_EQ(problem, "KINROL.GID belongs to another KINROL.DB1 (it was changed by another program): the record identities are left out");
}

TEST_F(StoreTest, AFullDiskOrAReadOnlyFolderIsSaidAndChangesNothing) {
  copy_sample("family", false);
  const Files before = files_of("family");
  const struct {
    int error_number;
    std::string said;
  } cases[] = {{ENOSPC, "No space left on device"}, {EROFS, "Read-only file system"}, {EIO, "Input/output error"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    editing::FaultyFileSystem faulty(1, editing::Fault::fail, c.error_number);
    std::string problem;
    auto store = Store::open("family", "test", problem, faulty);
    ASSERT_TRUE(store) << problem;
    editing::DataBase db = store->data();
    ASSERT_TRUE(editing::add_person(db, {.name = "Per", .sex = '1', .birth_place = "Nowhere"}).ok());
    const std::string failed = store->commit(db, "add Per");
    EXPECT_EQ(failed, "KINROL.DB2: " + c.said + "; the data base is as it was");
    EXPECT_EQ(store->data().count(), 72);
    store.reset();
    EXPECT_EQ(files_of("family"), before);
  }
}

// A whole new data base whose note pads hold `lines` note lines, ten to a person, each line
// naming its `family`.
editing::RecordFiles family_with_note_lines(int lines, const std::string& family) {
  editing::DataBaseContents contents;
  for (int written = 0; written < lines;) {
    editing::PersonRecord p;
    p.name = family + " " + std::to_string(contents.persons.size() + 1);
    for (int k = 0; k < 10 && written < lines; ++k, ++written) p.notes.push_back(family + " note " + std::to_string(written));
    contents.persons.push_back(p);
  }
  return editing::encode_data_base(contents);
}

// While a replacement is made the note pad file holds the note records of the old and the new
// data base side by side, as many as four-digit numbers reach. One that needs more is made
// all the same, with the person file put in place last: a family of thousands of note lines
// can still be replaced (and reorganised), and is whole once the change is done.
TEST_F(StoreTest, AChangeThatWouldNeedMoreThan9999NoteRecordsAtOnceIsStillMadeWhole) {
  for (const int new_lines : {3999, 4000, 9990}) {
    SCOPED_TRACE(new_lines);
    fs::remove_all("family");
    ASSERT_EQ(editing::commit_new_data_base("family", family_with_note_lines(6000, "Old"), {}, "test", "import"), "");
    const Files before = files_of("family");
    const editing::RecordFiles replacement = family_with_note_lines(new_lines, "New");
    EXPECT_EQ(editing::commit_new_data_base("family", replacement, {}, "test", "import"), "");
    const Files after = files_of("family");
    EXPECT_EQ(after.db1, replacement.db1);
    EXPECT_EQ(after.db2, replacement.db2);
    EXPECT_EQ(after.db4, replacement.db4);
    EXPECT_FALSE(fs::exists("family/KINROL.JNL"));
    // Its undo needs the same room, and brings the old family back whole.
    std::string problem, undone;
    auto store = Store::open("family", "test", problem);
    ASSERT_TRUE(store) << problem;
    EXPECT_EQ(store->undo(undone), "");
    store.reset();
    EXPECT_EQ(files_of("family"), before);
  }
}

TEST_F(StoreTest, NoDataBaseSaysToRunInit) {
  fs::create_directory("empty");
  std::string problem;
  EXPECT_FALSE(Store::open("empty", "test", problem));
  EXPECT_EQ(problem, "there is no data base in empty: `kinroll init empty` makes one");
}

// The change an undo of the fault tests takes back.
const std::map<std::string, std::string> undone_change{{"undo", "marry with a new place"},
                                                       {"undo a reorganisation", "reorganise after a parent above its child"},
                                                       {"undo a whole new data base", "a whole new data base"}};

// The sample family in `folder`, with the change made that the undo `name` takes back.
void prepare(const std::string& folder, const std::string& name) {
  fs::remove_all(folder);
  if (name.find("empty folder") != std::string::npos) {
    fs::create_directories(folder);
    return;
  }
  copy_sample(folder);
  editing::FaultyFileSystem quick(0, editing::Fault::fail);
  if (const auto before = undone_change.find(name); before != undone_change.end()) {
    ASSERT_EQ(changes().at(before->second)(folder, quick), "");
  }
}

// Stops (kills) or fails (full disk) each change at its first, second, ... write, fsync or
// rename, until one runs to its end. A reader looks at the files after every rename and
// removal, of the change and of the next writer's open that carries out or discards what it
// left, and sees the old or the new data base every time; after that open the files are the
// old or the new ones byte for byte. (What a reader sees holds what the data base check finds.)
TEST_F(StoreTest, AChangeStoppedOrFailedAtAnyWriteLeavesTheOldOrTheNewDataBaseForEveryReader) {
  for (const auto& [name, change] : changes()) {
    // The old and the new data base, made without a fault.
    prepare("ref", name);
    editing::FaultyFileSystem quick(0, editing::Fault::fail);
    const Files old_files = files_of("ref");
    const std::vector<std::string> old_seen = seen_by_reader("ref");
    ASSERT_EQ(change("ref", quick), "") << name;
    const Files new_files = files_of("ref");
    const std::vector<std::string> new_seen = seen_by_reader("ref");
    ASSERT_NE(old_seen, new_seen) << name;
    for (const editing::Fault fault : {editing::Fault::stop, editing::Fault::fail}) {
      SCOPED_TRACE(name + (fault == editing::Fault::stop ? ", stopped" : ", failed"));
      bool completed = false;
      int looks = 0;
      for (int n = 1; !completed && n < 100; ++n) {
        SCOPED_TRACE("fault at operation " + std::to_string(n));
        prepare("db", name);
        ASSERT_EQ(files_of("db"), old_files);
        editing::FaultyFileSystem faulty(n, fault);
        WatchedFileSystem watched(faulty, "db", old_seen, new_seen);
        std::string outcome;
        try {
          outcome = change("db", watched);
        } catch (const editing::SimulatedCrash&) {
          outcome = "stopped";
        }
        completed = !faulty.faulted();
        looks += watched.looks();
        if (fault == editing::Fault::fail && faulty.faulted()) {
          EXPECT_NE(outcome, "");
        }
        // What a reader sees before any writer comes again.
        const std::vector<std::string> seen = seen_by_reader("db");
        EXPECT_TRUE(seen == old_seen || seen == new_seen)
            << "against the old, " << first_difference(seen, old_seen) << "; against the new, " << first_difference(seen, new_seen);
        // The next writer carries out or discards what was left.
        WatchedFileSystem next_writer(quick, "db", old_seen, new_seen);
        std::string problem;
        auto store = Store::open("db", "test", problem, next_writer);
        const Files after = files_of("db");
        EXPECT_TRUE(after == old_files || after == new_files) << "neither old nor new";
        if (outcome.empty() || outcome.rfind("the change is made", 0) == 0) {
          EXPECT_EQ(after, new_files);
        }
        // A first data base that was never committed leaves a folder without one, which the
        // next writer refuses (what its writer left goes when a data base is made there).
        if (!store) {
          EXPECT_EQ(problem, "there is no data base in db: `kinroll init db` makes one");
          EXPECT_EQ(after, old_files);
          continue;
        }
        store.reset();
        for (const auto& entry : fs::directory_iterator("db"))
          EXPECT_NE(entry.path().filename().string().rfind(".kinroll-", 0), 0u) << entry.path();
      }
      EXPECT_TRUE(completed);
      EXPECT_GT(looks, 0);
    }
  }
}

}  // namespace
}  // namespace kinroll_test
