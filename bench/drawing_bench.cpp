// Drawn charts measured as a user meets them: the whole `kinroll chart` process, from start
// to the file written, for the sample family's charts (each should take under 10 ms), the
// pedigree of 8 generations as PNG (under 100 ms; its bytes beside it), and the pedigree of
// 8 generations and the descendants of the whole 999-person data base (make_database
// --generate 999) to SVG, PDF and PNG. `kinroll --version` and /bin/true are the floor: a run
// that draws nothing loads no drawing code. The size of the 12-generation descendants tree
// of the 999 persons is reported in points, down and to the right. Each run is repeated; the
// median is the figure. The processors the process may use are in the context above.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "process_runs.h"

namespace {

namespace fs = std::filesystem;

const bool processors_said = [] {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int count = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
  benchmark::AddCustomContext("processors this process may use", std::to_string(count));
  return true;
}();

// The wall time is the figure; the processor time the runs took (cpu_ms, user and system) is
// beside it, as it suffers less from what else the machine is doing.
void run_times(benchmark::State& state, const std::vector<std::string>& args, const std::string& out = {}) {
  const double cpu_before = bench::children_cpu_seconds();
  for (auto _ : state) {
    if (bench::run(args) != 0) {
      state.SkipWithError("the run failed");
      return;
    }
  }
  state.counters["cpu_ms"] = (bench::children_cpu_seconds() - cpu_before) * 1000 / static_cast<double>(state.iterations());
  if (!out.empty()) state.counters["bytes"] = static_cast<double>(fs::file_size(out));
}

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
  run_times(state, args, out);
}

// A chart of the sample family, whole process.
void BM_SampleChart(benchmark::State& state, const std::vector<std::string>& chart, const std::string& format) {
  // The scratch folder is made, and removed at exit, with the 999-person data base.
  if (bench::data_base_of_999().empty()) {
    state.SkipWithError("make_database failed");
    return;
  }
  const std::string out = bench::scratch("sample." + format).string();
  std::vector<std::string> args = {bench::program("kinroll"), "chart"};
  args.insert(args.end(), chart.begin(), chart.end());
  args.insert(args.end(), {"--data", KINROLL_SAMPLE_DIR, "--format", format, "-o", out});
  run_times(state, args, out);
}

void BM_Floor(benchmark::State& state, const std::vector<std::string>& args) { run_times(state, args); }

// The width and height the SVG's root element gives, in points.
void BM_DescendantsTreeSize(benchmark::State& state, const std::string& direction) {
  const fs::path& data = bench::data_base_of_999();
  if (data.empty()) {
    state.SkipWithError("make_database failed");
    return;
  }
  const std::string out = bench::scratch("tree.svg").string();
  std::vector<std::string> args = {bench::program("kinroll"), "chart", "descendants", "1", "-g", "12", "--dates",
                                   "--data", data.string(), "--format", "svg", "-o", out};
  if (direction == "right") args.insert(args.end(), {"--direction", "right"});
  run_times(state, args, out);
  std::ifstream file(out);
  std::string head(4096, '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  std::smatch root;
  const std::regex size("<svg[^>]*?width=\"([0-9.]+)(pt)?\"[^>]*?height=\"([0-9.]+)(pt)?\"");
  if (!std::regex_search(head, root, size)) {
    state.SkipWithError("no size in the SVG");
    return;
  }
  state.counters["width_pt"] = std::stod(root[1]);
  state.counters["height_pt"] = std::stod(root[3]);
}

void median_of_runs(benchmark::internal::Benchmark* b) {
  b->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(11)->ReportAggregatesOnly(true);
}

void median_of_quick_runs(benchmark::internal::Benchmark* b) {
  b->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(11)->ReportAggregatesOnly(true);
}

using Args = std::vector<std::string>;

BENCHMARK_CAPTURE(BM_Floor, bin_true, Args{"/bin/true"})->Apply(median_of_quick_runs);
BENCHMARK_CAPTURE(BM_Floor, kinroll_version, Args{bench::program("kinroll"), "--version"})->Apply(median_of_quick_runs);
BENCHMARK_CAPTURE(BM_SampleChart, sample_pedigree_4_svg, Args{"pedigree", "68", "--dates"}, "svg")->Apply(median_of_quick_runs);
BENCHMARK_CAPTURE(BM_SampleChart, sample_pedigree_4_pdf, Args{"pedigree", "68", "--dates"}, "pdf")->Apply(median_of_quick_runs);
BENCHMARK_CAPTURE(BM_SampleChart, sample_pedigree_4_png, Args{"pedigree", "68", "--dates"}, "png")->Apply(median_of_quick_runs);
BENCHMARK_CAPTURE(BM_SampleChart, sample_descendants_9_pdf, Args{"descendants", "11", "-g", "9", "--dates"}, "pdf")
    ->Apply(median_of_quick_runs);
BENCHMARK_CAPTURE(BM_SampleChart, sample_family_text_pdf, Args{"family", "40", "--text"}, "pdf")->Apply(median_of_quick_runs);
BENCHMARK_CAPTURE(BM_SampleChart, sample_pedigree_8_png, Args{"pedigree", "52", "-g", "8", "--dates"}, "png")->Apply(median_of_runs);
BENCHMARK_CAPTURE(BM_DrawnChart, pedigree_8_svg, "pedigree", "svg")->Apply(median_of_runs);
BENCHMARK_CAPTURE(BM_DrawnChart, pedigree_8_pdf, "pedigree", "pdf")->Apply(median_of_runs);
BENCHMARK_CAPTURE(BM_DrawnChart, pedigree_8_png, "pedigree", "png")->Apply(median_of_runs);
BENCHMARK_CAPTURE(BM_DrawnChart, descendants_999_svg, "descendants", "svg")->Apply(median_of_runs);
BENCHMARK_CAPTURE(BM_DrawnChart, descendants_999_pdf, "descendants", "pdf")->Apply(median_of_runs);
BENCHMARK_CAPTURE(BM_DescendantsTreeSize, descendants_12_down, "down")->Apply(median_of_runs);
BENCHMARK_CAPTURE(BM_DescendantsTreeSize, descendants_12_right, "right")->Apply(median_of_runs);

}  // namespace
