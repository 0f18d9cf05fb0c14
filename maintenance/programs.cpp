// The two programs' main menus and their hand-overs to each other and to the charts.
#include "maintenance/programs.h"

#include <string>
#include <vector>

#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "charts/interaction/messages.h"
#include "charts/shell/handover.h"
#include "charts/shell/menu.h"
#include "charts/shell/settings.h"
#include "charts/shell/startup.h"
#include "console/console.h"
#include "maintenance/family_menus.h"
#include "maintenance/family_store.h"
#include "maintenance/info_page.h"
#include "maintenance/menus.h"
#include "maintenance/person_window.h"
#include "maintenance/row_messages.h"

namespace maintenance {
namespace {

// The charts program by its installed name first, then as it is built.
const std::vector<std::string> kChartsNames = {"kinroll-charts", "charts"};

// The outcome starts on this row: rows 14 and 15 take the result, the first seven moves take rows
// 17 to 23 and the "and more" line takes row 24. An eighth move listed would push that line onto
// row 25, where the messages stand.
constexpr int kProgressRow = 14;

// Takes the data base, then shows the screen; a data base that cannot be taken is said on
// row 25 under the program's first menu, and the program ends with the same words.
void start(int first_menu, const std::string& holder) {
  // A problem is kept here rather than said at once, because say_problem needs the open screen,
  // and the menu bar drawn above it needs the loaded menus.
  const std::string problem = open_family_store(holder);
  charts::open_screen();
  load_maintenance_menus();
  if (problem.empty()) return;
  charts::draw_menu_bar(first_menu, charts::menu_table.menu_first[static_cast<std::size_t>(first_menu)]);
  say_problem(problem);
  console::shutdown_devices();
  // This passes through the catch in run_holding_store, so close_family_store is called even when
  // the store could not be opened.
  throw console::ProgramEnd{1, problem, ""};
}

// The data base is let go before any end, so the program started next can take it.
template <typename Body>
[[noreturn]] void run_holding_store(Body body) {
  try {
    // Hand-overs and PC-DOS leave the menu loops by an exception, so the catch below is the usual
    // way out and not just the one for errors. After leave_to_pc_dos the store is closed a second
    // time there, which close_family_store must bear.
    body();
  } catch (...) {
    close_family_store();
    // The bare throw passes on the same exception object, so a ProgramEnd keeps its status and
    // words.
    throw;
  }
  close_family_store();
  console::exit_program();
}

void leave_to_pc_dos() {
  charts::show_menu_choice();
  close_family_store();
  console::close_all();
  console::exit_program();
}

void write_at(int row, const std::string& text) {
  console::move_cursor(row, 1);
  console::write(text);
}

void show_progress_line(const std::string& text) {
  console::move_cursor(kProgressRow, 1);
  // Adding 16 to a foreground colour makes it blink; the plain colours are set again below, or
  // later write_at calls would blink too.
  console::set_colour(charts::settings.text_colour + 16, charts::settings.background_colour);
  console::write("  " + text);
  console::set_colour(charts::settings.text_colour, charts::settings.background_colour);
  // The line is put on the screen now because reorganise() follows without waiting for a key.
  console::present_screen();
}

std::string three_digits(int n) {
  std::string digits = std::to_string(n);
  // Pads to three digits: 7 gives "007" and 42 gives "042". The size test comes first because 3 -
  // digits.size() is unsigned and would wrap round for 1234, which stays as it is.
  return std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

// What the reorganisation did: how many persons moved, the first moves, the sequence.
void show_reorganised(const Change& change) {
  // The whole row is blanked first, since a shorter result would leave the end of the blinking
  // progress line standing.
  console::put_text(kProgressRow, 1, std::string(80, ' '), charts::settings.text_colour, charts::settings.background_colour);
  // The table must be read again before the moves are listed: names are looked up below by their
  // new numbers, and the old table would give other persons' names.
  charts::reload_person_table();
  const std::size_t moved = change.moved.size();
  write_at(kProgressRow, moved == 0 ? "  No person had to move: the Data Base was in sequence already."
                                    : "  " + std::to_string(moved) + (moved == 1 ? " person" : " persons") +
                                          " moved to a new number.");
  write_at(kProgressRow + 1, "  The Data Base is now in sequence.");
  constexpr std::size_t kShownMoves = 7;
  for (std::size_t i = 0; i < moved && i < kShownMoves; ++i) {
    const Moved& m = change.moved[i];
    write_at(kProgressRow + 3 + static_cast<int>(i),
             "    " + three_digits(m.old_number) + " -> " + three_digits(m.new_number) + "  " + charts::person(m.new_number).name);
  }
  if (moved > kShownMoves)
    write_at(kProgressRow + 3 + static_cast<int>(kShownMoves), "    ... and " + std::to_string(moved - kShownMoves) + " more");
}

void reorganise_when_asked() {
  clear_working_area();
  write_at(7, "  KINROL-R puts the Data Base back in sequence: every person is numbered after");
  write_at(8, "  his or her parents, and the further marriage records of a person stand right");
  write_at(9, "  behind the person's own record. Places and note pad lines that no person");
  write_at(10, "  uses any more are dropped. Nothing else changes.");
  write_at(12, "  Press Y to reorganize the Data Base now, N or Esc to leave it as it is.");
  // Whatever comes back other than kYes, Esc included, leaves the data base alone.
  if (charts::run_menu(kReorgMenu) != kYes) {
    write_at(kProgressRow, "  The Data Base was not changed.");
    return;
  }
  charts::show_menu_choice();
  show_progress_line("Reorganizing Kinroll Data Base ...");
  const Change change = reorganise();
  if (!change.stored()) {
    // The progress line goes before say_refusal, which waits for Esc; otherwise it would blink on
    // during the pause.
    console::put_text(kProgressRow, 1, std::string(80, ' '), charts::settings.text_colour, charts::settings.background_colour);
    say_refusal(change.refusal);
    write_at(kProgressRow, "  The Data Base was not changed.");
    return;
  }
  show_reorganised(change);
}

}  // namespace

void reset_maintenance_state() {
  charts::reset_charts_state();
  reset_family_menus();
  close_family_store();
}

void start_maintenance() {
  run_holding_store([] {
    start(kMainMenu, "KINROL-M");
    for (;;) {
      switch (charts::run_menu(kMainMenu)) {
        case kCharts:
          charts::show_menu_choice();
          charts::hand_over_to(kChartsNames, "charts");
          break;
        case kMaintenance: maintenance_menu_loop(); break;
        case kReorg:
          charts::show_menu_choice();
          charts::hand_over_to("KINROL-R");
          break;
        case kInfo: show_info_page(); break;
        case kPcDos: leave_to_pc_dos(); break;
        default: break;
      }
    }
  });
}

// The question is put once, before the loop. A refusal, an N and a finished run all return from
// reorganise_when_asked and reach the same menu.
void start_reorganisation() {
  run_holding_store([] {
    start(kReorgMenu, "KINROL-R");
    reorganise_when_asked();
    for (;;) {
      switch (charts::run_menu(kReorgMainMenu)) {
        case kReorgCharts:
          charts::show_menu_choice();
          charts::hand_over_to(kChartsNames, "charts");
          break;
        case kReorgMaintenance:
          charts::show_menu_choice();
          charts::hand_over_to("KINROL-M");
          break;
        case kReorgPcDos: leave_to_pc_dos(); break;
        default: break;
      }
    }
  });
}

}  // namespace maintenance
