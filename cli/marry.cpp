// `kinroll marry PERSON SPOUSE`: a marriage, in a further marriage record where a partner
// is married already; prints the two records of the marriage and every person that moved.
#include <memory>

#include "cli/command.h"
#include "cli/data_base.h"
#include "cli/edit_session.h"

namespace cli {
namespace {

struct MarryOptions {
  // Date and place are plain strings here, so leaving an option out and giving '' come to the
  // same.
  std::string person, spouse, date, place, data = ".";
  EditFormat format = EditFormat::text;
};

// Finds both partners, marries them in the session's copy, commits, then prints. The outcome is
// kept in a variable because commit and print both need it.
int marry(const MarryOptions& o) {
  EditSession session(o.data, "marry");
  // These are the numbers before the marriage. A further marriage record can move later persons,
  // so after the change a and b may no longer be the partners' numbers; the outcome tells the new
  // ones.
  const int a = session.person(o.person, "PERSON");
  const int b = session.person(o.spouse, "SPOUSE");
  const editing::Outcome outcome = editing::marry(session.data(), a, b, EditSession::text(o.date, "--date"),
                                                  EditSession::text(o.place, "--place"));
  // Commit comes before print because it throws on a refusal or a failed write: standard output
  // then lists no record that is not on disk. A person moved from 12 to 13 is printed as "12 13
  // NAME".
  session.commit(outcome);
  session.print(outcome, o.format);
  return 0;
}

Runner add_marry_command(CLI::App* command) {
  auto o = std::make_shared<MarryOptions>();
  command->add_option("PERSON", o->person, "A person number, or part of the name that fits one person")->required();
  command->add_option("SPOUSE", o->spouse, "The spouse, given the same way")->required();
  command->add_option("--date", o->date, "The marriage date")->option_text("DATE");
  command->add_option("--place", o->place, "The marriage place")->option_text("PLACE");
  add_data_option(*command, o->data);
  add_edit_format_option(*command, o->format);
  command->footer(
      "A person married already gets a further marriage record behind his or her records; every later\n"
      "person moves up by one, and the output lists them as OLD NEW NAME after the marriage's records.\n"
      "Example:\n"
      "  kinroll marry Axel Ida --date 21JUN1908 --place 'Lindström, Minn.'");
  return [o] { return marry(*o); };
}

const bool registered = register_command(
    {130, "marry", "Marry two persons; prints the marriage's two records and who moved", add_marry_command});

}  // namespace
}  // namespace cli
