// The charts program: the terminal realisation around start-up and the command loop.
#include "charts/shell/settings.h"
#include "charts/shell/startup.h"
#include "console/program_frame.h"
#include "console/terminal/terminal.h"

// Runs the charts program inside a terminal session. The command line is handled first, and when
// program_options yields a status, that becomes the exit code and no session is started. Otherwise
// terminal::run receives the start-up steps as a callback, and its result is the exit code.
int main(int argc, char** argv) {
  if (const auto status = console::program_options(
          argc, argv, "charts",
          "Kinroll's charts of a family data base, chosen from full-screen menus: pedigree, descendants,\n"
          "ancestors, family group sheets, relationships and name scans, to the screen, the printer and\n"
          "the Diskette-File (KINROL.RPT). The data base is that of KINROL.OPT in the current folder.",
          "Environment: KINROLL_PRINTER (a path or |command; default LPT1.PRN), KINROLL_DRIVE_<L>\n"
          "(the folder of drive L:), KINROLL_TODAY (MM-DD-YYYY), NO_COLOR. For scripts: kinroll(1).\n"
          "Example:\n"
          "  cd ~/family && charts"))
    return *status;
  return console::terminal::run([] {
    // The state is reset before start_charts runs.
    charts::reset_charts_state();
    charts::start_charts();
  });
}
