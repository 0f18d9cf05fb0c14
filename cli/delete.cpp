// `kinroll delete PERSON`, `--marriage PERSON SPOUSE`, `--parents CHILD`: takes a person, a
// marriage or a child's parent links away; what still hangs on it is refused.
#include <memory>
#include <vector>

#include "cli/command.h"
#include "cli/data_base.h"
#include "cli/edit_session.h"

namespace cli {
namespace {

// With --marriage `persons` holds the person and then the spouse, otherwise a single entry.
struct DeleteOptions {
  std::vector<std::string> persons;
  bool marriage = false, parents = false;
  std::string data = ".";
  EditFormat format = EditFormat::text;
};

int remove(const DeleteOptions& o) {
  // The parser accepts one or two persons in every case; the exact number depends on the flag and
  // is tested here. One person with --marriage therefore ends with status 2. Both usage tests come
  // before the session, so a wrong call opens no data base.
  const std::size_t wanted = o.marriage ? 2 : 1;
  if (o.marriage && o.parents) throw Failure{2, "delete: --marriage and --parents exclude each other"};
  if (o.persons.size() != wanted)
    throw Failure{2, o.marriage ? "delete --marriage: give PERSON and SPOUSE" : "delete: give one PERSON"};
  EditSession session(o.data, "delete");
  const int a = session.person(o.persons[0], o.parents ? "CHILD" : "PERSON");
  // Each branch only yields an outcome. commit throws when it is a refusal or cannot be saved, so
  // print is reached only for a change the store has taken.
  editing::Outcome outcome;
  if (o.marriage) outcome = editing::delete_marriage(session.data(), a, session.person(o.persons[1], "SPOUSE"));
  else if (o.parents) outcome = editing::delete_parents(session.data(), a);
  else outcome = editing::delete_person(session.data(), a);
  session.commit(outcome);
  session.print(outcome, o.format);
  return 0;
}

Runner add_delete_command(CLI::App* command) {
  // Shared with the runner, because the options are filled in by the parser after this function
  // has returned.
  auto o = std::make_shared<DeleteOptions>();
  command->add_option("PERSON", o->persons, "The person (with --marriage: the person and the spouse)")->expected(1, 2)->required();
  command->add_flag("--marriage", o->marriage, "Delete the marriage of PERSON and SPOUSE");
  command->add_flag("--parents", o->parents, "Delete the parent links of the child PERSON");
  add_data_option(*command, o->data);
  add_edit_format_option(*command, o->format);
  command->footer(
      "A person who still has a spouse or children, and a marriage that still has children, are not\n"
      "deleted. The later persons move down by one; the output lists them as OLD NEW NAME.\n"
      "Examples:\n"
      "  kinroll delete 73\n"
      "  kinroll delete --marriage Axel Ida\n"
      "  kinroll delete --parents Hulda");
  // The runner holds its own copy of the pointer, so the references given to CLI11 stay valid
  // while it exists.
  return [o] { return remove(*o); };
}

const bool registered = register_command(
    {160, "delete", "Delete a person, a marriage or a child's parent links", add_delete_command});

}  // namespace
}  // namespace cli
