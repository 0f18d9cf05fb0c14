// The menu table as shipped, and the keyword menu bar that runs one menu of it.
#include "charts/shell/menu.h"

#include <utility>

#include "charts/shell/settings.h"
#include "console/console.h"

namespace charts {

// Flattens a list of menu rows into numbered entries and runs one menu of them as a keyword bar.
// load_menu_table must fill the table before run_menu is called; run_menu then draws through
// draw_menu_bar, waits for keys and returns a position within the menu. Entries and menus count
// from 1, and index 0 of each array stays unused. The table also remembers each menu's last choice
// and the last menu run, which show_menu_choice uses to redraw the bar.
MenuTable menu_table;

namespace {

// The order of the groups must match the Menu enum, and the order inside a group the case numbers
// of the command loop. The 61 keyword rows fit the 62 entries there is room for. Within a menu
// each keyword needs its own first letter, because a typed letter takes the first match.
constexpr MenuRow kTable[] = {
    {"PEDIGREE", "Standard Pedigree Chart"},
    {"DESCENDANTS", "Indented Free-Form Descendants Chart"},
    {"ANCESTORS", "Indented Free-Form Ancestors Chart"},
    {"FAMILY", "Family Group Charts"},
    {"RELATIONS", "Family Relationships"},
    {"SCAN", "Partial Name Scan/Search"},
    {"OPTIONS", "Specify Global Output Options"},
    {"QUIT", "Exit CHARTS program"},
    {"/", "/"},
    {"SELECT", "Select Individual to Chart"},
    {"RUN", "Run Pedigree Chart Program"},
    {"GENERATIONS", "Set Number of Generations"},
    {"DATES", "Set Print Birth/Death Dates"},
    {"IDs", "Set Print Individual Identification Numbers"},
    {"NOTES", "Set Print Note Pad Data"},
    {"/", "/"},
    {"SELECT", "Select Individual to Chart"},
    {"RUN", "Run Descendants Chart Program"},
    {"GENERATIONS", "Set Number of Generations"},
    {"DATES", "Set Print Birth/Death Dates"},
    {"IDs", "Set Print Individual Identification Numbers"},
    {"NOTES", "Set Print Note Pad Data"},
    {"/", "/"},
    {"SELECT", "Select Individual to Chart"},
    {"RUN", "Run Ancestors Chart Program"},
    {"GENERATIONS", "Set Number of Generations"},
    {"DATES", "Set Print Birth/Death Dates"},
    {"IDs", "Set Print Individual Identification Numbers"},
    {"NOTES", "Set Print Note Pad Data"},
    {"/", "/"},
    {"SELECT", "Select Individual to Chart"},
    {"RUN", "Run Family Group Chart Program"},
    {"NOTES", "Set Print Note Pad Data"},
    {"/", "/"},
    {"SELECT", "Select Individuals for Relationship"},
    {"RUN", "Run Relationship Program"},
    {"/", "/"},
    {"SELECT", "Partial Name for Scan"},
    {"RUN", "Run Search/Scan Program"},
    {"/", "/"},
    {"1st", "Select 1st Individual Name"},
    {"2nd", "Select 2nd Individual Name"},
    {"/", "/"},
    {"CHARTS", "Cancel Quit - Stay in CHARTS"},
    {"MAINTENANCE", "Exit Charts - Go to Maintenance Menu"},
    {"REORG", "Exit Charts - Go to Data Base Reorganization Menu"},
    {"PC-DOS", "Exit Charts - Return to Disk Operating System"},
    {"/", "/"},
    {"NO", "Do Not Print IDs"},
    {"YES", "Print IDs"},
    {"/", "/"},
    {"NO", "Do Not Print Birth/Death Dates"},
    {"YES", "Print Birth/Death Dates"},
    {"/", "/"},
    {"DISKETTE", "Diskette-File Options"},
    {"PRINTER", "Turn Printer Mode On or Off"},
    {"WAITING", "Turn [WAITING] Message On or Off"},
    {"/", "/"},
    {"OPEN", "Start Writing to Diskette-File"},
    {"CLOSE", "Stop Writing to Diskette-File"},
    {"PRINT", "Print the Diskette-File"},
    {"ERASE", "Reset/Empty the Diskette-File"},
    {"/", "/"},
    {"NO", "Do not create Printer Reports"},
    {"YES", "Create Printer Reports"},
    {"/", "/"},
    {"YES", "Pause at Bottom-of-Screen"},
    {"NO", "Do not pause at Bottom-of-Screen"},
    {"/", "/"},
    {"SELECT", "Select Individuals for Ancestor-Descendant Link"},
    {"RUN", "Run Ancestor-Descendant Link Program"},
    {"NOTES", "Set Print Note Pad Data"},
    {"/", "/"},
    {"ANCESTOR", "Select Ancestors Name"},
    {"DESCENDANT", "Select Descendants Name"},
    {"/", "/"},
    {"NO", "Do Not Print Note Pad"},
    {"YES", "Print Note Pad"},
    {"/", "/"},
    {"//", "//"},
};

void use_text_colours() { console::set_colour(settings.text_colour, settings.background_colour); }

}  // namespace

// The array converts to a span, so this calls the overload below and not itself.
void load_menu_table() { load_menu_table(kTable); }

void load_menu_table(std::span<const MenuRow> rows) {
  MenuTable& t = menu_table;
  int i = 1;
  int m = 1;
  t.menu_first[1] = 1;
  for (const MenuRow& row : rows) {
    const std::string k = row.keyword;
    // Tested before the single slash, since the next test looks at the first character only and
    // would take "//" for a new menu.
    if (k == "//") break;
    if (k[0] == '/') {
      // The table never outgrows its room; a longer one is outside the design.
      if (m == kMenus) break;
      ++m;
      // The new menu starts at the next free entry: after the eight main menu rows i is 9, so menu
      // 2 starts at 9.
      t.menu_first[static_cast<std::size_t>(m)] = i;
      continue;
    }
    if (i > kMenuEntries) break;
    t.menu_keyword[static_cast<std::size_t>(i)] = k;
    t.menu_description[static_cast<std::size_t>(i)] = row.description;
    // Overwritten by each row of the menu, so it ends at the last one; for menu 2 that is 14.
    t.menu_last[static_cast<std::size_t>(m)] = i;
    t.menu_current[static_cast<std::size_t>(m)] = 1;
    ++i;
  }
}

void draw_menu_bar(int menu, int entry) {
  const MenuTable& t = menu_table;
  const int f = t.menu_first[static_cast<std::size_t>(menu)];
  const int l = t.menu_last[static_cast<std::size_t>(menu)];
  console::move_cursor(3, 1);
  for (int e = f; e <= l; ++e) {
    if (e == entry) {
      console::set_colour(settings.highlight_colour, settings.highlight_background);
      console::write(t.menu_keyword[static_cast<std::size_t>(e)]);
      // Back to the text colours at once, so the two blanks after the keyword are not highlighted.
      use_text_colours();
    } else {
      use_text_colours();
      console::write(t.menu_keyword[static_cast<std::size_t>(e)]);
    }
    console::write("  ");
  }
  console::move_cursor(4, 1);
  use_text_colours();
  // An entry outside the menu highlights nothing and gets a blank description; show_menu_choice
  // relies on this after Esc, when it passes the entry before the first.
  std::string description = entry >= f && entry <= l ? t.menu_description[static_cast<std::size_t>(entry)] : "";
  // Padding to 60 wipes what is left of a longer description shown before.
  description.resize(60, ' ');
  console::write(description);
}

int run_menu(int m) {
  MenuTable& t = menu_table;
  t.last_menu = m;
  const int f = t.menu_first[static_cast<std::size_t>(m)];
  const int l = t.menu_last[static_cast<std::size_t>(m)];
  // Starts on the menu's last choice: in menu 2, first entry 9 and remembered position 2 give
  // entry 10, RUN.
  int h = f + t.menu_current[static_cast<std::size_t>(m)] - 1;
  console::move_cursor(3, 1);
  // Bars differ in length and draw_menu_bar does not clear the row, so the previous menu's
  // keywords are wiped first.
  console::write(std::string(80, ' '));
  draw_menu_bar(m, h);
  int chosen = 0;
  while (chosen == 0) {
    const console::Key key = console::wait_key();
    const int scan = console::scan_of(key);
    if (scan == console::kScanRight || key == console::char_key(console::kTab)) {
      // Wraps round at both ends: in menu 2, right from 14 goes to 9 and left from 9 goes to 14.
      h = h + 1 > l ? f : h + 1;
      draw_menu_bar(m, h);
    } else if (scan == console::kScanLeft || scan == console::kScanShiftTab) {
      h = h - 1 < f ? l : h - 1;
      draw_menu_bar(m, h);
    } else if (key[0] == console::kEsc) {
      // Esc leaves menu_current alone, so the menu opens next time on its last real choice.
      t.last_result = 0;
      return 0;
    } else if (key[0] == console::kEnter) {
      chosen = h;
    } else if (!console::is_extended(key)) {
      unsigned char c = static_cast<unsigned char>(key[0]);
      // Lower case becomes upper case, as 'p' (112) becomes 'P' (80), so keywords must begin with
      // a capital or a digit. A key that matches none leaves chosen at 0 and the loop waits on.
      if (c >= 97) c = static_cast<unsigned char>(c - 32);
      for (int e = f; e <= l; ++e) {
        if (static_cast<unsigned char>(t.menu_keyword[static_cast<std::size_t>(e)][0]) == c) {
          chosen = e;
          break;
        }
      }
    }
  }
  // From table entry to position in the menu: entry 11 of menu 2 gives 11 - 9 + 1 = 3,
  // GENERATIONS.
  const int r = chosen - f + 1;
  t.menu_current[static_cast<std::size_t>(m)] = r;
  t.last_result = r;
  return r;
}

// A choice made by letter returns from run_menu without moving the highlight; this moves it for
// callers that leave the bar on view.
void show_menu_choice() {
  const MenuTable& t = menu_table;
  if (t.last_menu < 1) return;
  draw_menu_bar(t.last_menu, t.menu_first[static_cast<std::size_t>(t.last_menu)] + t.last_result - 1);
}

}  // namespace charts
