// The MAINTENANCE menu of KINROL-M and everything under it: ADD (NAME, SPOUSE, PARENTS),
// CHANGE (NAME, PARENTS, MARRIAGE-INFO) and DELETE (NAME, SPOUSE, PARENTS).
#pragma once

namespace maintenance {

// Runs the MAINTENANCE menu until Esc.
void maintenance_menu_loop();
// Forgets the names typed at the questions (program start, each test).
void reset_family_menus();

}  // namespace maintenance
