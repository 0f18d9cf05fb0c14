// `kinroll marriage PERSON SPOUSE --date ... --place ...`: corrects a marriage's date and place.
#include <memory>
#include <optional>

#include "cli/command.h"
#include "cli/data_base.h"
#include "cli/edit_session.h"

namespace cli {
namespace {

struct MarriageOptions {
  std::string person, spouse, data = ".";
  // Empty optionals mean the option was not given, while an optional holding '' asks to clear the
  // field; plain strings could not tell the two apart.
  std::optional<std::string> date, place;
};

int change_marriage(const MarriageOptions& o) {
  // Refused as a usage error before the session is opened, so a command with nothing to change
  // never takes the data base's lock.
  if (!o.date && !o.place) throw Failure{2, "marriage: give --date or --place"};
  EditSession session(o.data, "marriage");
  const int a = session.person(o.person, "PERSON");
  const int b = session.person(o.spouse, "SPOUSE");
  // Both texts are converted before change_marriage runs, so a character code page 437 lacks ends
  // the command with the data untouched. The change itself is made on the session's copy and
  // reaches the disk only in commit, which throws when the outcome is a refusal.
  session.commit(editing::change_marriage(session.data(), a, b, EditSession::text(o.date, "--date"),
                                          EditSession::text(o.place, "--place")));
  return 0;
}

Runner add_marriage_command(CLI::App* command) {
  auto o = std::make_shared<MarriageOptions>();
  command->add_option("PERSON", o->person, "A person number, or part of the name that fits one person")->required();
  command->add_option("SPOUSE", o->spouse, "The spouse, given the same way")->required();
  // A callback sets the optional only when the option is on the command line: --date '' alone
  // gives a date holding "" and a place with no value.
  command->add_option_function<std::string>("--date", [o](const std::string& v) { o->date = v; }, "The marriage date ('' clears it)")
      ->option_text("DATE");
  command->add_option_function<std::string>("--place", [o](const std::string& v) { o->place = v; }, "The marriage place ('' clears it)")
      ->option_text("PLACE");
  add_data_option(*command, o->data);
  command->footer("Example:\n  kinroll marriage Axel Ida --date 21JUN1908");
  return [o] { return change_marriage(*o); };
}

const bool registered = register_command(
    {140, "marriage", "Change the date or place of a marriage", add_marriage_command});

}  // namespace
}  // namespace cli
