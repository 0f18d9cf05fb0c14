// `kinroll add NAME --sex M|F ...`: a new person, whose number is the output.
#include <memory>

#include "cli/command.h"
#include "cli/data_base.h"
#include "cli/edit_session.h"
#include "cli/person_fields.h"

namespace cli {
namespace {

// Builds and runs the subcommand that stores a new person. Setup binds the command line to one
// shared options object, and the returned runner reads it after parsing. The run opens an edit
// session, converts the name and the optional fields into a full record, and hands the outcome of
// the edit first to commit and then to print, so no number is printed when the commit throws.
struct AddOptions {
  std::string name;
  PersonFieldOptions fields;
  std::string data = ".";
  EditFormat format = EditFormat::text;
};

int add(const AddOptions& o) {
  EditSession session(o.data, "add");
  editing::NewPerson person;
  person.name = EditSession::text(o.name, "NAME");
  const editing::PersonChange change = o.fields.change();
  // The record takes plain values, so an option left out becomes a blank sex or an empty text
  // here.
  person.sex = change.sex.value_or(' ');
  person.birth_date = change.birth_date.value_or("");
  person.birth_place = change.birth_place.value_or("");
  person.death_date = change.death_date.value_or("");
  person.death_place = change.death_place.value_or("");
  const editing::Outcome outcome = editing::add_person(session.data(), person);
  session.commit(outcome);
  session.print(outcome, o.format);
  return 0;
}

Runner add_add_command(CLI::App* command) {
  // CLI11 keeps references to these fields and fills them after this function has returned; the
  // runner's copy of the pointer keeps them alive.
  auto o = std::make_shared<AddOptions>();
  command->add_option("NAME", o->name, "The whole name, 1 to 26 characters")->required();
  o->fields.add_to(*command, true);
  add_data_option(*command, o->data);
  add_edit_format_option(*command, o->format);
  command->footer(
      "DATE is DDMMMYYYY (04JUL1776), MMMYYYY (JUL1776) or YYYY (1776); PLACE is up to 20 characters.\n"
      "Example:\n"
      "  axel=$(kinroll add 'Axel Sjöberg' --sex M --born 09JAN1879 --born-place 'Västerås, Sweden')");
  return [o] { return add(*o); };
}

const bool registered = register_command({110, "add", "Add a person; prints the new person's number", add_add_command});

}  // namespace
}  // namespace cli
