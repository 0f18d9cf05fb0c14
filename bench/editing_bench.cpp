// The editing core on the 999-person data base: one change committed with every file written
// (person, place and note pad file, identities, undo entry, journal), with its fsyncs and
// without them (the work apart from the disk's), and a reorganisation of all 999 persons, in
// memory and committed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "editing/operations.h"
#include "editing/store.h"
#include "process_runs.h"

namespace {

namespace fs = std::filesystem;

// The real file system with fsync left out: what a commit costs apart from waiting for the disk.
class WithoutFsync : public editing::FileSystem {
 public:
  std::string read(const editing::Path& f, std::string& b, bool& m) override { return real().read(f, b, m); }
  std::string create_new(const editing::Path& f, std::string_view b) override { return real().create_new(f, b); }
  std::string append(const editing::Path& f, std::string_view b) override { return real().append(f, b); }
  std::string sync(const editing::Path&) override { return ""; }
  std::string rename(const editing::Path& a, const editing::Path& b) override { return real().rename(a, b); }
  std::string remove(const editing::Path& f) override { return real().remove(f); }
  std::string make_folder(const editing::Path& f) override { return real().make_folder(f); }
  std::vector<std::string> list(const editing::Path& f) override { return real().list(f); }

 private:
  static editing::FileSystem& real() { return editing::posix_file_system(); }
};

// A copy of the 999-person data base of its own for each benchmark.
fs::path fresh_copy(const std::string& name) {
  const fs::path& data = bench::data_base_of_999();
  if (data.empty()) return {};
  const fs::path copy = bench::scratch(name);
  fs::remove_all(copy);
  fs::create_directories(copy);
  for (const char* file : {"KINROL.OPT", "KINROL.DB1", "KINROL.DB2", "KINROL.DB4"})
    fs::copy_file(data / file, copy / file);
  return copy;
}

// Each change gives person 500 a new birth place and a new note pad: all three files change.
void one_change(benchmark::State& state, editing::FileSystem& fs) {
  const fs::path folder = fresh_copy("editing");
  std::string problem;
  std::unique_ptr<editing::Store> store = folder.empty() ? nullptr : editing::Store::open(folder.string(), "bench", problem, fs);
  if (!store) {
    state.SkipWithError(("the data base could not be opened: " + problem).c_str());
    return;
  }
  int round = 0;
  for (auto _ : state) {
    editing::DataBase db = store->data();
    ++round;
    editing::change_person(db, 500, {.birth_place = "Place " + std::to_string(round)});
    editing::set_note_pad(db, 500, {"Note " + std::to_string(round), "A second line"});
    if (const std::string failed = store->commit(db, "bench"); !failed.empty()) {
      state.SkipWithError(failed.c_str());
      break;
    }
  }
  state.counters["persons"] = store->data().count();
}

void BM_EditOneChangeOf999Persons(benchmark::State& state) { one_change(state, editing::posix_file_system()); }
void BM_EditOneChangeOf999PersonsWithoutFsync(benchmark::State& state) {
  WithoutFsync fs;
  one_change(state, fs);
}
// At most 9999 places: the rounds stay well below.
BENCHMARK(BM_EditOneChangeOf999Persons)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_EditOneChangeOf999PersonsWithoutFsync)->Unit(benchmark::kMillisecond)->Iterations(500)->Repetitions(3)->ReportAggregatesOnly(true);

// The reorganisation of all 999 persons in memory, an early person made the child of a late one
// (one that does not descend from it) so that many move.
editing::DataBase out_of_sequence_of(const editing::Store& store) {
  editing::DataBase out_of_sequence = store.data();
  bool linked = false;
  for (int child = 1; child <= 20 && !linked; ++child)
    for (int parent = out_of_sequence.count(); parent > 900 && !linked; --parent) {
      linked = editing::set_parents(out_of_sequence, child, 0, parent).ok() ||
               editing::set_parents(out_of_sequence, child, parent, 0).ok();
    }
  return out_of_sequence;
}

void BM_ReorganiseOf999Persons(benchmark::State& state) {
  const fs::path folder = fresh_copy("reorganise");
  std::string problem;
  auto store = folder.empty() ? nullptr : editing::Store::open(folder.string(), "bench", problem);
  if (!store) {
    state.SkipWithError(("the data base could not be opened: " + problem).c_str());
    return;
  }
  const editing::DataBase out_of_sequence = out_of_sequence_of(*store);
  std::size_t moved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    editing::DataBase db = out_of_sequence;
    state.ResumeTiming();
    moved = editing::reorganise(db).moved.size();
    benchmark::DoNotOptimize(db);
  }
  state.counters["moved"] = static_cast<double>(moved);
}
BENCHMARK(BM_ReorganiseOf999Persons)->Unit(benchmark::kMillisecond);

// The reorganisation of all 999 persons committed, and its undo, without fsync: both renumber
// the note pad records, so each goes in place in the three stages a reader reads whole.
void BM_ReorganiseOf999PersonsCommittedAndUndone(benchmark::State& state) {
  const fs::path folder = fresh_copy("reorganise-committed");
  std::string problem;
  WithoutFsync fs;
  auto store = folder.empty() ? nullptr : editing::Store::open(folder.string(), "bench", problem, fs);
  if (!store) {
    state.SkipWithError(("the data base could not be opened: " + problem).c_str());
    return;
  }
  if (const std::string failed = store->commit(out_of_sequence_of(*store), "out of sequence"); !failed.empty()) {
    state.SkipWithError(failed.c_str());
    return;
  }
  for (auto _ : state) {
    editing::DataBase db = store->data();
    editing::reorganise(db);
    std::string undone;
    if (const std::string failed = store->commit(db, "reorganise"); !failed.empty() || !(problem = store->undo(undone)).empty()) {
      state.SkipWithError((failed + problem).c_str());
      break;
    }
  }
}
BENCHMARK(BM_ReorganiseOf999PersonsCommittedAndUndone)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
