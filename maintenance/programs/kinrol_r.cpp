// KINROL-R, the reorganisation program: the terminal realisation around its one question.
#include "console/program_frame.h"
#include "console/terminal/terminal.h"
#include "maintenance/programs.h"

// Lets program_options answer the command line first and returns its status if there is one,
// before the terminal starts. Otherwise the body given to the terminal resets all state and then
// starts the reorganisation. That order matters, since start_reorganisation ends by an exception
// and does not return.
int main(int argc, char** argv) {
  if (const auto status = console::program_options(
          argc, argv, "kinrol-r",
          "KINROL-R, Kinroll's reorganisation program: puts the family data base of the current folder\n"
          "back in sequence, every person numbered after his or her parents, and drops the places and\n"
          "note pad lines no person uses. It says what it will do and asks for Y first; afterwards it\n"
          "offers CHARTS, MAINTENANCE (KINROL-M) and PC-DOS.",
          "Environment: KINROLL_DRIVE_<L> (the folder of drive L:), NO_COLOR. For scripts: kinroll reorg.\n"
          "Example:\n"
          "  cd ~/family && kinrol-r"))
    return *status;
  return console::terminal::run([] {
    maintenance::reset_maintenance_state();
    maintenance::start_reorganisation();
  });
}
