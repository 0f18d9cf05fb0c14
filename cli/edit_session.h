// What the commands that change a data base share: the store opened under its lock, PERSON
// arguments found as `kinroll chart` finds them, and an operation's outcome committed and
// told — the records made or moved on standard output (text or JSON), notices and refusals
// on standard error.
#pragma once
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "editing/operations.h"
#include "editing/store.h"

namespace cli {

enum class EditFormat { text, json };

// --format text|json, for the commands that make or move persons.
void add_edit_format_option(CLI::App& command, EditFormat& format);

class EditSession {
 public:
  // Opens the data base of `folder` for `command` ("add", ...): a folder without one, a lock
  // another writer holds or files that cannot be changed are cli::Failure{1}.
  EditSession(const std::string& folder, const std::string& command);
  // The person PERSON names (cli::resolve_person, on the data base as it is now).
  int person(const std::string& text, const std::string& argument);
  // Text of an argument (UTF-8) as the data base holds it; a character code page 437 lacks
  // is a usage error naming the argument.
  static std::string text(const std::string& utf8, const std::string& argument);
  // The same for an option that may not have been given.
  static std::optional<std::string> text(const std::optional<std::string>& utf8, const std::string& argument);
  // The data base to change, a copy of the one on disk.
  editing::DataBase& data() { return db_; }
  // A refused outcome is Failure{1, its refusal}; a made one is committed (a failure to
  // commit is Failure{1}) and its notices said on standard error.
  void commit(const editing::Outcome& outcome);
  // The outcome on standard output: in text the made records on one line (when there are
  // any), then each moved record as "OLD NEW NAME"; in JSON one object with "made", "moved"
  // and "notices".
  void print(const editing::Outcome& outcome, EditFormat format, bool made_line = true) const;

 private:
  std::string folder_;
  bool persons_loaded_ = false;
  std::unique_ptr<editing::Store> store_;
  editing::DataBase db_;
};

}  // namespace cli
