// KINROL-M, the maintenance program, and KINROL-R, the reorganisation program: their
// start-up and main menus, on the charts program's shell, menu bar and messages.
#pragma once

namespace maintenance {

// KINROL-M after the console is installed: the data base taken (made where the folder has
// none), the banner and the main menu, CHARTS MAINTENANCE REORG INFO PC-DOS; ends only by
// console::ProgramEnd (PC-DOS, a hand-over, a data base another program writes).
[[noreturn]] void start_maintenance();
// KINROL-R: says what it will do, asks for Y, reorganises with a progress line and says what
// moved, then offers CHARTS, MAINTENANCE and PC-DOS; ends as KINROL-M does.
[[noreturn]] void start_reorganisation();

// Puts the state of both programs back to its start value (the charts' state with it).
void reset_maintenance_state();

}  // namespace maintenance
