// The built-in menu table and the keyword menu bar on rows 3 and 4.
#pragma once
#include <array>
#include <span>
#include <string>

namespace charts {

inline constexpr int kMenuEntries = 62;
inline constexpr int kMenus = 19;

// Menu numbers of the table, in table order.
enum Menu : int {
  kMainMenu = 1,
  kPedigreeMenu = 2,
  kDescendantsMenu = 3,
  kAncestorsMenu = 4,
  kFamilyMenu = 5,
  kRelationsMenu = 6,
  kScanMenu = 7,
  kIndividualMenu = 8,
  kQuitMenu = 9,
  kIdsMenu = 10,
  kDatesMenu = 11,
  kOptionsMenu = 12,
  kDisketteMenu = 13,
  kPrinterMenu = 14,
  kWaitingMenu = 15,
  kLinkMenu = 16,
  kLinkIndividualMenu = 17,
  kNotesMenu = 18,
};

struct MenuTable {
  std::array<std::string, kMenuEntries + 1> menu_keyword{};
  std::array<std::string, kMenuEntries + 1> menu_description{};
  std::array<int, kMenus + 1> menu_first{};
  std::array<int, kMenus + 1> menu_last{};
  std::array<int, kMenus + 1> menu_current{};
  int last_menu = 0;    // the menu last run
  int last_result = 0;  // and what it gave, for show_menu_choice
};

extern MenuTable menu_table;

// One row of a menu table as a program ships it: "/" closes a menu and opens the next, "//"
// ends the table.
struct MenuRow {
  const char* keyword;
  const char* description;
};

// Loads the charts program's own table.
void load_menu_table();
// Loads another program's table into the same menu bar (the maintenance programs share it).
void load_menu_table(std::span<const MenuRow> rows);
// Shows menu m and returns the chosen keyword's position in it (from 1), 0 for Esc.
int run_menu(int m);
// Redraws the menu last run with its last result highlighted, without waiting.
void show_menu_choice();
void draw_menu_bar(int menu, int entry);

}  // namespace charts
