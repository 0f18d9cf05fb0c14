// The person window of ADD NAME and CHANGE NAME (rows 6-23: the individual's fields, a
// message line, the note pad of 10 lines of 72), and the marriage window of JOIN and
// MARRIAGE-INFO (rows 15-17). Fields are overtype fields (the charts' line editor); what
// they show is the value, read back from the screen, blanks shown as underscores.
#pragma once
#include <functional>
#include <string>

#include "charts/interaction/line_editor.h"
#include "maintenance/family_store.h"

namespace maintenance {

// Field numbers of the person window, in the order Tab and Down go through them.
enum PersonField : int {
  kName = 0,
  kSex,
  kBirthDate,
  kBirthPlace,
  kDeathDate,
  kDeathPlace,
  kFirstNote,
  kPersonFields = kFirstNote + 10,
};

// Draws the window (rows 6-23) with the form's values; row 11 is left blank.
void draw_person_window(const PersonForm& form);
// Lets the user fill in the window from `field` on (Tab and Down to the next field, Shift-Tab
// and Up to the one before, round the window); returns how the last field was left (Enter:
// accepted, Esc: cancelled), with `field` the field it was. `on_first_key` is called once
// the user's first key has come.
charts::FieldEnd edit_person_window(int& field, const std::function<void()>& on_first_key = {});
// The window's values as they show, trailing blanks removed; the sex as typed, in capitals.
PersonForm read_person_window();
// Whether nothing at all is filled in.
bool is_blank(const PersonForm& form);
// The first problem of the form for storing, with `field` set to the field at fault; empty
// when there is none.
std::string form_problem(const PersonForm& form, int& field);
// The message line between the two boxes (row 11), in the title colours; empty blanks it.
void show_window_message(const std::string& text);
// A date field as it is typed: a partial date ("  JUL1776") without the blanks of its day.
std::string typed_date(const std::string& field);
// The form of a stored person: person record n and the note pad of its principal record.
PersonForm stored_person(int n);

// The marriage window: draws it with the date and place given, lets the user fill them in
// and returns true on Enter with both read back (trailing blanks removed) or false on Esc.
// A wrong date is said on row 25 and the cursor goes back to it.
bool edit_marriage_window(const std::string& heading, std::string& date, std::string& place);
// Blanks the rows of the marriage window.
void clear_marriage_window();

// Blanks rows 6-24, the working area of the maintenance screens.
void clear_working_area();

}  // namespace maintenance
