// `kinroll chart` against the charts program itself: every chart kind made through the menus
// with the Diskette-File open and by the tool, for persons and settings of the sample family
// and of a 999-person data base, compared byte for byte (code page 437).
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/menu_run.h"
#include "tests/cli/process.h"

namespace kinroll_test {
namespace {

namespace fs = std::filesystem;
using charts::ChartKind;

fs::path large_data_base() {
  static const fs::path folder = [] {
    const fs::path made = fs::temp_directory_path() / ("kinroll-cli-999-" + std::to_string(::getpid()));
    fs::create_directories(made);
    run_process(built_program("make_database"), {"--generate", "999", made.string()});
    run_process(built_program("make_database"), {"--options", made.string()});
    return made;
  }();
  return folder;
}

class ChartCommandTest : public MenuRunTest {
 protected:
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(large_data_base(), ec);
  }
};

// The tool's command line for a request, with the Diskette-File's encoding.
std::vector<std::string> chart_arguments(const charts::ChartRequest& r) {
  std::vector<std::string> args{"chart", charts::chart_kind_name(r.kind),
                                r.kind == ChartKind::scan ? r.scan_text : std::to_string(r.person), "--encoding",
                                "cp437"};
  if (r.generations != "4") args.insert(args.end(), {"-g", r.generations});
  if (r.dates) args.push_back("--dates");
  if (r.ids) args.push_back("--ids");
  if (r.notes) args.push_back("--notes");
  if (r.printer) args.push_back("--printer");
  if (r.kind == ChartKind::relations) args.insert(args.end(), {"--second", std::to_string(r.second_person)});
  return args;
}

struct Case {
  bool large;  // the 999-person data base, else the sample family
  charts::ChartRequest request;
};

TEST_F(ChartCommandTest, EveryChartKindIsByteForByteWhatTheMenusWriteToTheDisketteFile) {
  const std::vector<Case> cases{
      {false, chart_request(ChartKind::pedigree, 68)},
      {false, chart_request(ChartKind::pedigree, 52, "6", "dinp")},
      {false, chart_request(ChartKind::pedigree, 68, "2", "d")},
      {false, chart_request(ChartKind::ancestors, 52, "7", "di")},
      {false, chart_request(ChartKind::descendants, 11, "9", "in")},
      {false, chart_request(ChartKind::descendants, 1, "99", "d")},
      {false, chart_request(ChartKind::family, 63, "4", "n")},
      {false, chart_request(ChartKind::family, 16)},
      {false, chart_request(ChartKind::relations, 68, "4", "", 40)},
      {false, chart_request(ChartKind::relations, 53, "4", "", 55)},
      {false, chart_request(ChartKind::relations, 63, "4", "p", 59)},
      {false, chart_request(ChartKind::scan, 0, "4", "", 0, "Sj")},
      {false, chart_request(ChartKind::scan, 0, "4", "", 0, "Hulda")},
      {true, chart_request(ChartKind::descendants, 1, "99")},
      {true, chart_request(ChartKind::descendants, 3, "5", "din")},
      {true, chart_request(ChartKind::pedigree, 998, "8", "di")},
      {true, chart_request(ChartKind::ancestors, 990, "11", "d")},
      {true, chart_request(ChartKind::family, 500, "4", "n")},
      {true, chart_request(ChartKind::relations, 990, "4", "", 700)},
      {true, chart_request(ChartKind::relations, 990, "4", "", 1)},
      {true, chart_request(ChartKind::scan, 0, "4", "", 0, "Lund")},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> args = chart_arguments(c.request);
    std::string command = "kinroll";
    for (const std::string& arg : args) command += " " + arg;
    SCOPED_TRACE(command + (c.large ? " (999 persons)" : " (sample)"));
    copy_data_base(c.large ? large_data_base() : fs::path(KINROLL_SAMPLE_DIR));

    const std::vector<std::string> expected = menu_chart(c.request);
    const std::string printed = read_file("LPT1.PRN");
    fs::remove("LPT1.PRN");
    ASSERT_GE(expected.size(), 5u) << "no chart was made";

    const ProcessResult tool = kinroll(args);
    EXPECT_EQ(tool.status, 0);
    EXPECT_EQ(tool.err, "");
    EXPECT_EQ(output_lines(tool.out), expected);
    // PRINTER YES gives the printer the same bytes both ways; without it nothing is printed.
    EXPECT_EQ(read_file("LPT1.PRN"), printed);
    EXPECT_EQ(printed.empty(), !c.request.printer);
    fs::remove("LPT1.PRN");
  }
}

}  // namespace
}  // namespace kinroll_test
