// SELECT and its window: one fitting person at a time in a box on rows 8-13, stepped through
// with Up and Down in a ring that the two end markers close, taken with the Space bar.
#include "charts/interaction/selection.h"

#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "charts/interaction/line_editor.h"
#include "charts/interaction/messages.h"
#include "charts/shell/settings.h"
#include "console/console.h"

namespace charts {
namespace {

constexpr int kWindowTop = 8;
constexpr int kWindowBottom = 13;
constexpr int kWindowLeft = 1;
constexpr int kWindowRight = 80;
constexpr int kMessageRow = 25;
constexpr int kNameWidth = 26;
constexpr int kNameColumn = 11;

// Code page 437 single-line box characters and the arrows of the legend.
constexpr char kTopLeft = static_cast<char>(218);
constexpr char kTopRight = static_cast<char>(191);
constexpr char kBottomLeft = static_cast<char>(192);
constexpr char kBottomRight = static_cast<char>(217);
constexpr char kHorizontal = static_cast<char>(196);
constexpr char kVertical = static_cast<char>(179);
constexpr char kUpArrow = 24;
constexpr char kDownArrow = 25;

constexpr const char* kBottomMarker = "------BOTTOM OF DATA------";
constexpr const char* kTopMarker = "-------TOP OF DATA--------";

void write_at(int row, int column, const std::string& text) {
  console::move_cursor(row, column);
  console::write(text);
}

std::string cut_or_fill(const std::string& text, std::size_t width) {
  std::string shown = text;
  shown.resize(width, ' ');
  return shown;
}

std::string trailing_blanks_removed(const std::string& text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string three_digits(int n) {
  const std::string digits = std::to_string(n);
  return std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

// Column 80 stays untouched: writing it would move the cursor off row 25.
void blank_message_row() {
  console::move_cursor(kMessageRow, 1);
  console::set_colour(settings.text_colour, settings.background_colour);
  console::write(std::string(79, ' '));
}

bool ends_window(WindowKey key) { return key == WindowKey::select || key == WindowKey::quit; }
int direction_of(WindowKey key) { return key == WindowKey::up ? -1 : +1; }

// The person a typed number names, 0 when the text names no person by number.
int typed_person_number(const std::string& text) {
  const int n = console::whole(console::number_of(text));
  return n >= 1 && n <= person_count ? n : 0;
}

// A typed person number fits that person alone. Positions outside the table hold an empty
// name, which never fits.
bool fits(int position, const std::string& text, int typed, const PersonFilter& offered) {
  if (position < 1 || position > person_count) return false;
  if (offered && !offered(position)) return false;
  if (typed != 0) return position == typed;
  return person(position).name.find(text) != std::string::npos;
}

void show_legend() {
  console::move_cursor(kMessageRow, 10);
  console::set_colour(settings.title_colour, settings.background_colour);
  console::write(std::string("[") + kUpArrow + "] - Up    ");
  console::write(std::string("[") + kDownArrow + "] - Down    ");
  console::write("[Space Bar] - Select    ");
  console::write("[Esc] - Quit");
}

void show_fixed_texts() {
  write_at(9, 3, "  Name:");
  write_at(9, 42, "Sex:          b.          d.         ");
  write_at(10, 3, "Spouse:");
  write_at(11, 3, "Father:");
  write_at(12, 3, "Mother:");
}

void show_person(int n) {
  const std::string record = read_person_record(n);
  const PersonEntry& entry = person(n);
  write_at(9, kNameColumn, field_text(record, person_field::name));
  write_at(10, kNameColumn, cut_or_fill(person(entry.spouse).name, kNameWidth));
  write_at(11, kNameColumn, cut_or_fill(person(entry.father).name, kNameWidth));
  write_at(12, kNameColumn, cut_or_fill(person(entry.mother).name, kNameWidth));
  // A sex not recorded (blank, or any code but "1" and "2") shows as a blank, never as the
  // letter of the person shown before.
  const std::string sex = field_text(record, person_field::sex);
  write_at(9, 47, sex == "1" ? "M" : sex == "2" ? "F" : " ");
  write_at(kWindowTop, 76, three_digits(n));
  write_at(9, 58, field_text(record, person_field::birth_date));
  write_at(9, 70, field_text(record, person_field::death_date));
}

// The look-up and the window for a text already asked for: 0 when nobody fits (said on
// row 25) or the window gives nobody; after a choice name_text is the person's name.
int choose_found(std::string& name_text, const PersonFilter& offered) {
  const FoundPerson found = find_person(name_text, offered);
  if (found.person == 0) {
    show_message(found.error_text, "", "");
    return 0;
  }
  const int chosen = browse_persons(name_text, offered);
  if (chosen != 0) name_text = person(chosen).name;
  return chosen;
}

}  // namespace

void select_person() {
  if (person_count == 0) load_person_table();
  if (person_count == 0) {
    report_empty_data_base();
    return;
  }
  if (settings.scan_mode) clear_window_area();
  const auto answer = edit_line("Specify Name of Individual", settings.name_text, kNameWidth);
  if (!answer) return;
  settings.name_text = trailing_blanks_removed(*answer);
  // The names scan looks the text up itself.
  if (settings.scan_mode) return;
  settings.selected_person = choose_found(settings.name_text, {});
}

std::optional<int> choose_person(const std::string& prompt, std::string& name_text, const PersonFilter& offered) {
  const auto answer = edit_line(prompt, name_text, kNameWidth);
  if (!answer) return std::nullopt;
  name_text = trailing_blanks_removed(*answer);
  return choose_found(name_text, offered);
}

FoundPerson find_person(const std::string& text, const PersonFilter& offered) {
  // console::whole holds huge values at the ends of the int range, so they go by their sign.
  const int value = console::whole(console::number_of(text));
  if (value > 0) {
    if (value <= person_count && (!offered || offered(value))) return {value, ""};
  } else if (text.empty()) {
    return {0, ""};
  } else {
    for (int n = 1; n <= person_count; ++n)
      if (person(n).name.find(text) != std::string::npos && (!offered || offered(n))) return {n, ""};
  }
  return {0, "Not in Data Base ... " + text + " ... "};
}

int browse_persons(const std::string& text, const PersonFilter& offered) {
  show_legend();
  draw_box(kWindowTop, kWindowLeft, kWindowBottom, kWindowRight);
  show_fixed_texts();
  const int typed = typed_person_number(text);
  int position = 1;
  int direction = +1;
  for (;;) {
    if (fits(position, text, typed, offered)) {
      show_person(position);
      const WindowKey key = read_window_key();
      if (key == WindowKey::select) return position;
      if (key == WindowKey::quit) return 0;
      direction = direction_of(key);
    }
    position += direction;
    // The ring runs 1 .. person_count, bottom marker, top marker, 1 ...; a marker is left in
    // the direction of the key pressed on it.
    if (position == 0) {
      const WindowKey key = show_end_marker(kTopMarker);
      if (ends_window(key)) return 0;
      direction = direction_of(key);
      if (direction < 0) position = person_count + 1;
    }
    if (position > person_count) {
      const WindowKey key = show_end_marker(kBottomMarker);
      if (ends_window(key)) return 0;
      direction = direction_of(key);
      if (direction > 0) position = -1;
    }
  }
}

void show_in_window(int n) {
  draw_box(kWindowTop, kWindowLeft, kWindowBottom, kWindowRight);
  show_fixed_texts();
  show_person(n);
  console::set_colour(settings.text_colour, settings.background_colour);
}

void draw_box(int top, int left, int bottom, int right) {
  console::set_colour(settings.highlight_colour, settings.highlight_background);
  const std::size_t inside = right - left > 1 ? static_cast<std::size_t>(right - left - 1) : 0;
  write_at(top, left, kTopLeft + std::string(inside, kHorizontal) + kTopRight);
  for (int row = top + 1; row < bottom; ++row) write_at(row, left, kVertical + std::string(inside, ' ') + kVertical);
  write_at(bottom, left, kBottomLeft + std::string(inside, kHorizontal) + kBottomRight);
}

WindowKey show_end_marker(const std::string& text) {
  // The box's bottom border ends the blanking; row 25 is never part of the window.
  for (int row = kWindowTop + 1; row < kMessageRow && console::char_at(row, 1) != kBottomLeft; ++row) {
    write_at(row, 11, std::string(26, ' '));
    write_at(row, 47, " ");
    write_at(row, 58, std::string(9, ' '));
    write_at(row, 70, std::string(9, ' '));
  }
  write_at(kWindowTop, 76, std::string(3, kHorizontal));
  write_at(9, kNameColumn, text);
  return read_window_key();
}

WindowKey read_window_key() {
  for (;;) {
    const console::Key key = console::wait_key();
    const int scan = console::scan_of(key);
    if (scan == console::kScanDown) return WindowKey::down;
    if (scan == console::kScanUp) return WindowKey::up;
    if (key == console::char_key(console::kSpace)) {
      blank_message_row();
      return WindowKey::select;
    }
    if (key == console::char_key(console::kEsc)) {
      clear_window_area();
      blank_message_row();
      return WindowKey::quit;
    }
  }
}

void clear_window_area() {
  constexpr int kCells = (kWindowBottom - kWindowTop + 1) * 80;
  console::put_text(kWindowTop, 1, std::string(kCells, ' '), settings.text_colour, settings.background_colour);
  console::move_cursor(kWindowTop, 1);
}

}  // namespace charts
