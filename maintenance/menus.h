// The menu table of the maintenance programs KINROL-M and KINROL-R, shown by the charts
// program's keyword menu bar.
#pragma once

namespace maintenance {

// Menu numbers of the table, in table order.
enum Menu : int {
  kMainMenu = 1,         // KINROL-M's main menu
  kMaintenanceMenu = 2,  // ADD, CHANGE, DELETE
  kAddMenu = 3,
  kSpouseMenu = 4,
  kParentsMenu = 5,
  kChangeMenu = 6,
  kDeleteMenu = 7,
  kDeleteNameMenu = 8,  // NO/YES before a deletion
  kDeleteSpouseMenu = 9,
  kDeleteParentsMenu = 10,
  kReorgMainMenu = 11,  // KINROL-R's menu after the reorganisation
  kReorgMenu = 12,      // NO/YES before it
};

// Main menu positions.
enum MainChoice : int { kCharts = 1, kMaintenance = 2, kReorg = 3, kInfo = 4, kPcDos = 5 };
// KINROL-R's menu positions.
enum ReorgChoice : int { kReorgCharts = 1, kReorgMaintenance = 2, kReorgPcDos = 3 };
// Positions of the NO/YES menus.
enum YesNo : int { kNo = 1, kYes = 2 };

void load_maintenance_menus();

}  // namespace maintenance
