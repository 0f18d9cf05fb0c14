// `kinroll chart ... --format svg|pdf|png -o FILE`: the picture written whole under its
// name, to standard output with -o -, and the usage mistakes refused before anything is made.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "charts/charts/chart_run.h"
#include "cli/command.h"
#include "drawing/drawing.h"
#include "tests/support/harness.h"

namespace kinroll_test {
namespace {

namespace fs = std::filesystem;

// The status starts at -1, which none of the tests expects, so a run that never set it cannot pass
// for a success. Standard output is not captured here; tests that need it start the built program
// through the shell.
struct KinrollRun {
  int status = -1;
  std::string err;
};

// Most tests call the command inside this process through kinroll(), then inspect the files it
// left. The shell is used where standard output, the environment or the installed layout matters.
class ChartDrawingTest : public KinrollTest {
 protected:
  // The arguments are taken by value because argv needs writable characters that belong to this
  // call.
  KinrollRun kinroll(std::vector<std::string> args) {
    args.insert(args.begin(), {"kinroll", "chart"});
    args.insert(args.end(), {"--data", KINROLL_SAMPLE_DIR});
    std::vector<char*> argv;
    // The pointers are collected only after both insertions. A later change to args could move the
    // strings and leave argv dangling.
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream err;
    // The command reports on std::cerr, so its buffer is exchanged for the length of the call. It
    // has to be put back before err is destroyed, or later messages would go to a dead buffer.
    std::streambuf* old_err = std::cerr.rdbuf(err.rdbuf());
    KinrollRun run;
    run.status = cli::run_kinroll(static_cast<int>(argv.size()), argv.data());
    std::cerr.rdbuf(old_err);
    run.err = err.str();
    return run;
  }

  // Directory iteration has no defined order, hence the sort. Listing everything lets a test
  // compare the whole folder, so a leftover temporary file shows up as well as a missing result.
  std::vector<std::string> folder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The same chart as the library draws it (cairo numbers its SVG surfaces as it goes).
std::string without_surface_numbers(const std::string& svg) { return std::regex_replace(svg, std::regex("surface[0-9]+"), ""); }

TEST_F(ChartDrawingTest, EachFormatWrittenUnderItsName) {
  for (const char* format : {"svg", "pdf", "png"}) {
    SCOPED_TRACE(format);
    const std::string name = std::string("ingrid.") + format;
    const KinrollRun run = kinroll({"pedigree", "68", "--dates", "--format", format, "-o", name});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string bytes = read_file(name);
    // Only the opening bytes are compared, enough to tell the three formats apart. The hexadecimal
    // escape ends before the P, which is not a hexadecimal digit.
    const std::string magic = std::string(format) == "svg" ? "<?xml" : std::string(format) == "pdf" ? "%PDF-" : "\x89PNG";
    EXPECT_EQ(bytes.substr(0, magic.size()), magic);
  }
  // The SVG is the library's picture of the same request.
  charts::open_data_base_folder(KINROLL_SAMPLE_DIR);
  // The command gave --dates but no -g, so the library call asks for dates and the default of 4
  // generations. The surface numbers are removed from both sides because they depend on what was
  // drawn earlier in the process.
  EXPECT_EQ(without_surface_numbers(read_file("ingrid.svg")), without_surface_numbers(drawing::pedigree_svg(68, 4, true, false)));
  EXPECT_EQ(folder(), (std::vector<std::string>{"ingrid.pdf", "ingrid.png", "ingrid.svg"}));
}

TEST_F(ChartDrawingTest, AnOlderFileIsReplacedWholeAndAFailureLeavesNothing) {
  // The old content is long and easy to recognise, so any part of it surviving under or behind the
  // new PDF would be found by the search for a run of x.
  write_file("chart.pdf", std::string(100000, 'x'));
  EXPECT_EQ(kinroll({"family", "40", "--format", "pdf", "--text", "-o", "chart.pdf"}).status, 0);
  const std::string pdf = read_file("chart.pdf");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_EQ(pdf.find("xxxx"), std::string::npos);

  // A folder that does not exist is a failure of the run, status 1, unlike a usage mistake, which
  // gives 2. The listing afterwards must still hold the earlier PDF alone.
  const KinrollRun missing_folder = kinroll({"pedigree", "68", "--format", "svg", "-o", "gone/chart.svg"});
  EXPECT_EQ(missing_folder.status, 1);
  EXPECT_EQ(missing_folder.err, "kinroll: gone/chart.svg: No such file or directory\n");
  EXPECT_EQ(folder(), std::vector<std::string>{"chart.pdf"});
}

TEST_F(ChartDrawingTest, UsageMistakesAreRefused) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // Status 2 marks a mistake in the options. The unknown person "Nobody" gives 1, and the empty
  // message there means that the text is not compared.
  const std::vector<Case> cases = {
      {{"pedigree", "68", "--format", "pdf"}, 2, "kinroll: --format pdf: name the file with -o FILE, or -o - for standard output\n"},
      {{"family", "40", "--text"}, 2, "kinroll: --text: sets the chart's text as pages; use it with --format pdf, svg or png\n"},
      {{"pedigree", "68", "--format", "svg", "-o", "x.svg", "--generations", "0"}, 2,
       "kinroll: --generations 0: must be a whole number from 1 to 99\n"},
      {{"pedigree", "Nobody", "--format", "svg", "-o", "x.svg"}, 1, ""},
      {{"pedigree", "68", "--format", "svg", "-o", "x.svg", "--printer"}, 2,
       "kinroll: --printer: only a text chart goes to the printer\n"},
      {{"pedigree", "68", "--format", "svg", "-o", "x.svg", "--fit"}, 2,
       "kinroll: --fit: puts a drawn tree on PDF pages; use it with --format pdf\n"},
      {{"family", "40", "--format", "pdf", "--text", "-o", "x.pdf", "--poster"}, 2,
       "kinroll: --poster: puts a drawn tree on PDF pages; use it with --format pdf\n"},
      {{"pedigree", "68", "--format", "pdf", "-o", "x.pdf", "--landscape", "--portrait"}, 2,
       "kinroll: --landscape and --portrait: give one of them\n"},
      {{"pedigree", "68", "--format", "pdf", "-o", "x.pdf", "--no-compress", "--compress"}, 2,
       "kinroll: --compress and --no-compress: give one of them\n"},
  };
  for (const Case& c : cases) {
    // The trace reads the first three arguments, so a new case needs at least that many.
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2]);
    const KinrollRun run = kinroll(c.args);
    EXPECT_EQ(run.status, c.status);
    if (!c.message.empty()) {
      EXPECT_EQ(run.err, c.message);
    }
  }
  using Args = std::vector<std::string>;
  // For these only the status is checked, not the wording: an unknown format, paper sizes that are
  // refused, options that exclude each other, and a direction that does not suit the chart.
  for (const Args& args : {Args{"pedigree", "68", "--format", "gif", "-o", "x"}, Args{"pedigree", "68", "--format", "pdf", "--paper", "A5", "-o", "x"},
                           Args{"pedigree", "68", "--format", "pdf", "--paper", "40x60mm", "-o", "x"},
                           Args{"pedigree", "68", "--format", "pdf", "--paper", "8.5x300in", "-o", "x"},
                           Args{"pedigree", "68", "--format", "pdf", "--paper", "8.5x11", "-o", "x"},
                           Args{"pedigree", "68", "--format", "pdf", "--landscape", "--portrait", "-o", "x"},
                           Args{"pedigree", "68", "--format", "pdf", "--fit", "--poster", "-o", "x"},
                           Args{"descendants", "11", "--format", "pdf", "--direction", "up", "-o", "x"}}) {
    // Index 4 and 5 hold the option after the format and the word behind it, so each list must
    // have at least six entries.
    SCOPED_TRACE(args[4] + " " + args[5]);
    EXPECT_EQ(kinroll(args).status, 2);
  }
  // One check after both loops is enough: a file made by any refused command would still be in the
  // folder.
  EXPECT_EQ(folder(), std::vector<std::string>{});
}

// Paper by name or by its size in any unit, either way up.
TEST_F(ChartDrawingTest, PaperSizesAndTheirWayUp) {
  if (std::system("command -v pdfinfo >/dev/null") != 0) GTEST_SKIP() << "pdfinfo is not installed";
  struct Case {
    std::vector<std::string> paper;
    std::string size;  // pdfinfo's words
  };
  // Sizes are in points, 72 to the inch: 8.5 x 14 in gives 612 x 1008. The way up overrides the
  // order of the numbers, so 297x210mm with --portrait becomes 210 x 297 mm, which is A4. Mixed
  // case in names and units is accepted.
  const std::vector<Case> cases = {
      {{"--paper", "a3"}, "841.89 x 1190.55 pts (A3)"},
      {{"--paper", "Tabloid", "--landscape"}, "1224 x 792 pts"},
      {{"--paper", "8.5x14in", "--portrait"}, "612 x 1008 pts"},
      {{"--paper", "297x210mm", "--portrait"}, "595.276 x 841.89 pts (A4)"},
      {{"--paper", "400X300PT", "--landscape"}, "400 x 300 pts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper[1]);
    std::vector<std::string> args = {"family", "40", "--format", "pdf", "--text", "-o", "chart.pdf"};
    args.insert(args.end(), c.paper.begin(), c.paper.end());
    const KinrollRun run = kinroll(args);
    ASSERT_EQ(run.status, 0) << run.err;
    // sed prints only the "Page size" line without its label, and its newline is why one is added
    // to the expected text. The status of the pipeline is that of sed, its last command.
    ASSERT_EQ(std::system("pdfinfo chart.pdf | sed -n 's/^Page size: *//p' > size.txt"), 0);
    EXPECT_EQ(read_file("size.txt"), c.size + "\n");
  }
}

// --no-compress draws the pedigree's full frame, one box for each of its 255 slots;
// --direction right turns Erik's tall descendants tree into a wide one.
TEST_F(ChartDrawingTest, TheTreeOptionsReachTheLayout) {
  const auto count = [](const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search resumes one character after each hit, and npos ends it; text without a match
    // counts as 0.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  ASSERT_EQ(kinroll({"pedigree", "52", "-g", "8", "--format", "svg", "-o", "compressed.svg"}).status, 0);
  ASSERT_EQ(kinroll({"pedigree", "52", "-g", "8", "--no-compress", "--format", "svg", "-o", "full.svg"}).status, 0);
  const std::size_t compressed = count(read_file("compressed.svg"), "<rect");
  const std::size_t full = count(read_file("full.svg"), "<rect");
  // Eight full generations have 2^8 - 1 = 255 slots. The test asks for at least that many because
  // the picture may hold other rectangles besides the boxes.
  EXPECT_GE(full, 255u);
  // The compressed tree needs 15 + 1 + 16 = 32 boxes, so the limit of 40 leaves a little room for
  // other rectangles while staying far below the full frame.
  EXPECT_LT(compressed, 40u) << "Axel's 15 recorded ancestors, himself and the 16 parents they lack";
  // Width and height are read from the SVG's own attributes, which must be given in points for the
  // pattern to match.
  const auto size = [](const std::string& svg) {
    std::smatch found;
    EXPECT_TRUE(std::regex_search(svg, found, std::regex("width=\"([0-9.]+)pt\" height=\"([0-9.]+)pt\""))) << svg.substr(0, 300);
    return std::pair<double, double>{std::stod(found[1]), std::stod(found[2])};
  };
  for (const char* direction : {"down", "right"}) {
    ASSERT_EQ(kinroll({"descendants", "11", "-g", "9", "--direction", direction, "--format", "svg", "-o", "tree.svg"}).status, 0);
    const auto [width, height] = size(read_file("tree.svg"));
    // One comparison covers both directions: the tree must be wider than high for "right" and must
    // not be for "down". Each pass overwrites tree.svg, so the size is read before the next one.
    EXPECT_EQ(width > height, std::string(direction) == "right") << direction << ": " << width << " x " << height;
  }
}

// -o - gives standard output the file's bytes; -o FILE takes the text chart too.
TEST_F(ChartDrawingTest, StandardOutputAndTheTextChartToAFile) {
  // Standard output is redirected by the shell here, so the built program is started instead of
  // the in-process helper, which captures only the error stream.
  const std::string kinroll_bin = std::string(KINROLL_BIN_DIR) + "/kinroll";
  const std::string data = std::string(" --data '") + KINROLL_SAMPLE_DIR + "'";
  ASSERT_EQ(std::system((kinroll_bin + " chart ancestors 52 -g 7 --format PDF --paper letter -o -" + data + " > out.pdf").c_str()), 0);
  EXPECT_EQ(read_file("out.pdf").substr(0, 5), "%PDF-");
  ASSERT_EQ(std::system((kinroll_bin + " chart ancestors 52 -g 7" + data + " > stdout.txt").c_str()), 0);
  // This run goes through the helper while stdout.txt came from the separate program, so the
  // comparison also holds the two ways of starting the command to the same bytes.
  EXPECT_EQ(kinroll({"ancestors", "52", "-g", "7", "-o", "chart.txt"}).status, 0);
  EXPECT_EQ(read_file("chart.txt"), read_file("stdout.txt"));
  // Without a minimum size, two empty files would count as equal.
  EXPECT_GT(read_file("chart.txt").size(), 500u);
}

// A machine without the fonts: fontconfig here sees no font at all.
TEST_F(ChartDrawingTest, WithoutTheFontsTheCommandSaysWhichAndWritesNothing) {
  // The only font folder named here does not exist, and the cache has a place of its own in the
  // test folder, so fonts already known to the user's fontconfig cannot be picked up.
  write_file("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + (dir / "no-fonts").string() +
                               "</dir><cachedir>" + (dir / "cache").string() + "</cachedir></fontconfig>\n");
  // The variable is set for this one command, so the test process and the tests after it keep
  // their normal font configuration.
  const std::string command = "FONTCONFIG_FILE='" + (dir / "fonts.conf").string() + "' '" + KINROLL_BIN_DIR +
                              "/kinroll' chart pedigree 68 --data '" + KINROLL_SAMPLE_DIR +
                              "' --format svg -o chart.svg 2>err.txt";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code. WEXITSTATUS has a meaning only when the
  // program ended normally, so that is asserted first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(read_file("err.txt"),
            "kinroll: no font for the pictures: DejaVu Sans (with every code page 437 letter) is not installed; "
            "install fonts-dejavu-core\n");
  // rfind at position 0 tests for a prefix, so a partial file with something appended to the name
  // is caught too. The folder cannot be compared whole, since fonts.conf and err.txt belong there.
  for (const std::string& name : folder()) EXPECT_EQ(name.rfind("chart.svg", 0), std::string::npos) << name;
}

// The font files are opened straight away; where the user points fontconfig at them, the
// same faces are found through it, and the pictures come out byte for byte the same.
TEST_F(ChartDrawingTest, TheFontFilesAndFontconfigGiveTheSamePictures) {
  const fs::path font_folder = "/usr/share/fonts/truetype/dejavu";
  if (!fs::exists(font_folder / "DejaVuSans.ttf")) GTEST_SKIP() << "fonts-dejavu-core is not in " << font_folder;
  write_file("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + font_folder.string() + "</dir><cachedir>" +
                               (dir / "cache").string() + "</cachedir></fontconfig>\n");
  for (const std::string format : {"svg", "png"}) {
    SCOPED_TRACE(format);
    // The command ends in "-o " so that each run can add its own file name. The first run uses the
    // font files directly, the second puts FONTCONFIG_FILE in front of the same text.
    const std::string chart = std::string("'") + KINROLL_BIN_DIR + "/kinroll' chart descendants 11 -g 9 --dates --data '" +
                              KINROLL_SAMPLE_DIR + "' --format " + format + " -o ";
    ASSERT_EQ(std::system((chart + "files." + format).c_str()), 0);
    ASSERT_EQ(std::system(("FONTCONFIG_FILE='" + (dir / "fonts.conf").string() + "' " + chart + "fontconfig." + format).c_str()), 0);
    EXPECT_EQ(read_file("fontconfig." + format), read_file("files." + format));
    EXPECT_GT(read_file("files." + format).size(), 1000u);
  }
}

// Only the runs that draw PDF or PNG load cairo: the tool itself links none of it, its drawing module does.
TEST_F(ChartDrawingTest, TheDrawingLibrariesAreTheModulesAlone) {
  // ldd also lists libraries that are needed indirectly, so cairo would be found even if another
  // library brought it in.
  const auto libraries = [](const std::string& file) {
    const std::string command = "ldd '" + std::string(KINROLL_BIN_DIR) + "/" + file + "' > ldd.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << file;
    return read_file("ldd.txt");
  };
  EXPECT_EQ(libraries("kinroll").find("libcairo"), std::string::npos);
  EXPECT_NE(libraries("kinroll-drawing.so").find("libcairo"), std::string::npos);
  // The SVG module measures text with FreeType alone.
  const std::string svg = libraries("kinroll-svg.so");
  EXPECT_EQ(svg.find("libcairo"), std::string::npos) << svg;
  EXPECT_NE(svg.find("libfreetype"), std::string::npos) << svg;
  // One chart code and one program state: the modules define none of either, they use kinroll's.
  for (const std::string module : {"kinroll-drawing.so", "kinroll-svg.so"}) {
    // nm lists the dynamic symbols a module defines, with readable C++ names. The pattern keeps
    // code and data symbols in the charts and console namespaces; an own copy of such data would
    // be separate state from the program's.
    const std::string own = "nm -DC --defined-only '" + std::string(KINROLL_BIN_DIR) + "/" + module +
                            "' | grep -E ' [TtDdBbRr] (charts|console)::' > own.txt";
    // The status is not checked because grep returns 1 when nothing matches, which is the result
    // wanted here. The empty own.txt carries the answer.
    std::system(own.c_str());
    EXPECT_EQ(read_file("own.txt"), "") << module;
  }
}

// A kinroll without its module still does everything but draw, and says what it missed.
TEST_F(ChartDrawingTest, WithoutItsModuleTheToolSaysSoWhenItWouldDraw) {
  // Only the program is copied, into a bin folder. It looks for its modules in lib/kinroll beside
  // that folder, which does not exist here.
  fs::create_directories(dir / "bin");
  fs::copy_file(std::string(KINROLL_BIN_DIR) + "/kinroll", dir / "bin/kinroll");
  const std::string kinroll_bin = (dir / "bin/kinroll").string();
  const std::string data = std::string(" --data '") + KINROLL_SAMPLE_DIR + "'";
  // An SVG is written by the module without cairo, PDF and PNG by the one with it.
  for (const auto& [format, module] : {std::pair{"svg", "kinroll-svg.so"}, std::pair{"pdf", "kinroll-drawing.so"}}) {
    SCOPED_TRACE(format);
    const int drawn = std::system((kinroll_bin + " chart pedigree 68 --format " + format + " -o chart." + format + data + " 2>err.txt").c_str());
    ASSERT_TRUE(WIFEXITED(drawn));
    EXPECT_EQ(WEXITSTATUS(drawn), 1);
    // The message holds the resolved path, so links in the test folder's own path are resolved as
    // well. Only dir goes through canonical, because that function requires an existing path and
    // lib/kinroll is absent.
    EXPECT_EQ(read_file("err.txt"), "kinroll: cannot load the drawing module (" + (fs::canonical(dir) / "lib/kinroll" / module).string() +
                                        "): cannot open shared object file: No such file or directory\n");
  }
  // A text chart needs no module, so the same lone program must succeed and leave the error stream
  // empty.
  EXPECT_EQ(std::system((kinroll_bin + " chart pedigree 68" + data + " > chart.txt 2>err.txt").c_str()), 0);
  EXPECT_GT(read_file("chart.txt").size(), 500u);
  EXPECT_EQ(read_file("err.txt"), "");
  // Neither failed drawing may leave a picture or a partly written one, whatever was appended to
  // its name. The text chart and err.txt are expected to remain.
  for (const std::string& name : folder())
    EXPECT_TRUE(name.rfind("chart.svg", 0) == std::string::npos && name.rfind("chart.pdf", 0) == std::string::npos) << name;
}

}  // namespace
}  // namespace kinroll_test
