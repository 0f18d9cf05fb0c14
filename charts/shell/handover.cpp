// The hand-over: only to a program that is there, so that one not found leaves the session
// as it was; the one built or installed beside this program comes first, so the programs of
// one build start each other.
#include "charts/shell/handover.h"

#include "charts/interaction/messages.h"
#include "console/console.h"
#include "console/program_lookup.h"

namespace charts {
namespace {

// Why `name` cannot be handed over, on row 25; the caller's menu runs again after the Esc.
void report_program_missing(const std::string& name, console::Lookup why) {
  switch (why) {
    case console::Lookup::not_executable:
      show_message("", name, " found but may not be run (not executable) ... ");
      break;
    case console::Lookup::not_own:
      show_message("", name, " in the data folder is not your own ... ");
      break;
    case console::Lookup::writable:
      show_message("", name, " in the data folder is writable by others ... ");
      break;
    default:
      show_message("", name, " not found in the data folder or on PATH ... ");
      break;
  }
}

}  // namespace

void hand_over_to(const std::vector<std::string>& names, const std::string& shown) {
  const console::ProgramLookup lookup = console::find_handover_program(names);
  if (lookup.result != console::Lookup::found) {
    report_program_missing(shown, lookup.result);
    return;
  }
  console::close_all();
  console::run_program(lookup.name);
}

void hand_over_to(const std::string& name) { hand_over_to(std::vector<std::string>{name}, name); }

}  // namespace charts
