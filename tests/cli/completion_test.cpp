// The completion scripts in the shells themselves: bash's completion function called as
// readline calls it, fish's `complete -C`, and zsh's completion system typing TAB in a real
// interactive zsh (zpty, as zsh's own completion tests do), each offering the subcommands,
// options, choices and the person numbers and names of the data base at hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/menu_run.h"
#include "tests/cli/process.h"

namespace kinroll_test {
namespace {

namespace fs = std::filesystem;

bool installed(const std::string& shell) { return run_process("/bin/sh", {"-c", "command -v " + shell}).status == 0; }

// A word as a shell script takes it, whatever it holds.
std::string quoted(const std::string& word) {
  std::string out = "'";
  for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string with_programs(const std::string& script) {
  return "export PATH=" + quoted(KINROLL_BIN_DIR) + ":\"$PATH\" LANG=C.UTF-8 LC_ALL=C.UTF-8; " + script;
}

class CompletionTest : public KinrollTest {
 protected:
  void SetUp() override {
    KinrollTest::SetUp();
    copy_data_base(KINROLL_SAMPLE_DIR);
  }

  static std::string script(const std::string& name) { return std::string(KINROLL_COMPLETIONS_DIR) + "/" + name; }
};

struct Case {
  std::vector<std::string> words;  // after "kinroll", the last one being typed
  std::vector<std::string> offered;
};

TEST_F(CompletionTest, BashOffersCommandsOptionsChoicesPersonsAndFiles) {
  if (!installed("bash")) GTEST_SKIP() << "bash is not installed";
  write_file("tree.ged", "0 HEAD\n");
  fs::create_directory("nobody");
  const std::vector<Case> cases{
      {{"ch"}, {"chart", "check", "change"}},
      {{"chart", "pedi"}, {"pedigree"}},
      {{"chart", "pedigree", "ingrid"}, {"Ingrid\\ Sjöberg"}},
      {{"chart", "family", "ber"}, {"Berg", "Berglund", "Béranger"}},
      {{"chart", "relations", "68", "--second", "5"}, {"5", "50", "51", "52", "53", "54", "55", "56", "57", "58", "59"}},
      {{"chart", "pedigree", "68", "--format", ""}, {"text", "svg", "pdf", "png"}},
      {{"chart", "pedigree", "68", "--pa"}, {"--paper"}},
      {{"chart", "pedigree", "68", "--encoding", "u"}, {"utf-8"}},
      {{"persons", "--format", "t"}, {"text", "tsv"}},
      {{"persons", "hulda"}, {"Hulda\\ Sjöberg"}},
      {{"help", "s"}, {"site", "sample"}},
      {{"import-gedcom", "tr"}, {"tree.ged"}},
      {{"sample", "nob"}, {"nobody"}},
      // The persons are those of the data base --data names, wherever the shell is.
      {{"chart", "pedigree", "--data", "nobody", "Ing"}, {}},
      {{"persons", "--data", ".", "Hulda"}, {"Hulda\\ Sjöberg"}},
  };
  for (const Case& c : cases) {
    std::string words = "kinroll";
    for (const std::string& word : c.words) words += " " + quoted(word);
    SCOPED_TRACE(words);
    const ProcessResult run = run_process(
        "/bin/bash", {"-c", with_programs("source " + quoted(script("kinroll")) + "; COMP_WORDS=(" + words +
                                          "); COMP_CWORD=" + std::to_string(c.words.size()) +
                                          "; _kinroll; printf '%s\\n' \"${COMPREPLY[@]}\"")});
    EXPECT_EQ(run.err, "");
    std::vector<std::string> offered = output_lines(run.out);
    if (offered == std::vector<std::string>{""}) offered.clear();
    EXPECT_EQ(offered, c.offered);
  }
  const ProcessResult registered = run_process("/bin/bash", {"-c", "source " + quoted(script("kinroll")) + "; complete -p kinroll"});
  EXPECT_EQ(registered.out, "complete -F _kinroll kinroll\n");
}

TEST_F(CompletionTest, FishOffersThemWithTheirDescriptions) {
  if (!installed("fish")) GTEST_SKIP() << "fish is not installed";
  struct FishCase {
    std::string line;
    std::vector<std::string> offered;
  };
  const std::vector<FishCase> cases{
      {"kinroll ch", {"change\tChange a person's name, sex, dates or places",
                      "chart\tWrite a chart as the Diskette-File gets it",
                      "check\tList every problem the charts would meet in the data base"}},
      {"kinroll chart pedigree Ing", {"Ingrid Sjöberg"}},
      {"kinroll chart relations 68 --second 6",
       {"6\tJohan Ekström", "60\tÉmile Béranger", "61\tMargarethe Müller", "62\tRut Berglund", "63\tGunnar Sjöberg",
        "64\tEino Mäkinen", "65\tLouise Béranger", "66\tRené Béranger", "67\tDorothy Kowalski", "68\tIngrid Sjöberg",
        "69\tLennart Sjöberg"}},
      {"kinroll chart pedigree 68 --format p", {"pdf", "png"}},
      {"kinroll persons Sjö", {"Sjöberg"}},
  };
  for (const FishCase& c : cases) {
    SCOPED_TRACE(c.line);
    const ProcessResult run = run_process(
        "/usr/bin/env", {"fish", "--no-config", "-c",
                         with_programs("source " + quoted(script("kinroll.fish")) + "; complete -C " + quoted(c.line))});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(output_lines(run.out), c.offered);
  }
}

// Each line is typed with a TAB in an interactive zsh whose completion system has loaded
// _kinroll; a key bound to a widget then writes the edited line to a file.
TEST_F(CompletionTest, ZshCompletesTheTypedWordInItsOwnCompletionSystem) {
  if (!installed("zsh")) GTEST_SKIP() << "zsh is not installed";
  const std::vector<std::pair<std::string, std::string>> cases{
      {"kinroll chart pedi", "kinroll chart pedigree "},
      {"kinroll chart pedigree ingrid", "kinroll chart pedigree Ingrid\\ Sjöberg "},
      {"kinroll chart pedigree 68 --form", "kinroll chart pedigree 68 --format "},
      {"kinroll persons --format j", "kinroll persons --format json "},
      {"kinroll chart relations 68 --second 72", "kinroll chart relations 68 --second 72 "},
  };
  std::string driver =
      "zmodload zsh/zpty\n"
      "zpty z 'zsh -f -i'\n"
      "zpty -w z " + quoted("fpath=(" + std::string(KINROLL_COMPLETIONS_DIR) + " $fpath); autoload -Uz compinit; compinit -u -D") + "\n"
      "zpty -w z " + quoted("dump() { print -r -- \"$BUFFER\" >> edited.txt; BUFFER= }; zle -N dump; bindkey '^X' dump") + "\n";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    driver += "zpty -n -w z " + quoted(cases[i].first) + "$'\\t'\n";
    driver += "zpty -n -w z $'\\C-x'\n";
    // One line at a time: the next is typed once the completion of this one has been written.
    driver += "for i in {1..100}; do [[ -f edited.txt && $(wc -l < edited.txt) -ge " + std::to_string(i + 1) +
              " ]] && break; sleep 0.05; done\n";
  }
  driver += "zpty -d z\n";
  write_file("driver.zsh", driver);
  const ProcessResult run = run_process("/usr/bin/env", {"zsh", "-f", "-c", with_programs("source ./driver.zsh")});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> expected;
  for (const auto& [typed, completed] : cases) expected.push_back(completed);
  EXPECT_EQ(output_lines(read_file("edited.txt")), expected);
}

}  // namespace
}  // namespace kinroll_test
