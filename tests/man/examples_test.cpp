// Every kinroll example of README and of the manual pages, run as printed: each block of
// examples in a shell of its own, in a folder holding the sample family (and ~/family a
// copy of it, unless the block makes its own), with lp and rsync standing in for the
// printer queue and the web host. Each must end as its text says (an example shown with a
// "kinroll: ..." answer fails, every other succeeds), and every chart it makes must show
// persons: at least two names of the family, in the chart's text or in its drawn picture.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "tests/cli/process.h"
#include "tests/support/harness.h"

namespace kinroll_test {
namespace {

namespace fs = std::filesystem;

struct Example {
  std::string where;  // "README.md:143"
  std::vector<std::string> lines;
  bool fails = false;  // shown with its "kinroll: ..." answer
};

bool is_command(const std::string& line) {
  return line.rfind("kinroll ", 0) == 0 || line.find("$(kinroll ") != std::string::npos ||
         line.find("| kinroll ") != std::string::npos || line.rfind("source <(kinroll", 0) == 0;
}

// README's examples are indented blocks; "$ " marks a command shown with its output.
std::vector<Example> readme_examples(const std::string& path) {
  std::vector<Example> blocks;
  std::ifstream in(path);
  Example block;
  int number = 0;
  auto close = [&] {
    if (!block.lines.empty()) blocks.push_back(block);
    block = Example{};
  };
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.rfind("    ", 0) != 0) {
      close();
      continue;
    }
    std::string text = line.substr(4);
    const bool shown = text.rfind("$ ", 0) == 0;
    if (shown) text = text.substr(2);
    if (is_command(text)) {
      if (block.lines.empty()) block.where = path.substr(path.rfind('/') + 1) + ":" + std::to_string(number);
      block.lines.push_back(text);
    } else if (!shown && text.rfind("kinroll: ", 0) == 0 && !block.lines.empty()) {
      block.fails = true;
    }
  }
  close();
  return blocks;
}

// A manual page's examples are its ``` blocks.
std::vector<Example> page_examples(const std::string& path) {
  std::vector<Example> blocks;
  std::ifstream in(path);
  Example block;
  bool inside = false;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.rfind("```", 0) == 0) {
      if (inside && !block.lines.empty()) blocks.push_back(block);
      block = Example{};
      block.where = path.substr(path.rfind('/') + 1) + ":" + std::to_string(number + 1);
      inside = !inside;
      continue;
    }
    if (inside && is_command(line)) block.lines.push_back(line);
  }
  return blocks;
}

std::string quoted(const std::string& word) {
  std::string out = "'";
  for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

void write_program(const fs::path& path, const std::string& text) {
  write_file(path.string(), text);
  ::chmod(path.c_str(), 0755);
}

class ExamplesTest : public KinrollTest {
 protected:
  void SetUp() override {
    KinrollTest::SetUp();
    for (const auto& page : fs::directory_iterator(std::string(KINROLL_SOURCE_DIR) + "/man"))
      if (page.path().extension() == ".scd")
        for (const Example& e : page_examples(page.path().string())) examples.push_back(e);
    for (const Example& e : readme_examples(std::string(KINROLL_SOURCE_DIR) + "/README.md")) examples.push_back(e);
    // The family's names, as the charts write them in UTF-8 and in code page 437.
    const ProcessResult persons = kinroll({"persons", "--format", "tsv", "--data", KINROLL_SAMPLE_DIR});
    for (const std::string& line : output_lines(persons.out)) {
      const std::size_t from = line.find('\t', line.find('\t') + 1) + 1;
      const std::string name = line.substr(from, line.find('\t', from) - from);
      if (name != "name") names.insert(name);
    }
    const ProcessResult cp437 = kinroll({"persons", "--format", "tsv", "--encoding", "cp437", "--data", KINROLL_SAMPLE_DIR});
    for (const std::string& line : output_lines(cp437.out)) {
      const std::size_t from = line.find('\t', line.find('\t') + 1) + 1;
      cp437_names.insert(line.substr(from, line.find('\t', from) - from));
    }
  }

  // The folder an example block runs in: the sample family here and in ~/family, a
  // Diskette-File, a GEDCOM file of another program's xrefs, and the stand-ins.
  void prepare(const fs::path& box, const Example& example) {
    fs::create_directories(box / "home/.config/fish/completions");
    fs::create_directories(box / "work/examples");
    fs::create_directories(box / "stand-ins");
    fs::create_directories(box / "log");
    const bool makes_family = [&] {
      for (const std::string& line : example.lines)
        if (line.find("kinroll init") != std::string::npos || line.find("kinroll sample") != std::string::npos) return true;
      return false;
    }();
    for (const char* file : {"KINROL.OPT", "KINROL.DB1", "KINROL.DB2", "KINROL.DB4"}) {
      fs::copy_file(std::string(KINROLL_SAMPLE_DIR) + "/" + file, box / "work" / file);
      if (!makes_family) {
        fs::create_directories(box / "home/family");
        fs::copy_file(std::string(KINROLL_SAMPLE_DIR) + "/" + file, box / "home/family" / file);
      }
    }
    fs::create_directory_symlink(KINROLL_SAMPLE_DIR, box / "work/examples/sample");
    const ProcessResult report = kinroll({"chart", "family", "40", "--encoding", "cp437", "--data", KINROLL_SAMPLE_DIR});
    write_file((box / "work/KINROL.RPT").string(), report.out);
    // Another program's GEDCOM, whose xrefs are numbered as Gramps numbers them (@I0044@).
    std::string gedcom = kinroll({"export-gedcom", "--data", KINROLL_SAMPLE_DIR}).out;
    for (std::size_t at = gedcom.find("@I"); at != std::string::npos; at = gedcom.find("@I", at + 2)) {
      const std::size_t end = gedcom.find('@', at + 2);
      if (end != std::string::npos && end - at - 2 < 4) gedcom.insert(at + 2, 4 - (end - at - 2), '0');
    }
    write_file((box / "work/tree.ged").string(), gedcom);
    write_program(box / "stand-ins/lp", "#!/bin/sh\ncat > /dev/null\n");
    write_program(box / "stand-ins/rsync", "#!/bin/sh\nexit 0\n");
    // kinroll itself, its every run written down: the words, the folder, the status, the output.
    write_program(box / "stand-ins/kinroll",
                  "#!/bin/bash\n"
                  "n=$(ls " + quoted((box / "log").string()) + " | wc -l)\n"
                  "log=" + quoted((box / "log").string()) + "/$n\n"
                  "mkdir \"$log\"; printf '%s\\n' \"$@\" > \"$log/args\"; pwd > \"$log/folder\"\n"
                  + quoted(built_program("kinroll")) + " \"$@\" > \"$log/out\"\n"
                  "status=$?; echo $status > \"$log/status\"; cat \"$log/out\"; exit $status\n");
  }

  // The text of the chart a logged run made: its standard output, or the file -o named
  // (a PDF's text by pdftotext, where it is installed; a PNG shows no text to read).
  std::optional<std::string> chart_text(const fs::path& run) {
    const std::vector<std::string> args = output_lines(read_file((run / "args").string()));
    std::string output, format = "text";
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
      if (args[i] == "-o" || args[i] == "--output") output = args[i + 1];
      if (args[i] == "--format") format = args[i + 1];
    }
    if (format == "png") return std::nullopt;
    std::string text = read_file((run / "out").string());
    if (!output.empty() && output != "-") text = read_file((fs::path(output_lines(read_file((run / "folder").string())).at(0)) / output).string());
    if (format == "pdf") {
      if (run_process("/bin/sh", {"-c", "command -v pdftotext"}).status != 0) return std::nullopt;
      write_file("chart.pdf", text);
      text = run_process("/bin/sh", {"-c", "pdftotext chart.pdf -"}).out;
    }
    return text;
  }

  // How many of the family's persons the text names, in either encoding.
  std::size_t names_in(const std::string& text) const {
    std::set<std::string> found;
    for (const std::string& name : names)
      if (text.find(name) != std::string::npos) found.insert(name);
    for (const std::string& name : cp437_names)
      if (text.find(name) != std::string::npos) found.insert(console::cp437::to_utf8(name));
    return found.size();
  }

  std::vector<Example> examples;
  std::set<std::string> names;
  std::set<std::string> cp437_names;
};

TEST_F(ExamplesTest, EveryExampleRunsAsPrintedAndEveryChartShowsPersons) {
  ASSERT_GE(examples.size(), 20u);
  std::size_t charts_seen = 0;
  for (std::size_t i = 0; i < examples.size(); ++i) {
    const Example& example = examples[i];
    SCOPED_TRACE(example.where);
    const fs::path box = dir / ("example-" + std::to_string(i));
    prepare(box, example);
    std::string script = "set -o pipefail\n";
    for (const std::string& line : example.lines) script += (example.fails ? "" : "set -e; ") + line + "\n";
    write_file((box / "script.sh").string(), script);
    const ProcessResult run = run_process(
        "/usr/bin/env", {"HOME=" + (box / "home").string(), "PATH=" + (box / "stand-ins").string() + ":/usr/bin:/bin",
                         "LANG=C.UTF-8", "KINROLL_TODAY=02-25-1986", "bash", "-c",
                         "cd " + quoted((box / "work").string()) + " && source ../script.sh"});
    if (example.fails) {
      EXPECT_NE(run.status, 0) << "shown failing, but it succeeded";
    } else {
      EXPECT_EQ(run.status, 0) << run.err;
    }
    for (const auto& logged : fs::directory_iterator(box / "log")) {
      const std::vector<std::string> args = output_lines(read_file((logged.path() / "args").string()));
      if (args.empty() || args[0] != "chart" || read_file((logged.path() / "status").string()) != "0\n") continue;
      const std::optional<std::string> text = chart_text(logged.path());
      if (!text) continue;
      std::string line = "kinroll";
      for (const std::string& arg : args) line += " " + arg;
      EXPECT_GE(names_in(*text), 2u) << line << ": the chart shows fewer than two persons:\n" << *text;
      ++charts_seen;
    }
  }
  EXPECT_GE(charts_seen, 15u);
}

}  // namespace
}  // namespace kinroll_test
