// The GEDCOM export and import of the 999-person synthetic data base (make_database
// --generate 999), each as a whole kinroll process, started and waited for, as a script runs it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "charts/database/records.h"
#include "process_runs.h"

namespace {

namespace fs = std::filesystem;

const std::string kinroll = bench::program("kinroll");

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

}  // namespace
