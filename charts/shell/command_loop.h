// The command loop: the main menu, the chart sub-menus, the NO/YES menus, OPTIONS and QUIT.
#pragma once

namespace charts {

// Entered once by start-up; never returns (the program ends from the QUIT menu).
[[noreturn]] void command_loop();

}  // namespace charts
