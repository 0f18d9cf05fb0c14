// The person window and the marriage window: fixed texts drawn once, values in overtype
// fields that the user moves between with Tab, Shift-Tab, Up and Down.
#include "maintenance/person_window.h"

#include <array>
#include <cctype>

#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "charts/interaction/messages.h"
#include "maintenance/row_messages.h"
#include "charts/shell/settings.h"
#include "console/console.h"

namespace maintenance {
namespace {

// Draws the person and marriage windows at fixed places and carries values between forms, screen
// and stored records. While the user types, the screen holds the values: draw_person_window puts
// them there, edit_person_window moves between the fields, and read_person_window collects them
// into a form that form_problem can check. Drawing must therefore come before editing, and reading
// before the area is blanked. edit_marriage_window does all these steps in one call. Field
// positions are kept apart from the frame texts, so the two must be changed together.
struct FieldPlace {
  int row;
  int column;
  int width;
};

// Must agree with the size of PersonForm::notes, and with the frame, whose top is row 12 and
// bottom row 23.
constexpr int kNoteLines = 10;
constexpr int kNoteWidth = 72;
// The free row between the bottom of the person frame and the top of the note pad.
constexpr int kMessageRow = 11;

// Indexed by field number, so the order of those numbers is also the order in which Tab visits the
// fields. The last note line, 9 counted from 0, lands on row 22.
constexpr std::array<FieldPlace, kPersonFields> kPlaces = [] {
  std::array<FieldPlace, kPersonFields> places{};
  places[kName] = {7, 10, 26};
  places[kSex] = {7, 47, 1};
  places[kBirthDate] = {8, 16, 9};
  places[kBirthPlace] = {8, 38, 20};
  places[kDeathDate] = {9, 16, 9};
  places[kDeathPlace] = {9, 38, 20};
  for (int line = 0; line < kNoteLines; ++line) places[static_cast<std::size_t>(kFirstNote + line)] = {13 + line, 5, kNoteWidth};
  return places;
}();

// The frame character and the 17 characters of "  Marriage Date: " fill columns 1 to 18, so the
// field begins at 19.
constexpr FieldPlace kMarriageDate{16, 19, 9};
constexpr FieldPlace kMarriagePlace{16, 41, 20};

// Code page 437 single-line frame characters.
const std::string kTopLeft(1, static_cast<char>(218));
const std::string kTopRight(1, static_cast<char>(191));
const std::string kBottomLeft(1, static_cast<char>(192));
const std::string kBottomRight(1, static_cast<char>(217));
const std::string kVertical(1, static_cast<char>(179));
constexpr char kHorizontal = static_cast<char>(196);

void text_colours() { console::set_colour(charts::settings.text_colour, charts::settings.background_colour); }

void write_at(int row, int column, const std::string& text) {
  console::move_cursor(row, column);
  console::write(text);
}

// A frame's top row with its title: "┌─ Individual ───...┐", 80 columns.
std::string top_row(const std::string& title) {
  const std::string start = kTopLeft + kHorizontal + " " + title + " ";
  // The title may have at most 75 characters. "Individual" has 10: 14 characters of start, 65 of
  // line and the corner make 80.
  return start + std::string(80 - 2 - (title.size() + 3), kHorizontal) + kTopRight;
}
std::string bottom_row() { return kBottomLeft + std::string(78, kHorizontal) + kBottomRight; }
// "│" + the 78 inner columns + "│".
std::string inner_row(const std::string& inside) {
  // Shorter text is padded and longer text cut, which keeps the right-hand frame in column 80.
  std::string row = inside;
  row.resize(78, ' ');
  return kVertical + row + kVertical;
}

std::string without_trailing_blanks(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

}  // namespace

std::string typed_date(const std::string& field) {
  // Blanks go from both ends, and a field of blanks alone gives an empty text, which counts as no
  // date.
  std::string text = without_trailing_blanks(field);
  const std::size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? "" : text.substr(start);
}

namespace {

// A value as its field shows it: cut to the field, the rest underscores.
std::string shown(const std::string& value, int width) {
  // Stored padding is trimmed first, so that it too shows as underscores: "ANN" in a field of 26
  // is followed by 23 of them.
  std::string text = without_trailing_blanks(value);
  if (text.size() > static_cast<std::size_t>(width)) text.resize(static_cast<std::size_t>(width));
  text.resize(static_cast<std::size_t>(width), '_');
  return text;
}

void show_field(const FieldPlace& place, const std::string& value) {
  write_at(place.row, place.column, shown(value, place.width));
}

std::string read(const FieldPlace& place) {
  return without_trailing_blanks(charts::read_field(place.row, place.column, place.width));
}

const FieldPlace& place_of(int field) { return kPlaces[static_cast<std::size_t>(field)]; }

// Sends the cursor round the fields: `step` +1 or -1.
int next_field(int field, int step, int count) { return (field + step + count) % count; }

std::string capitals(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // code page 437 letters above 127 can be where char is signed.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void draw_person_window(const PersonForm& form) {
  text_colours();
  write_at(6, 1, top_row("Individual"));
  write_at(7, 1, inner_row("  Name: " + std::string(26, ' ') + "      Sex: "));
  write_at(8, 1, inner_row("  Birth Date: " + std::string(9, ' ') + "      Place: "));
  write_at(9, 1, inner_row("  Death Date: " + std::string(9, ' ') + "      Place: "));
  write_at(10, 1, bottom_row());
  show_window_message("");
  write_at(12, 1, top_row("Note Pad"));
  for (int line = 0; line < kNoteLines; ++line) write_at(13 + line, 1, inner_row(""));
  write_at(23, 1, bottom_row());
  // The values come after the frames, since drawing an inner row blanks everything between its
  // borders.
  show_field(place_of(kName), form.name);
  show_field(place_of(kSex), form.sex);
  show_field(place_of(kBirthDate), form.birth_date);
  show_field(place_of(kBirthPlace), form.birth_place);
  show_field(place_of(kDeathDate), form.death_date);
  show_field(place_of(kDeathPlace), form.death_place);
  for (int line = 0; line < kNoteLines; ++line)
    show_field(place_of(kFirstNote + line), form.notes[static_cast<std::size_t>(line)]);
}

// `field` is both the start and the result: it ends as the field where the user stopped, so
// passing it in again resumes there. Moves between fields are handled here; any other ending goes
// to the caller.
charts::FieldEnd edit_person_window(int& field, const std::function<void()>& on_first_key) {
  std::function<void()> first = on_first_key;
  for (;;) {
    const FieldPlace& place = place_of(field);
    const charts::FieldEnd end = charts::edit_field(place.row, place.column, place.width, charts::FieldKeys::window, first);
    // The callback goes to the first edit_field call only; moving to another field must not run it
    // again.
    first = {};
    // The fields form a ring: next_field adds the count before taking the remainder, so one step
    // back from field 0 gives the last field and not -1.
    if (end == charts::FieldEnd::next) field = next_field(field, +1, kPersonFields);
    else if (end == charts::FieldEnd::previous) field = next_field(field, -1, kPersonFields);
    else return end;
  }
}

PersonForm read_person_window() {
  PersonForm form;
  form.name = read(place_of(kName));
  // Sex and dates are raised to capitals, so a typed "m" passes the check for M; names, places and
  // notes stay as typed.
  form.sex = capitals(read(place_of(kSex)));
  form.birth_date = capitals(read(place_of(kBirthDate)));
  form.birth_place = read(place_of(kBirthPlace));
  form.death_date = capitals(read(place_of(kDeathDate)));
  form.death_place = read(place_of(kDeathPlace));
  for (int line = 0; line < kNoteLines; ++line) form.notes[static_cast<std::size_t>(line)] = read(place_of(kFirstNote + line));
  return form;
}

// Relies on trimmed values, as read_person_window and stored_person give them; a text of blanks
// only would count as filled.
bool is_blank(const PersonForm& form) {
  if (!form.name.empty() || !form.sex.empty() || !form.birth_date.empty() || !form.birth_place.empty() ||
      !form.death_date.empty() || !form.death_place.empty())
    return false;
  for (const std::string& line : form.notes)
    if (!line.empty()) return false;
  return true;
}

std::string form_problem(const PersonForm& form, int& field) {
  struct Check {
    int field;
    std::string problem;
  };
  // The checks stand in field order and the first problem found is the one reported: with the name
  // missing and the sex wrong, the cursor is sent to the name. When there is no problem, `field`
  // is left as it was.
  std::vector<Check> checks = {
      {kName, text_problem("name", form.name, 26, true)},
      {kSex, form.sex == "M" || form.sex == "F" ? "" : "the sex must be given: M or F"},
      {kBirthDate, date_problem(form.birth_date, "birth date")},
      {kBirthPlace, text_problem("birth place", form.birth_place, 20, false)},
      {kDeathDate, date_problem(form.death_date, "death date")},
      {kDeathPlace, text_problem("death place", form.death_place, 20, false)},
  };
  for (int line = 0; line < kNoteLines; ++line)
    checks.push_back({kFirstNote + line, text_problem("note line " + std::to_string(line + 1),
                                                      form.notes[static_cast<std::size_t>(line)], kNoteWidth, false)});
  for (const Check& check : checks) {
    if (check.problem.empty()) continue;
    field = check.field;
    return check.problem;
  }
  return "";
}

void show_window_message(const std::string& text) {
  console::set_colour(charts::settings.title_colour, charts::settings.background_colour);
  std::string row = text;
  // Filling the whole row wipes the message before it, and an empty text just clears the row.
  // Longer text is cut at 80.
  row.resize(80, ' ');
  // The cells are stored straight: the 80th column written by the cursor would move it on.
  console::put_text(kMessageRow, 1, row, charts::settings.title_colour, charts::settings.background_colour);
  // Puts the normal colours back for whatever the caller writes next, as draw_person_window does
  // with the note pad.
  text_colours();
}

PersonForm stored_person(int n) {
  using namespace charts;
  // A copy of its own, so that reading the principal record further down cannot change it.
  const std::string record = read_person_record(n);
  PersonForm form;
  form.name = without_trailing_blanks(field_text(record, person_field::name));
  const std::string sex = field_text(record, person_field::sex);
  form.sex = sex == "1" ? "M" : sex == "2" ? "F" : "";
  form.birth_date = typed_date(field_text(record, person_field::birth_date));
  form.death_date = typed_date(field_text(record, person_field::death_date));
  // The person record holds a number for the place; the text itself comes from read_place.
  form.birth_place = without_trailing_blanks(read_place(field_value(record, person_field::birth_place)));
  form.death_place = without_trailing_blanks(read_place(field_value(record, person_field::death_place)));
  // The note pad belongs to the principal record; a chain is read no further than 10 lines.
  const int principal = person_link(record, person_field::principal);
  // Notes of an additional marriage record are taken from its principal; without a principal
  // number the record's own are used.
  const std::string& holder = is_additional_marriage(record) && principal > 0 ? read_person_record(principal) : record;
  int next = field_value(holder, person_field::note_start);
  // A link of 0 ends the chain, and the line limit also ends one that leads back into itself.
  for (int line = 0; line < kNoteLines && next > 0; ++line) {
    const std::string& note = read_note_record(next);
    form.notes[static_cast<std::size_t>(line)] = without_trailing_blanks(field_text(note, note_field::text));
    next = field_value(note, note_field::next);
  }
  return form;
}

// `date` and `place` give the starting values and are overwritten only when both entries pass
// their checks; cancelling returns false and leaves them alone.
bool edit_marriage_window(const std::string& heading, std::string& date, std::string& place) {
  text_colours();
  write_at(15, 1, top_row(heading));
  write_at(16, 1, inner_row("  Marriage Date: " + std::string(9, ' ') + "      Place: "));
  write_at(17, 1, bottom_row());
  show_field(kMarriageDate, date);
  show_field(kMarriagePlace, place);
  int field = 0;
  for (;;) {
    const FieldPlace& at = field == 0 ? kMarriageDate : kMarriagePlace;
    const charts::FieldEnd end = charts::edit_field(at.row, at.column, at.width, charts::FieldKeys::window);
    if (end == charts::FieldEnd::cancelled) return false;
    if (end != charts::FieldEnd::accepted) {
      // With two fields, forward and backward both lead to the other one.
      field = 1 - field;
      continue;
    }
    const std::string entered_date = capitals(read(kMarriageDate));
    const std::string typed_place = read(kMarriagePlace);
    std::string problem = date_problem(entered_date, "marriage date");
    // Chooses where the cursor goes after a problem: the date field first, then the place field
    // once the date has passed.
    field = 0;
    if (problem.empty()) {
      problem = text_problem("marriage place", typed_place, 20, false);
      field = 1;
    }
    if (problem.empty()) {
      date = entered_date;
      place = typed_place;
      return true;
    }
    // The loop goes on without redrawing the fields, so the user corrects the text already there.
    say_problem(problem);
  }
}

void clear_marriage_window() {
  // Three full rows, 15 to 17, as one run of 240 blanks.
  console::put_text(15, 1, std::string(3 * 80, ' '), charts::settings.text_colour, charts::settings.background_colour);
}

void clear_working_area() {
  // 19 rows of 80 cells from row 6 blank everything down to row 24, both windows included.
  console::put_text(6, 1, std::string(19 * 80, ' '), charts::settings.text_colour, charts::settings.background_colour);
}

}  // namespace maintenance
