// The GEDCOM export and import of the 999-person synthetic data base (make_database
// --generate 999), and the import of generated GEDCOM files of 5 000 persons and of 1, 10
// and 100 MB, each as a whole kinroll process, started and waited for, as a script runs it.
// Each import says the most memory it held per byte of its file. KINROLL_BENCH_KINROLL
// names another kinroll to measure (an older build, for a figure before a change).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "charts/database/records.h"
#include "process_runs.h"

namespace {

namespace fs = std::filesystem;

const std::string kinroll = [] {
  const char* other = std::getenv("KINROLL_BENCH_KINROLL");
  return other && *other ? std::string(other) : bench::program("kinroll");
}();

// The data base's GEDCOM, made once; empty when it could not be made.
const fs::path& gedcom_of_999() {
  static const fs::path file = [] {
    const fs::path& data = bench::data_base_of_999();
    const fs::path gedcom = bench::scratch("family.ged");
    if (data.empty() || bench::run({kinroll, "export-gedcom", "--data", data.string(), "-o", gedcom.string()}, true) != 0)
      return fs::path();
    return gedcom;
  }();
  return file;
}

// A family tree as genealogy programs write one: each family a couple and three children,
// the husband of the next family a son of the one before; names, dates, places, a note for
// every third person, and a source citation, a unique id and a time of change on every
// person, as Gramps, RootsMagic and Legacy write them. Families are added until the file has `persons` persons or `bytes` bytes.
std::string synthetic_gedcom(long persons, long bytes) {
  static const char* const given[] = {"Anders", "Karin", "Olof", "Maria", "Nils", "Brita", "Erik", "Kerstin"};
  static const char* const surnames[] = {"Lind", "Sjöberg", "Berg", "Nyström", "Holm", "Åkerlund"};
  static const char* const places[] = {"Västerås, Västmanland, Sweden", "Uppsala", "Sala", "Stockholm", "Boston, Massachusetts"};
  std::string text = "0 HEAD\n1 SOUR BENCH\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n0 @S1@ SOUR\n1 TITL Parish register\n";
  std::string families;
  long count = 0;
  long family = 0;
  long husband = 0;
  auto person = [&](char sex, long famc, long fams) {
    const long n = ++count;
    text += "0 @I" + std::to_string(n) + "@ INDI\n1 NAME " + given[(n * 2 + (sex == 'F')) % 8] + " /" + surnames[n % 6] + "/\n";
    text += "1 SEX ";
    text += sex;
    text += "\n1 BIRT\n2 DATE " + std::to_string(1 + n % 28) + " MAY " + std::to_string(1700 + n % 250) + "\n2 PLAC " +
            places[n % 5] + "\n";
    if (n % 2 == 0) text += "1 DEAT\n2 DATE ABT " + std::to_string(1760 + n % 250) + "\n2 PLAC " + places[(n + 2) % 5] + "\n";
    if (n % 3 == 0) text += "1 NOTE Farmer at the mill of " + std::string(places[n % 5]) + ".\n2 CONT Moved in spring.\n";
    if (famc > 0) text += "1 FAMC @F" + std::to_string(famc) + "@\n";
    if (fams > 0) text += "1 FAMS @F" + std::to_string(fams) + "@\n";
    // What the programs add to every record, which the data base has no field for.
    text += "1 SOUR @S1@\n2 PAGE Parish register, page " + std::to_string(n % 400) + "\n1 _UID " +
            std::to_string(1000000000000000000LL + n * 7919) + "\n1 CHAN\n2 DATE 12 MAR 2019\n3 TIME 10:22:01\n";
    return n;
  };
  while ((persons <= 0 || count < persons) && (bytes <= 0 || static_cast<long>(text.size() + families.size()) < bytes)) {
    const long f = ++family;
    if (husband == 0) husband = person('M', 0, f);
    const long wife = person('F', 0, f);
    families += "0 @F" + std::to_string(f) + "@ FAM\n1 HUSB @I" + std::to_string(husband) + "@\n1 WIFE @I" +
                std::to_string(wife) + "@\n1 MARR\n2 DATE " + std::to_string(1720 + f % 250) + "\n";
    for (int c = 0; c < 3; ++c) {
      // The second child, a son, is the husband of the next family.
      const long child = person(c == 2 ? 'F' : 'M', f, c == 1 ? f + 1 : 0);
      families += "1 CHIL @I" + std::to_string(child) + "@\n";
      if (c == 1) husband = child;
    }
  }
  // The last son's family, which the loop did not reach, holds him alone.
  families += "0 @F" + std::to_string(family + 1) + "@ FAM\n1 HUSB @I" + std::to_string(husband) + "@\n";
  return text + families + "0 TRLR\n";
}

// Imports a generated file as a whole process; counts its size and the memory per byte.
void import_generated(benchmark::State& state, long persons, long bytes, const std::string& name) {
  const fs::path gedcom = bench::scratch(name);
  if (!fs::exists(gedcom)) {
    fs::create_directories(gedcom.parent_path());
    std::ofstream(gedcom, std::ios::binary) << synthetic_gedcom(persons, bytes);
  }
  const fs::path into = bench::scratch(name + ".data");
  const std::vector<std::string> args{kinroll, "import-gedcom", gedcom.string(), "--into", into.string(), "--force"};
  for (auto _ : state)
    if (bench::run(args, true) != 0) state.SkipWithError("kinroll import-gedcom failed");
  // Once more for the memory, outside the times: the measuring adds a process.
  long rss = 0;
  if (bench::run(args, true, &rss) != 0) state.SkipWithError("kinroll import-gedcom failed");
  const auto size = static_cast<double>(fs::file_size(gedcom));
  state.counters["file_MB"] = size / 1e6;
  state.counters["max_rss_MB"] = static_cast<double>(rss) / 1024.0;
  state.counters["bytes_per_input_byte"] = static_cast<double>(rss) * 1024.0 / size;
  state.counters["processors"] = static_cast<double>(sysconf(_SC_NPROCESSORS_ONLN));
}

void BM_ExportGedcomProcess(benchmark::State& state) {
  const fs::path& data = bench::data_base_of_999();
  if (data.empty()) {
    state.SkipWithError("make_database failed");
    return;
  }
  const fs::path out = bench::scratch("out.ged");
  const std::vector<std::string> args{kinroll, "export-gedcom", "--data", data.string(), "-o", out.string()};
  for (auto _ : state)
    if (bench::run(args, true) != 0) state.SkipWithError("kinroll export-gedcom failed");
  state.counters["gedcom_bytes"] = static_cast<double>(fs::file_size(out));
}
BENCHMARK(BM_ExportGedcomProcess)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ImportGedcomProcess(benchmark::State& state) {
  const fs::path& gedcom = gedcom_of_999();
  if (gedcom.empty()) {
    state.SkipWithError("the GEDCOM to import could not be made");
    return;
  }
  const fs::path into = bench::scratch("imported");
  const std::vector<std::string> args{kinroll, "import-gedcom", gedcom.string(), "--into", into.string(), "--force"};
  for (auto _ : state)
    if (bench::run(args, true) != 0) state.SkipWithError("kinroll import-gedcom failed");
  state.counters["records"] = static_cast<double>((fs::file_size(into / "KINROL.DB1") / charts::kPersonRecordLength));
}
BENCHMARK(BM_ImportGedcomProcess)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ImportGedcom5000Persons(benchmark::State& state) { import_generated(state, 5000, 0, "persons-5000.ged"); }
BENCHMARK(BM_ImportGedcom5000Persons)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ImportGedcom1MB(benchmark::State& state) { import_generated(state, 0, 1'000'000, "1mb.ged"); }
BENCHMARK(BM_ImportGedcom1MB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ImportGedcom10MB(benchmark::State& state) { import_generated(state, 0, 10'000'000, "10mb.ged"); }
BENCHMARK(BM_ImportGedcom10MB)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_ImportGedcom100MB(benchmark::State& state) { import_generated(state, 0, 100'000'000, "100mb.ged"); }
BENCHMARK(BM_ImportGedcom100MB)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
