// `kinroll change PERSON --name ... --born ...`: corrects what a person record holds.
#include <memory>

#include "cli/command.h"
#include "cli/data_base.h"
#include "cli/edit_session.h"
#include "cli/person_fields.h"

namespace cli {
namespace {

// Builds and runs the subcommand that edits an existing person. The parsed options become a set of
// optional fields, in which an absent one means "leave as it is". The run refuses an empty set,
// opens the session, resolves PERSON to a number and commits the edit made to that record.
struct ChangeOptions {
  std::string person;
  PersonFieldOptions fields;
  std::string data = ".";
};

int change(const ChangeOptions& o) {
  const editing::PersonChange wanted = o.fields.change();
  // Tests whether a field was given, not whether it has text: `--born-place ''` passes and clears
  // the place. Standing before the session, it reports wrong usage with status 2 before the data
  // base is opened.
  if (!wanted.name && !wanted.sex && !wanted.birth_date && !wanted.birth_place && !wanted.death_date && !wanted.death_place)
    throw Failure{2, "change: give a field to change (--name, --sex, --born, --born-place, --died, --died-place)"};
  EditSession session(o.data, "change");
  const int n = session.person(o.person, "PERSON");
  session.commit(editing::change_person(session.data(), n, wanted));
  return 0;
}

Runner add_change_command(CLI::App* command) {
  // Shared because the options are filled and read after setup returns.
  auto o = std::make_shared<ChangeOptions>();
  command->add_option("PERSON", o->person, "A person number, or part of the name that fits one person")->required();
  o->fields.add_to(*command, false);
  add_data_option(*command, o->data);
  command->footer(
      "An option given an empty value clears its field. A person's further marriage records change with it.\n"
      "Examples:\n"
      "  kinroll change 52 --died 03AUG1960 --died-place 'Västerås, Sweden'\n"
      "  kinroll change Axel --born-place ''");
  return [o] { return change(*o); };
}

const bool registered = register_command(
    {120, "change", "Change a person's name, sex, dates or places", add_change_command});

}  // namespace
}  // namespace cli
