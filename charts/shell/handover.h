// Handing over to another program of the package (QUIT's MAINTENANCE and REORG, the
// maintenance programs' CHARTS and REORG), and saying why when it cannot be done.
#pragma once
#include <string>
#include <vector>

namespace charts {

// Starts the first of `names` that console::find_handover_program finds (beside this
// program's own file, on PATH, in the data folder) in this program's place, every file
// closed. When none is there, or the one found may not be trusted, row 25 says why under
// `shown` (the name the user knows the program by) and the caller's menu goes on, with
// every file as it was.
void hand_over_to(const std::vector<std::string>& names, const std::string& shown);
// The same for a program known by one name.
void hand_over_to(const std::string& name);

}  // namespace charts
