// The store, PERSON arguments and outcomes of the commands that change a data base.
#include "cli/edit_session.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/command.h"
#include "cli/data_base.h"
#include "cli/output.h"
#include "console/cp437.h"

namespace cli {

// The callback writes through a reference, so `format` must live until the command line has been
// parsed. The check admits two names only, which makes everything but json text.
void add_edit_format_option(CLI::App& command, EditFormat& format) {
  command
      .add_option_function<std::string>(
          "--format", [&format](const std::string& name) { format = name == "json" ? EditFormat::json : EditFormat::text; },
          "text (the default) or json: the persons made or moved")
      ->check(CLI::IsMember({"text", "json"}))
      ->option_text("text|json");
}

EditSession::EditSession(const std::string& folder, const std::string& command) : folder_(folder) {
  std::string problem;
  // A store that cannot be opened ends the constructor with a Failure, so every existing session
  // has one.
  store_ = editing::Store::open(folder, "kinroll " + command, problem);
  if (!store_) throw Failure{1, console::cp437::to_utf8(problem)};
  for (const std::string& warning : store_->warnings()) std::cerr << "kinroll: " << console::cp437::to_utf8(warning) << '\n';
  // What the session reads, and what commit hands back to the store.
  db_ = store_->data();
}

// The charts loader runs at the first person asked for and not again, so a command that names
// nobody does without it. The lookup gets the converted text, the messages the text as typed.
int EditSession::person(const std::string& text, const std::string& argument) {
  if (!persons_loaded_) {
    // The charts program's own loader reads the data base the lock now keeps as it is.
    open_data(folder_);
    persons_loaded_ = true;
  }
  // Qualified because the parameter `text` hides the method of that name.
  return resolve_person(EditSession::text(text, argument), argument, text);
}

std::string EditSession::text(const std::string& utf8, const std::string& argument) {
  return data_base_text(utf8, Encoding::utf8, argument);
}

// An absent value stays absent, so it remains distinct from an empty text.
std::optional<std::string> EditSession::text(const std::optional<std::string>& utf8, const std::string& argument) {
  if (!utf8) return std::nullopt;
  return text(*utf8, argument);
}

// A refused outcome never reaches the store, and the notices are said only once the change has
// been saved.
void EditSession::commit(const editing::Outcome& outcome) {
  if (!outcome.ok()) throw Failure{1, console::cp437::to_utf8(outcome.refusal)};
  const std::string problem = store_->commit(db_, outcome.description);
  if (!problem.empty()) throw Failure{1, console::cp437::to_utf8(problem)};
  for (const std::string& notice : outcome.notices) std::cerr << "kinroll: " << console::cp437::to_utf8(notice) << '\n';
  for (const std::string& warning : store_->warnings()) std::cerr << "kinroll: " << console::cp437::to_utf8(warning) << '\n';
}

// Names are looked up in db_ under the new number, so this belongs after the edit. `made_line`
// affects the text format only.
void EditSession::print(const editing::Outcome& outcome, EditFormat format, bool made_line) const {
  auto name_of = [this](int n) { return console::cp437::to_utf8(editing::trimmed(editing::text(db_.record(n), charts::person_field::name))); };
  LineOutput out(Encoding::utf8);
  if (format == EditFormat::json) {
    nlohmann::ordered_json moved = nlohmann::ordered_json::array();
    for (const editing::Move& m : outcome.moved) moved.push_back({{"old", m.old_number}, {"new", m.new_number}, {"name", name_of(m.new_number)}});
    nlohmann::ordered_json notices = nlohmann::ordered_json::array();
    for (const std::string& n : outcome.notices) notices.push_back(console::cp437::to_utf8(n));
    // The ordered type keeps the keys as written here: made, moved, notices.
    const nlohmann::ordered_json all{{"made", outcome.made}, {"moved", moved}, {"notices", notices}};
    out.raw_line(all.dump(2));
    return;
  }
  if (made_line && !outcome.made.empty()) {
    std::string line;
    for (const int n : outcome.made) line += (line.empty() ? "" : " ") + std::to_string(n);
    out.raw_line(line);
  }
  // A person moved from 74 to 73 gives "74 73" and the name.
  for (const editing::Move& m : outcome.moved)
    out.raw_line(std::to_string(m.old_number) + " " + std::to_string(m.new_number) + " " + name_of(m.new_number));
}

}  // namespace cli
