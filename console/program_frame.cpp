// The command-line frame shared by kinroll, charts and demo.
#include "console/program_frame.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace console {
namespace {

// Letters left out, added, changed, or two neighbours swapped (optimal string alignment).
std::size_t slips_between(const std::string& a, const std::string& b) {
  // d[i][j] is the fewest slips between the first i characters of `a` and the first j of `b`, so
  // the last cell is the answer.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  // Against an empty string each character counts as one slip.
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
      // In order: a character of `a` too many, one of `b` missing, or the two paired, which is
      // free when they are equal.
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + changed});
      // A swap counts once: "dtaa" against "data" gives 1, where two changed letters would give 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

}  // namespace

std::string version_text(const std::string& program) { return program + " (Kinroll) " KINROLL_VERSION; }

std::optional<std::string> nearest_word(const std::string& typed, const std::vector<std::string>& words) {
  std::optional<std::string> nearest;
  // Starting at 3 lets through two slips at most, and the strict comparison below keeps the first
  // listed of equals.
  std::size_t fewest = 3;
  // The leading dashes of an option are no letters to weigh.
  const std::size_t letters = typed.size() - std::min(typed.find_first_not_of('-'), typed.size());
  for (const std::string& word : words) {
    const std::size_t slips = slips_between(typed, word);
    // The limit goes by the letters typed: "--dat" has 3, so one slip passes (2 < 3) and two do
    // not (4 < 3). Dashes alone count 0 letters and match nothing.
    if (slips < fewest && slips * 2 < letters) {
      fewest = slips;
      nearest = word;
    }
  }
  return nearest;
}

std::vector<std::string> option_names(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    // CLI11 keeps the names without their dashes; they are put back so that they compare with the
    // word as typed.
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    for (const std::string& name : option->get_snames()) names.push_back("-" + name);
  }
  return names;
}

std::string usage_hint(const std::string& typed, const std::vector<std::string>& words, const std::string& command) {
  if (const auto nearest = nearest_word(typed, words)) return "; did you mean " + *nearest + "?";
  return "; see '" + command + " --help'";
}

std::optional<int> program_options(int argc, char** argv, const std::string& default_name,
                                   const std::string& description, const std::string& footer) {
  // Installed under Kinroll's name (kinroll-charts), a program answers under that name.
  const std::string called = argc > 0 && argv[0] && *argv[0] ? std::filesystem::path(argv[0]).filename().string() : "";
  const std::string name = called.empty() ? default_name : called;
  CLI::App app{description, name};
  app.set_version_flag("--version", version_text(name));
  app.footer(footer);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 throws for --help and --version too, with exit code 0; exit() prints their text and
    // returns that 0.
    if (e.get_exit_code() == 0) return app.exit(e);
    const std::vector<std::string> extras = app.remaining();
    // Without leftover words the parser met some other error, and its own message is shown.
    if (extras.empty()) {
      std::cerr << name << ": " << e.what() << "; see '" << name << " --help'\n";
      return 2;
    }
    std::string words;
    for (const std::string& extra : extras) words += (words.empty() ? "" : " ") + extra;
    // The first character of the joined words settles the wording for all of them, and a near name
    // is sought for the first word only: "--verison" is one swap from "--version", which is then
    // suggested.
    const bool option = words[0] == '-';
    std::cerr << name << ": " << (option ? "unknown option " : "unexpected argument ") << words
              << (option ? usage_hint(extras.front(), option_names(app), name) : "; see '" + name + " --help'") << '\n';
    return 2;
  }
  return std::nullopt;
}

}  // namespace console
