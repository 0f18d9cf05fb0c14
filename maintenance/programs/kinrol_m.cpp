// KINROL-M, the maintenance program: the terminal realisation around its start-up and menus.
#include "console/program_frame.h"
#include "console/terminal/terminal.h"
#include "maintenance/programs.h"

// Hands the command line to program_options first; when that returns a status, main returns it and
// neither the terminal nor the data base is touched. Otherwise the terminal runs a body that
// resets the state of both programs and then starts the maintenance program. The reset must come
// first, because start_maintenance does not return: it ends by an exception.
int main(int argc, char** argv) {
  if (const auto status = console::program_options(
          argc, argv, "kinrol-m",
          "KINROL-M, Kinroll's maintenance program: creates and keeps the family data base of the current\n"
          "folder from full-screen menus. ADD enters persons (name, sex, birth and death, a note pad),\n"
          "marriages and parents; CHANGE corrects them; DELETE removes them. Every change is stored whole\n"
          "the moment the screen says so. CHARTS, REORG and PC-DOS leave for the charts program, KINROL-R\n"
          "and the shell. A folder without a data base gets a new, empty one.",
          "Environment: KINROLL_DRIVE_<L> (the folder of drive L:), NO_COLOR. For scripts: kinroll(1).\n"
          "Example:\n"
          "  mkdir ~/family && cd ~/family && kinrol-m"))
    return *status;
  return console::terminal::run([] {
    maintenance::reset_maintenance_state();
    maintenance::start_maintenance();
  });
}
