// Drawn charts measured as a user meets them: the whole `kinroll chart` process, from start
// to the file written, for the pedigree of 8 generations and the descendants of the whole
// 999-person data base (make_database --generate 999), to SVG and to PDF. Each is run many
// times and its median is reported.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "process_runs.h"

namespace {

namespace fs = std::filesystem;

void BM_DrawnChart(benchmark::State& state, const std::string& chart, const std::string& format) {
  const fs::path& data = bench::data_base_of_999();
  if (data.empty()) {
    state.SkipWithError("make_database failed");
    return;
  }
  const std::string out = bench::scratch("chart." + format).string();
  std::vector<std::string> args = {bench::program("kinroll"), "chart"};
  if (chart == "pedigree") {
    args.insert(args.end(), {"pedigree", "999", "-g", "8", "--dates"});
  } else {
    args.insert(args.end(), {"descendants", "1", "-g", "99"});
  }
  args.insert(args.end(), {"--data", data.string(), "--format", format, "-o", out});
  for (auto _ : state) {
    if (bench::run(args) != 0) {
      state.SkipWithError("kinroll failed");
      return;
    }
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(out));
}

void median_of_runs(benchmark::internal::Benchmark* b) {
  b->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(11)->ReportAggregatesOnly(true);
}

BENCHMARK_CAPTURE(BM_DrawnChart, pedigree_8_svg, "pedigree", "svg")->Apply(median_of_runs);
BENCHMARK_CAPTURE(BM_DrawnChart, pedigree_8_pdf, "pedigree", "pdf")->Apply(median_of_runs);
BENCHMARK_CAPTURE(BM_DrawnChart, descendants_999_svg, "descendants", "svg")->Apply(median_of_runs);
BENCHMARK_CAPTURE(BM_DrawnChart, descendants_999_pdf, "descendants", "pdf")->Apply(median_of_runs);

}  // namespace
