// The command loop: a fixed table of actions per menu and choice.
#include "charts/shell/command_loop.h"

#include <utility>

#include "charts/charts/ancestors.h"
#include "charts/charts/chart_frame.h"
#include "charts/charts/descendants.h"
#include "charts/charts/family_group.h"
#include "charts/charts/names_scan.h"
#include "charts/charts/pedigree.h"
#include "charts/charts/relations.h"
#include "charts/interaction/messages.h"
#include "charts/interaction/selection.h"
#include "charts/output/diskette.h"
#include "charts/shell/handover.h"
#include "charts/shell/menu.h"
#include "charts/shell/settings.h"
#include "charts/shell/startup.h"
#include "console/console.h"

namespace charts {
namespace {

// Turns the numbers run_menu returns into actions: command_loop picks a sub-menu from the main
// menu, and each sub-menu loop runs its menu again after every action until Esc. The case numbers
// are keyword positions in the table of menu.cpp, so a row moved there must be moved here too. The
// loops share no state of their own: choices go into the global settings record, which the charts
// read when RUN starts them.
enum Choice : int { kEscape = 0, kNo = 1, kYes = 2 };

// The IDs, DATES and NOTES menus: run once, Esc leaves the setting as it was.
void set_yes_no(int menu, bool& setting) {
  switch (run_menu(menu)) {
    case kNo: setting = false; break;
    case kYes: setting = true; break;
    default: break;
  }
}

// Serves three menus because their rows stand in the same order: SELECT, RUN, GENERATIONS, DATES,
// IDs, NOTES. Only the chart function differs, so a row added to one menu has to be added to all
// three.
void chart_menu_loop(int menu, void (*run_chart)()) {
  for (;;) {
    switch (run_menu(menu)) {
      case 0: clear_window_area(); return;
      case 1: select_person(); break;
      // A chart may scroll or clear the whole screen, so the banner is drawn again; run_menu
      // itself restores only rows 3 and 4.
      case 2: run_chart(); draw_banner(); break;
      case 3: ask_generations(); break;
      case 4: set_yes_no(kDatesMenu, settings.print_dates); break;
      case 5: set_yes_no(kIdsMenu, settings.print_ids); break;
      case 6: set_yes_no(kNotesMenu, settings.print_notes); break;
      default: break;
    }
  }
}

void family_menu_loop() {
  for (;;) {
    switch (run_menu(kFamilyMenu)) {
      case 0: clear_window_area(); return;
      case 1: select_person(); break;
      case 2: run_family_group_sheet(); draw_banner(); break;
      case 3: set_yes_no(kNotesMenu, settings.print_notes); break;
      default: break;
    }
  }
}

// "2nd" works on the second pair by lending it to select_person, which knows only the first.
void select_second_person() {
  std::swap(settings.selected_person, settings.second_person);
  std::swap(settings.name_text, settings.second_name_text);
  select_person();
  std::swap(settings.selected_person, settings.second_person);
  std::swap(settings.name_text, settings.second_name_text);
}

// Esc goes back to the RELATIONS menu, which then draws its own bar.
void individual_menu_loop() {
  for (;;) {
    switch (run_menu(kIndividualMenu)) {
      case 0: return;
      case 1: select_person(); break;
      case 2: select_second_person(); break;
      default: break;
    }
  }
}

void relations_menu_loop() {
  for (;;) {
    switch (run_menu(kRelationsMenu)) {
      case 0: clear_window_area(); return;
      case 1: individual_menu_loop(); break;
      case 2:
        // Must come before any other run_menu call, since it redraws whichever menu ran last.
        show_menu_choice();
        run_relations_chart();
        end_printed_chart();
        draw_banner();
        break;
      default: break;
    }
  }
}

void scan_menu_loop() {
  for (;;) {
    switch (run_menu(kScanMenu)) {
      case 0: clear_window_area(); return;
      case 1:
        // The flag is on just for this call, so later selections from the other menus are ordinary
        // ones.
        settings.scan_mode = true;
        select_person();
        settings.scan_mode = false;
        // The scan shares selected_person with the chart menus; zeroing it means a person selected
        // there earlier has to be selected again.
        settings.selected_person = 0;
        break;
      case 2:
        settings.selected_person = 0;
        run_names_scan();
        end_printed_chart();
        draw_banner();
        break;
      default: break;
    }
  }
}

void options_menu_loop() {
  for (;;) {
    switch (run_menu(kOptionsMenu)) {
      case 0: return;
      case 1: diskette_file_menu(); break;
      case 2:
        // NO leaves the device's line width as YES set it.
        switch (run_menu(kPrinterMenu)) {
          case 1: settings.printer_reports = false; break;
          case 2:
            settings.printer_reports = true;
            console::printer_width(150);
            break;
          default: break;
        }
        break;
      case 3:
        switch (run_menu(kWaitingMenu)) {
          // YES is the first row of this menu, unlike the NO/YES menus, so 1 means true here and
          // set_yes_no would store the opposite.
          case 1: settings.pause_at_bottom = true; break;
          case 2: settings.pause_at_bottom = false; break;
          default: break;
        }
        break;
      default: break;
    }
  }
}

// The screen is left as it is: the QUIT menu stays visible with the choice highlighted.
void quit_menu() {
  for (;;) {
    switch (run_menu(kQuitMenu)) {
      case 2:
        show_menu_choice();
        // Returns only when the hand-over could not be made; the files are then still open and the
        // QUIT menu runs again.
        hand_over_to("KINROL-M");
        break;
      case 3:
        show_menu_choice();
        hand_over_to("KINROL-R");
        break;
      case 4:
        show_menu_choice();
        console::close_all();
        console::exit_program();
      default: return;
    }
  }
}

}  // namespace

void command_loop() {
  for (;;) {
    switch (run_menu(kMainMenu)) {
      case 1: chart_menu_loop(kPedigreeMenu, run_pedigree_chart); break;
      case 2: chart_menu_loop(kDescendantsMenu, run_descendants_chart); break;
      case 3: chart_menu_loop(kAncestorsMenu, run_ancestors_chart); break;
      case 4: family_menu_loop(); break;
      case 5: relations_menu_loop(); break;
      case 6: scan_menu_loop(); break;
      case 7: options_menu_loop(); break;
      // Takes both QUIT (8) and Esc (0). CHARTS or Esc in the QUIT menu returns here, and the main
      // menu is shown again.
      default: quit_menu(); break;
    }
  }
}

}  // namespace charts
