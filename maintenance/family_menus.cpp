// The maintenance menus: persons are identified with the charts' selection window, entered in
// the person window, and every change is handed to the editing core and said on the screen.
#include "maintenance/family_menus.h"

#include <string>

#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "charts/interaction/messages.h"
#include "charts/interaction/selection.h"
#include "charts/shell/menu.h"
#include "charts/shell/settings.h"
#include "console/console.h"
#include "maintenance/family_store.h"
#include "maintenance/menus.h"
#include "maintenance/person_window.h"
#include "maintenance/row_messages.h"

namespace maintenance {
namespace {

using charts::FieldEnd;

constexpr std::size_t kWindowMessageRoom = 78;

// The names typed last at each question, offered again the next time it is asked.
struct Questions {
  std::string individual;
  std::string spouse;
  std::string child;
  std::string parents;
};
Questions typed;

char sex_of(int n) {
  const std::string sex = charts::field_text(charts::read_person_record(n), charts::person_field::sex);
  return sex.empty() ? ' ' : sex[0];
}

std::string name_of(int n) { return charts::person(n).name; }

// The person table as the last change left the data base: every change renumbers or links,
// so the table is read again from the files the core has just committed.
void reload_family() { charts::reload_person_table(); }

// Whether there is anybody to identify; an empty data base is said on row 25.
bool family_there() {
  if (charts::person_count == 0) reload_family();
  if (charts::person_count > 0) return true;
  charts::show_message("Data Base empty, use ", "ADD NAME", " to create ... ");
  return false;
}

// Says what a stored change is worth saying (out of sequence), or why it was refused;
// returns whether it was stored. The table is read again after every stored change.
bool stored(const Change& change) {
  if (!change.stored()) {
    say_refusal(change.refusal);
    return false;
  }
  reload_family();
  for (const std::string& notice : change.notices) say_problem(notice);
  return true;
}

// "Use " "INDIVIDUAL-ID" " option before JOIN ... ", as the charts ask for SELECT before RUN.
void ask_for_first(const std::string& keyword, const std::string& before) {
  charts::show_message("Use ", keyword, " option before " + before + " ... ");
}

std::optional<int> identify(const std::string& prompt, std::string& text, const charts::PersonFilter& offered = {}) {
  if (!family_there()) return std::nullopt;
  return charts::choose_person(prompt, text, offered);
}

std::string window_line(const std::string& name, const std::string& what, const std::string& more) {
  const std::string line = "  " + name + what;
  return line.size() + more.size() <= kWindowMessageRoom ? line + more : line;
}

// ADD NAME: one person after the other until Enter on an empty window (or Esc).
void add_names() {
  charts::show_menu_choice();
  clear_working_area();
  draw_person_window({});
  // The line that says who was stored goes when the next person is begun.
  bool said_stored = false;
  const auto begin_next = [&said_stored] {
    if (said_stored) show_window_message("");
    said_stored = false;
  };
  for (;;) {
    int field = kName;
    for (;;) {
      if (edit_person_window(field, begin_next) == FieldEnd::cancelled) return clear_working_area();
      const PersonForm form = read_person_window();
      if (is_blank(form)) return clear_working_area();
      if (const std::string problem = form_problem(form, field); !problem.empty()) {
        say_problem(problem);
        continue;
      }
      if (stored(add_person(form))) {
        draw_person_window({});
        show_window_message(window_line(form.name, " has been added to the Data Base.", " Now type in the next person."));
        said_stored = true;
        break;
      }
    }
  }
}

// CHANGE NAME: every field of the person window and the note pad of one person.
void change_name() {
  const std::optional<int> chosen = identify("Specify Name of Individual", typed.individual);
  if (!chosen || *chosen == 0) return;
  const int person = *chosen;
  const PersonForm before = stored_person(person);
  charts::show_menu_choice();
  clear_working_area();
  draw_person_window(before);
  int field = kName;
  for (;;) {
    if (edit_person_window(field) == FieldEnd::cancelled) return clear_working_area();
    const PersonForm form = read_person_window();
    if (const std::string problem = form_problem(form, field); !problem.empty()) {
      say_problem(problem);
      continue;
    }
    if (form == before) {
      show_window_message("  Nothing was changed.");
      return;
    }
    if (stored(change_person(person, form, form.notes != before.notes))) {
      show_window_message(window_line(form.name, " has been changed in the Data Base.", ""));
      typed.individual = form.name;
      return;
    }
  }
}

// A menu of two identifications and JOIN (SPOUSE and PARENTS): the first person, then the
// second among those the first allows, then JOIN with both; each is asked for in its turn.
struct Pair {
  int first = 0;
  int second = 0;
};
struct PairMenu {
  int menu;
  const char* first_keyword;  // "INDIVIDUAL-ID"
  const char* first_prompt;   // "Specify Name of Individual"
  std::string* first_text;
  const char* second_keyword;
  const char* second_prompt;
  std::string* second_text;
  charts::PersonFilter (*second_offered)(int first);
  // Makes the link; the window shows what it left. Returns whether it was stored.
  bool (*join)(const Pair& pair);
};

void pair_menu_loop(const PairMenu& m) {
  Pair pair;
  for (;;) {
    switch (charts::run_menu(m.menu)) {
      case 0: clear_working_area(); return;
      case 1:
        if (const auto chosen = identify(m.first_prompt, *m.first_text)) pair = {*chosen, 0};
        break;
      case 2:
        if (pair.first == 0) {
          ask_for_first(m.first_keyword, m.second_keyword);
        } else if (const auto chosen = identify(m.second_prompt, *m.second_text, m.second_offered(pair.first))) {
          pair.second = *chosen;
        }
        break;
      case 3:
        if (pair.first == 0) {
          ask_for_first(m.first_keyword, "JOIN");
        } else if (pair.second == 0) {
          ask_for_first(m.second_keyword, "JOIN");
        } else {
          charts::show_menu_choice();
          if (m.join(pair)) pair = {};
        }
        break;
      default: break;
    }
  }
}

// Only persons of the other sex are offered as the spouse.
charts::PersonFilter of_the_other_sex(int individual) {
  const char sex = sex_of(individual);
  return [sex](int n) {
    const char s = sex_of(n);
    return (s == '1' || s == '2') && s != sex;
  };
}

// JOIN of SPOUSE: the date and place of the marriage asked for, then the marriage made.
bool join_spouses(const Pair& pair) {
  std::string date;
  std::string place;
  const bool entered = edit_marriage_window("Marriage of " + name_of(pair.first) + " and " + name_of(pair.second), date, place);
  clear_marriage_window();
  if (!entered) return false;
  const Change change = marry(pair.first, pair.second, date, place);
  if (!stored(change)) return false;
  // The window shows the spouse, identified last, with the new marriage: the record that
  // carries it.
  charts::show_in_window(change.made.size() < 2 ? pair.second : change.made[1]);
  return true;
}

// The parents a chosen record stands for: its own person and, when it is married, the spouse
// of this record's marriage; father and mother by their sex.
struct Parents {
  int father = 0;
  int mother = 0;
};
Parents parents_of_record(int record) {
  const int spouse = charts::person(record).spouse;
  Parents p;
  if (sex_of(record) == '2') {
    p.mother = record;
    p.father = spouse;
  } else {
    p.father = record;
    p.mother = spouse;
  }
  return p;
}

charts::PersonFilter other_than(int child) {
  return [child](int n) { return n != child; };
}

// JOIN of PARENTS: the child linked to the parents its second identification stands for; the
// window shows the child with them. ADD keeps parents already recorded, CHANGE replaces them.
bool link_parents(const Pair& pair, bool replacing) {
  const int child = pair.first;
  const charts::PersonEntry& entry = charts::person(child);
  if (!replacing && (entry.father != 0 || entry.mother != 0)) {
    charts::show_message(name_of(child) + " has Parents already - use ", "CHANGE", " ... ");
    return false;
  }
  const Parents p = parents_of_record(pair.second);
  const Change change = set_parents(child, p.father, p.mother);
  if (!stored(change)) return false;
  int shown = child;
  for (const Moved& m : change.moved)
    if (m.old_number == child) shown = m.new_number;
  charts::show_in_window(shown);
  return true;
}

bool add_parents(const Pair& pair) { return link_parents(pair, false); }
bool replace_parents(const Pair& pair) { return link_parents(pair, true); }

void spouse_menu_loop() {
  pair_menu_loop({kSpouseMenu, "INDIVIDUAL-ID", "Specify Name of Individual", &typed.individual, "SPOUSE-ID",
                  "Specify Name of Spouse", &typed.spouse, of_the_other_sex, join_spouses});
}

void parents_menu_loop(bool replacing) {
  pair_menu_loop({kParentsMenu, "CHILD-ID", "Specify Name of Child", &typed.child, "PARENTS-ID", "Specify Name of Parent",
                  &typed.parents, other_than, replacing ? replace_parents : add_parents});
}

// MARRIAGE-INFO: a record that carries a marriage, then its date and place.
void change_marriage_info() {
  const auto married = [](int n) { return charts::person(n).spouse != 0; };
  const std::optional<int> chosen = identify("Specify Name of Individual", typed.individual, married);
  if (!chosen || *chosen == 0) return;
  const int record = *chosen;
  const int spouse = charts::person(record).spouse;
  const std::string stored_record = charts::read_person_record(record);
  std::string date = typed_date(charts::field_text(stored_record, charts::person_field::marriage_date));
  std::string place = charts::read_place(charts::field_value(stored_record, charts::person_field::marriage_place));
  const bool entered = edit_marriage_window("Marriage of " + name_of(record) + " and " + name_of(spouse), date, place);
  clear_marriage_window();
  if (entered && stored(change_marriage(record, spouse, date, place))) charts::show_in_window(record);
}

// A deletion: the person identified (among those `offered`), asked once more with NO/YES,
// then done; what was deleted, or why it was not, is said on row 25.
void delete_one(int confirm_menu, const charts::PersonFilter& offered, Change (*remove)(int record),
                const std::string& done) {
  const std::optional<int> chosen = identify("Specify Name of Individual", typed.individual, offered);
  if (!chosen || *chosen == 0) return;
  const int record = *chosen;
  const std::string name = name_of(record);
  if (charts::run_menu(confirm_menu) != kYes) return charts::clear_window_area();
  charts::show_menu_choice();
  if (!stored(remove(record))) return;
  charts::clear_window_area();
  say_problem(name + done);
}

Change delete_the_person(int record) { return delete_person(record); }
Change delete_the_marriage(int record) { return delete_marriage(record, charts::person(record).spouse); }
Change delete_the_parents(int record) { return delete_parents(record); }

void add_menu_loop() {
  for (;;) {
    switch (charts::run_menu(kAddMenu)) {
      case 0: clear_working_area(); return;
      case 1: add_names(); break;
      case 2: spouse_menu_loop(); break;
      case 3: parents_menu_loop(false); break;
      default: break;
    }
  }
}

void change_menu_loop() {
  for (;;) {
    switch (charts::run_menu(kChangeMenu)) {
      case 0: clear_working_area(); return;
      case 1: change_name(); break;
      case 2: parents_menu_loop(true); break;
      case 3: change_marriage_info(); break;
      default: break;
    }
  }
}

void delete_menu_loop() {
  const auto married = [](int n) { return charts::person(n).spouse != 0; };
  const auto with_parents = [](int n) { return charts::person(n).father != 0 || charts::person(n).mother != 0; };
  for (;;) {
    switch (charts::run_menu(kDeleteMenu)) {
      case 0: clear_working_area(); return;
      case 1: delete_one(kDeleteNameMenu, {}, delete_the_person, " deleted from the Data Base"); break;
      case 2: delete_one(kDeleteSpouseMenu, married, delete_the_marriage, "'s marriage deleted"); break;
      case 3: delete_one(kDeleteParentsMenu, with_parents, delete_the_parents, "'s parents unlinked"); break;
      default: break;
    }
  }
}

}  // namespace

void reset_family_menus() { typed = Questions{}; }

void maintenance_menu_loop() {
  for (;;) {
    switch (charts::run_menu(kMaintenanceMenu)) {
      case 0: clear_working_area(); return;
      case 1: add_menu_loop(); break;
      case 2: change_menu_loop(); break;
      case 3: delete_menu_loop(); break;
      default: break;
    }
  }
}

}  // namespace maintenance
