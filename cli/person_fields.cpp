// The person options of add and change.
#include "cli/person_fields.h"

#include "cli/edit_session.h"

namespace cli {

// Gathers the person options into optionals and turns them into one PersonChange. An option left
// out keeps its optional unset, which stays distinct from one given an empty value. The callbacks
// refer to this object's own fields, so it must stay in place until parsing is over, and change()
// is to be called after that.
void PersonFieldOptions::add_to(CLI::App& command, bool adding) {
  auto set = [](std::optional<std::string>& field) { return [&field](const std::string& value) { field = value; }; };
  if (!adding) command.add_option_function<std::string>("--name", set(name), "The whole name, 1 to 26 characters")->option_text("NAME");
  CLI::Option* sex_option =
      command.add_option_function<std::string>("--sex", set(sex), "M (male) or F (female)")->option_text("M|F")
          ->check(CLI::IsMember({"M", "F"}, CLI::ignore_case));
  if (adding) sex_option->required();
  command.add_option_function<std::string>("--born", set(born), "Birth date")->option_text("DATE");
  command.add_option_function<std::string>("--born-place", set(born_place), "Birth place")->option_text("PLACE");
  command.add_option_function<std::string>("--died", set(died), "Death date")->option_text("DATE");
  command.add_option_function<std::string>("--died-place", set(died_place), "Death place")->option_text("PLACE");
}

editing::PersonChange PersonFieldOptions::change() const {
  editing::PersonChange c;
  const auto text = [](const std::optional<std::string>& value, const char* argument) { return EditSession::text(value, argument); };
  c.name = text(name, "--name");
  // The check on --sex ignores case, so both cases of M are tested: m gives '1', f gives '2'.
  // Without --sex, c.sex stays as PersonChange sets it.
  if (sex) c.sex = (*sex == "M" || *sex == "m") ? '1' : '2';
  c.birth_date = text(born, "--born");
  c.birth_place = text(born_place, "--born-place");
  c.death_date = text(died, "--died");
  c.death_place = text(died_place, "--died-place");
  return c;
}

}  // namespace cli
