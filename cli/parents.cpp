// `kinroll parents CHILD --father PERSON --mother PERSON`, or `--none`: a child's parents,
// a married couple (their marriage's records are found) or a single parent.
#include <memory>

#include "cli/command.h"
#include "cli/data_base.h"
#include "cli/edit_session.h"

namespace cli {
namespace {

// Carries out one change to a child's parent link. Parsing fills a shared ParentsOptions, and the
// returned Runner passes it to parents(), which finds the persons through one EditSession and
// commits either a removal or a new link through that same session.
struct ParentsOptions {
  std::string child, father, mother, data = ".";
  bool none = false;
};

int parents(const ParentsOptions& o) {
  // Equal sides are the two wrong uses: --none beside a parent (true == true), and neither given
  // (false == false).
  if (o.none == (!o.father.empty() || !o.mother.empty()))
    throw Failure{2, "parents: give --father, --mother or both, or --none alone"};
  EditSession session(o.data, "parents");
  const int child = session.person(o.child, "CHILD");
  if (o.none) {
    session.commit(editing::delete_parents(session.data(), child));
    return 0;
  }
  // 0 stands for a parent not given, so `60 --mother 47` passes father 0 and mother 47.
  const int father = o.father.empty() ? 0 : session.person(o.father, "--father");
  const int mother = o.mother.empty() ? 0 : session.person(o.mother, "--mother");
  session.commit(editing::set_parents(session.data(), child, father, mother));
  return 0;
}

Runner add_parents_command(CLI::App* command) {
  // The options write into these fields during parsing, after this function has returned; the
  // Runner's copy of the pointer keeps them alive until then.
  auto o = std::make_shared<ParentsOptions>();
  command->add_option("CHILD", o->child, "A person number, or part of the name that fits one person")->required();
  command->add_option("--father", o->father, "The father")->option_text("PERSON");
  command->add_option("--mother", o->mother, "The mother")->option_text("PERSON");
  command->add_flag("--none", o->none, "Take the child's parents away");
  add_data_option(*command, o->data);
  command->footer(
      "Two parents must be married to each other: the child is linked to the records of that marriage,\n"
      "a further marriage's record where it is one. A parent numbered above the child is linked, and\n"
      "`kinroll reorg` puts the data base in order.\n"
      "Examples:\n"
      "  kinroll parents 'Hulda' --father Axel --mother Ida\n"
      "  kinroll parents 60 --mother 47\n"
      "  kinroll parents 60 --none");
  return [o] { return parents(*o); };
}

const bool registered = register_command(
    {150, "parents", "Link a child to its parents, or take the link away", add_parents_command});

}  // namespace
}  // namespace cli
