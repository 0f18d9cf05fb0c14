// What a completion offers, found in the CLI11 definition of every subcommand, and the three
// shells' scripts that ask for it (printed by `kinroll completion SHELL`, installed by the build).
#include "cli/completion.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <set>

#include "charts/charts/chart_run.h"
#include "charts/database/person_table.h"
#include "cli/command.h"
#include "console/console.h"
#include "console/cp437.h"

namespace cli {
namespace {

// Words, persons and commands are all answered as "words" with candidates; files and folders are
// left to the shell, and none is a "words" answer without candidates.
enum class Kind { none, words, persons, files, folders, commands };

// An empty description means that `answer` writes the word alone, without a tab.
struct Candidate {
  std::string word;
  std::string description;
};

// rfind from position 0 can match only at the beginning, so the text is not searched further. An
// empty `start` fits every text, which is how a new, still empty word gets every candidate.
bool starts_with(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// The size is tested first because the subtraction would wrap around for a text shorter than
// `end`.
bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The choices an option's check lists ("TEXT:{pedigree,ancestors,...}"), or its shown value
// text names ("utf-8|cp437").
std::vector<std::string> choices_of(const CLI::Option& option) {
  std::vector<std::string> choices;
  const std::string type = option.get_type_name();
  const std::size_t open = type.find('{');
  std::string list;
  char separator = ',';
  // A brace list wins; the option text is read only where the type name has no complete pair of
  // braces.
  if (open != std::string::npos && type.find('}', open) != std::string::npos) {
    list = type.substr(open + 1, type.find('}', open) - open - 1);
  } else if (option.get_option_text().find('|') != std::string::npos) {
    list = option.get_option_text();
    separator = '|';
  }
  // A missing separator gives npos, which min turns into the list's size, so the last piece ends
  // there and the next `from` lies past the end. "utf-8|cp437" gives 0 to 5, then 6 to 11, and 12
  // stops the loop. Empty pieces are skipped.
  for (std::size_t from = 0; !list.empty() && from <= list.size();) {
    const std::size_t end = std::min(list.find(separator, from), list.size());
    if (end > from) choices.push_back(list.substr(from, end - from));
    from = end + 1;
  }
  return choices;
}

// What a value is, by the name it is shown under in --help (PERSON, DIR, FILE ...).
Kind kind_of(const CLI::Option& option) {
  // Listed choices come before the name, so an option with a fixed set of values offers that set
  // whatever it is called.
  if (!choices_of(option).empty()) return Kind::words;
  // A named option is known by its option text (DIR for --data), a positional by its own name.
  std::string shown = option.nonpositional() ? option.get_option_text() : option.get_single_name();
  const std::string type = option.get_type_name();
  // Without a colon, find gives npos and substr keeps the whole type name.
  const std::string type_word = type.substr(0, type.find(':'));
  for (const std::string& name : {shown, type_word}) {
    if (name == "PERSON" || name == "NAME") return Kind::persons;
    if (name == "COMMAND") return Kind::commands;
    if (name == "DIR" || name == "FOLDER") return Kind::folders;
    if (name == "FILE" || ends_with(name, "-FILE")) return Kind::files;
  }
  return Kind::none;
}

// A flag expects no items, so the word after it must not be taken for its value.
bool takes_value(const CLI::Option& option) { return option.get_items_expected_max() > 0; }

// The word is cut at '=', so "--data=db" finds the option named data; a word without '=' is
// compared whole. Null when the command has no such option.
const CLI::Option* option_named(const CLI::App& command, const std::string& word) {
  const std::string name = word.substr(0, word.find('='));
  for (const CLI::Option* option : command.get_options()) {
    if (!option->nonpositional()) continue;
    for (const std::string& l : option->get_lnames())
      if (name == "--" + l) return option;
    for (const std::string& s : option->get_snames())
      if (name == "-" + s) return option;
  }
  return nullptr;
}

// In the order they were defined, which complete_command_line relies on: it uses the number of
// positional words already passed as an index here. The hidden completion word is left out so that
// it does not shift that index.
std::vector<const CLI::Option*> positionals_of(const CLI::App& command) {
  std::vector<const CLI::Option*> found;
  for (const CLI::Option* option : command.get_options())
    if (!option->nonpositional() && option->get_single_name() != kCompleteCommand) found.push_back(option);
  return found;
}

// The empty filter makes CLI11 return all subcommands, not just the parsed ones; those with an
// empty group are hidden from --help and so left out here.
std::vector<const CLI::App*> visible_commands(const CLI::App& app) {
  std::vector<const CLI::App*> found;
  for (const CLI::App* sub : app.get_subcommands({}))
    if (!sub->get_group().empty()) found.push_back(sub);
  return found;
}

// The scripts hand words over as typed, so the shell has not replaced the tilde. With
// HOME=/home/x, "~/db" becomes "/home/x/db"; "~name" and an unset HOME leave the path unchanged.
std::string home_expanded(const std::string& path) {
  const char* home = std::getenv("HOME");
  if (home && (path == "~" || starts_with(path, "~/"))) return home + path.substr(1);
  return path;
}

// The persons of the data base: for digits the numbers with their names, else each name once.
std::vector<Candidate> persons_of(const std::string& folder, const std::string& typed) {
  std::vector<Candidate> found;
  // The loader reports a folder it cannot open by throwing ProgramEnd; it is caught here so that
  // completion ends with an empty list instead of a failure.
  try {
    charts::open_data_base_folder(folder);
  } catch (const console::ProgramEnd&) {
    return found;
  }
  // An empty word is not a number, so it leads to the names.
  const bool number = !typed.empty() && typed.find_first_not_of("0123456789") == std::string::npos;
  // Names are stored in code page 437, so the typed text is converted first and then brought to
  // the same search form as the names it is compared with.
  const std::string loose = console::cp437::search_form(console::cp437::from_utf8(typed));
  // `names` only filters repeats, while `found` keeps the order of the records; `pieces` is
  // offered straight from the set, so sorted and without repeats.
  std::set<std::string> names;
  std::set<std::string> pieces;
  for (int n = 1; n <= charts::person_count; ++n) {
    const std::string& name = charts::person(n).name;
    if (number) {
      // Numbers are matched as text: "1" offers 1, 10, 11 and so on, as far as the data base goes.
      if (starts_with(std::to_string(n), typed)) found.push_back({std::to_string(n), console::cp437::to_utf8(name)});
      continue;
    }
    // A name is offered however its capitals and accents were typed, and once for all the
    // records that carry it; failing a whole name, the word of a name the text begins.
    const std::string key = console::cp437::search_form(name);
    if (starts_with(key, loose)) {
      if (const std::string shown = console::cp437::to_utf8(name); names.insert(shown).second) found.push_back({shown, ""});
      continue;
    }
    // Positions found in `key` cut `name`, so the search form has to keep every character at its
    // place. For "Axel Berg Lund" and "be", the space at 4 matches, the next is at 9, and 9 - 4 -
    // 1 = 4 characters give "Berg". At the last word find gives npos, and substr stops at the end
    // of the name.
    for (std::size_t at = key.find(' '); at != std::string::npos; at = key.find(' ', at + 1))
      if (key.compare(at + 1, loose.size(), loose) == 0)
        pieces.insert(console::cp437::to_utf8(name.substr(at + 1, name.find(' ', at + 1) - at - 1)));
  }
  // Single words are a fallback: one whole name that fits is enough to leave them out.
  if (found.empty())
    for (const std::string& piece : pieces) found.push_back({piece, ""});
  return found;
}

// Unlike names, these are compared exactly, capitals included, and keep their given order.
std::vector<Candidate> words_of(const std::vector<std::string>& words, const std::string& typed) {
  std::vector<Candidate> found;
  for (const std::string& word : words)
    if (starts_with(word, typed)) found.push_back({word, ""});
  return found;
}

// The first line is what the scripts branch on. A person found by number is answered as "words",
// then "10", a tab and the name.
void answer(const std::string& kind, const std::vector<Candidate>& candidates) {
  std::string out = kind + "\n";
  for (const Candidate& c : candidates) out += c.word + (c.description.empty() ? "" : "\t" + c.description) + "\n";
  std::cout << out << std::flush;
}

// `folder` matters only for persons. An option of no known kind still gets a "words" line, so the
// scripts receive a kind they know and offer nothing.
void answer_value(const CLI::App& app, const CLI::Option& option, const std::string& folder, const std::string& typed) {
  switch (kind_of(option)) {
    case Kind::words: return answer("words", words_of(choices_of(option), typed));
    case Kind::persons: return answer("words", persons_of(folder, typed));
    case Kind::files: return answer("files", {});
    case Kind::folders: return answer("folders", {});
    case Kind::commands: {
      std::vector<std::string> names;
      for (const CLI::App* sub : visible_commands(app)) names.push_back(sub->get_name());
      return answer("words", words_of(names, typed));
    }
    case Kind::none: return answer("words", {});
  }
}

// Only long names are offered: "-" alone brings up all of the command's visible ones, since each
// begins with "--". Options with an empty group are hidden, as in --help.
std::vector<Candidate> options_of(const CLI::App& command, const std::string& typed) {
  std::vector<Candidate> found;
  for (const CLI::Option* option : command.get_options()) {
    if (!option->nonpositional() || option->get_group().empty()) continue;
    for (const std::string& l : option->get_lnames())
      if (starts_with("--" + l, typed)) found.push_back({"--" + l, option->get_description()});
  }
  return found;
}

// The scripts hand over the words before the cursor and the word being typed, unquoted.
constexpr const char* kBashScript = R"script(# bash completion for kinroll: every candidate comes from `kinroll __complete`, which reads
# the command line's own definition and the data base named by --data.
_kinroll() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local typed=${cur//\\/}
  typed=${typed#[\"\']}
  local IFS=$'\n' line
  local -a answer
  answer=($("${COMP_WORDS[0]}" __complete "${COMP_WORDS[@]:1:COMP_CWORD-1}" "$typed" 2>/dev/null))
  COMPREPLY=()
  case ${answer[0]} in
    files) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- "$typed")) ;;
    folders) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- "$typed")) ;;
    words)
      for line in "${answer[@]:1}"; do
        COMPREPLY+=("$(printf '%q' "${line%%$'\t'*}")")
      done
      ;;
  esac
}
complete -F _kinroll kinroll
)script";

// `values` holds what is inserted and `shown` what is listed; compadd pairs them by position, so
// each candidate must add one entry to both. The Q flags take the quoting off the words before
// they are handed over.
constexpr const char* kZshScript = R"script(#compdef kinroll
# zsh completion for kinroll: every candidate comes from `kinroll __complete`, which reads
# the command line's own definition and the data base named by --data.
_kinroll() {
  local -a answer values shown
  local line
  answer=("${(@f)$(${words[1]} __complete "${(@Q)words[2,CURRENT-1]}" "${(Q)words[CURRENT]}" 2>/dev/null)}")
  case $answer[1] in
    files) _files ;;
    folders) _files -/ ;;
    words)
      for line in "${(@)answer[2,-1]}"; do
        [[ -n $line ]] || continue
        values+=("${line%%$'\t'*}")
        if [[ $line == *$'\t'* ]]; then shown+=("${line%%$'\t'*}  -- ${line#*$'\t'}"); else shown+=("$line"); fi
      done
      # The candidates are already those the typed word fits, capitals and accents aside.
      (( $#values )) && compadd -U -l -d shown -a values
      ;;
  esac
}
_kinroll "$@"
)script";

// The first word is removed because it is the program itself. The lines are printed unchanged, as
// fish splits a candidate from its description at the tab. With -f fish adds no files of its own,
// so paths come only through the two path cases.
constexpr const char* kFishScript = R"script(# fish completion for kinroll: every candidate comes from `kinroll __complete`, which reads
# the command line's own definition and the data base named by --data.
function __kinroll_complete
    set -l words (commandline -opc)
    set -l program $words[1]
    set -e words[1]
    set -l typed (commandline -ct | string unescape)
    set -l answer ($program __complete $words "$typed" 2>/dev/null)
    set -l kind $answer[1]
    set -e answer[1]
    switch "$kind"
        case files
            __fish_complete_path "$typed"
        case folders
            __fish_complete_directories "$typed"
        case words
            printf '%s\n' $answer
    end
end
complete -c kinroll -f -a '(__kinroll_complete)'
)script";

struct CompletionOptions {
  std::string shell;
};

Runner add_completion_command(CLI::App* command) {
  // CLI11 writes into this object while parsing, after this function has returned; the runner's
  // copy of the pointer keeps it alive until then.
  auto o = std::make_shared<CompletionOptions>();
  // The check also puts the three names in braces into the type name, where choices_of finds them,
  // so this argument completes itself.
  command->add_option("SHELL", o->shell, "bash, zsh or fish")->required()->check(CLI::IsMember({"bash", "zsh", "fish"}));
  command->footer(
      "make install puts the scripts where each shell looks for them; elsewhere, for example:\n"
      "  source <(kinroll completion bash)\n"
      "  kinroll completion fish > ~/.config/fish/completions/kinroll.fish");
  return [o] {
    // The check has let only three names through, so what is neither bash nor zsh is fish.
    std::cout << (o->shell == "bash" ? kBashScript : o->shell == "zsh" ? kZshScript : kFishScript) << std::flush;
    // Tested after the flush, since a write error may not show before the buffer is written out.
    if (!std::cout) throw Failure{1, "standard output: cannot be written"};
    return 0;
  };
}

const bool registered = register_command(
    {100, "completion", "Print the shell completion script for bash, zsh or fish", add_completion_command});

}  // namespace

// Walks the words before the last to learn the subcommand, the data folder and what the last word
// stands for. For delete, --data, db, Ax: "delete" selects the subcommand, "--data" awaits a
// value, "db" becomes the folder, and "Ax" is completed as the first positional, PERSON.
int complete_command_line(const CLI::App& app, const std::vector<std::string>& words) {
  const std::string typed = words.empty() ? "" : words.back();
  const CLI::App* command = &app;
  const CLI::Option* value_of = nullptr;
  std::size_t positional = 0;
  bool options_ended = false;
  std::string folder = ".";
  // Written as i + 1 < size because size - 1 would wrap around for an empty list.
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    const std::string& word = words[i];
    // Comes before the other tests: the word after an option that takes a value is that value,
    // even when it is "--" or begins with a dash.
    if (value_of) {
      if (value_of->get_lnames() == std::vector<std::string>{"data"}) folder = home_expanded(word);
      value_of = nullptr;
      continue;
    }
    // From here on a word beginning with a dash is a positional, and so is a second "--".
    if (word == "--" && !options_ended) {
      options_ended = true;
      continue;
    }
    if (!options_ended && starts_with(word, "-")) {
      const CLI::Option* option = option_named(*command, word);
      if (option && starts_with(word, "--data=")) folder = home_expanded(word.substr(7));
      // With "--data=DIR" the value is in the word itself, so the next word is not awaited. An
      // unknown option is passed over as if it took no value.
      if (option && takes_value(*option) && word.find('=') == std::string::npos) value_of = option;
      continue;
    }
    // Names are looked up one level at a time; going down starts the positional count again, as it
    // belongs to the new command.
    if (command == &app || !command->get_subcommands({}).empty()) {
      const CLI::App* sub = nullptr;
      for (const CLI::App* candidate : command->get_subcommands({}))
        if (candidate->check_name(word)) sub = candidate;
      if (sub) {
        command = sub;
        positional = 0;
        continue;
      }
    }
    ++positional;
  }
  // The answers are tried in the order of the walk: an awaited value first, then options,
  // subcommands and positionals.
  if (value_of) {
    answer_value(app, *value_of, folder, typed);
    return 0;
  }
  if (!options_ended && starts_with(typed, "-")) {
    answer("words", options_of(*command, typed));
    return 0;
  }
  // Below the top level, subcommands are offered only by a command that has no positionals of its
  // own.
  if (command == &app || (positionals_of(*command).empty() && !command->get_subcommands({}).empty())) {
    std::vector<Candidate> found;
    for (const CLI::App* sub : visible_commands(*command))
      if (starts_with(sub->get_name(), typed)) found.push_back({sub->get_name(), sub->get_description()});
    answer("words", found);
    return 0;
  }
  const std::vector<const CLI::Option*> positionals = positionals_of(*command);
  if (positional < positionals.size()) {
    answer_value(app, *positionals[positional], folder, typed);
    return 0;
  }
  answer("words", {});
  return 0;
}

}  // namespace cli
