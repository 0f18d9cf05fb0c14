// The dot commands of the demonstration script and the one drawing step they share, the put.
#include "demo/player.h"

#include <algorithm>
#include <string_view>

#include "console/console.h"

namespace demo {

PlayerState player;

namespace {

constexpr int kPlainForeground = 7;
constexpr int kPlainBackground = 0;
// The title banner's keyword stands out in the reverse of the plain colours.
constexpr int kHighlightForeground = 0;
constexpr int kHighlightBackground = 7;

// Timed pauses are measured with the speaker, at a pitch nobody hears.
constexpr int kSilentFrequency = 22000;
constexpr double kTicksPerSecond = 18.2;

constexpr int kLineWidth = 80;
// Column 80 of the banner's menu and description rows is left as it was.
constexpr int kBannerWidth = 79;
constexpr int kLastBlockRow = 24;
// The charts program's title row: product title from column 2, maker's name from column 63.
constexpr int kTitleColumn = 2;
constexpr int kMakerColumn = 63;
constexpr int kSideBannerWidth = 18;

const std::string kProductTitle = "Kinroll";
const std::string kMakerName = "Tarrowby";

// Code page 437 double-line frame characters.
constexpr char kTopLeft = static_cast<char>(201);
constexpr char kHorizontal = static_cast<char>(205);
constexpr char kTopRight = static_cast<char>(187);
constexpr char kVertical = static_cast<char>(186);
constexpr char kBottomLeft = static_cast<char>(200);
constexpr char kBottomRight = static_cast<char>(188);

// The next script line; an empty line stands for 80 blanks, so that it wipes what it is
// put over.
std::string read_script_line() {
  const std::vector<std::string>& script = *player.script;
  if (player.next_line >= script.size())
    throw console::ProgramEnd{1, "demo: the demonstration script ends without .END", ""};
  const std::string& line = script[player.next_line++];
  return line.empty() ? std::string(kLineWidth, ' ') : line;
}

// The player's only drawing step; every put leaves the colours plain again.
void put(const std::string& text) {
  console::put_text(player.current_row, player.current_column, text, player.foreground, player.background);
  ++player.current_row;
  player.foreground = kPlainForeground;
  player.background = kPlainBackground;
}

void put_at(int row, int column, const std::string& text) {
  player.current_row = row;
  player.current_column = column;
  put(text);
}

std::string fitted(std::string text, int width) {
  text.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
  return text;
}

// The two characters from 1-based `column` read as a decimal number; what is no number
// reads as 0.
double argument_value(const std::string& line, int column) {
  const std::size_t from = static_cast<std::size_t>(column - 1);
  if (from >= line.size()) return 0.0;
  return console::number_of(line.substr(from, 2));
}

int argument(const std::string& line, int column) { return console::whole(argument_value(line, column)); }

bool begins_with(const std::string& line, std::string_view word) { return line.compare(0, word.size(), word) == 0; }

void pause(const std::string& line) {
  if (line == ".PA3") {
    console::wait_key();
    return;
  }
  // The second tone starts only when the first has ended, so the player goes on after
  // exactly the first tone's length; keys typed meanwhile stay in the keyboard buffer.
  const double seconds = argument_value(line, 4);
  console::beep(kSilentFrequency, seconds * kTicksPerSecond);
  console::beep(kSilentFrequency, 1);
}

void title_banner() {
  std::string title(kLineWidth, ' ');
  title.replace(kTitleColumn - 1, kProductTitle.size(), kProductTitle);
  title.replace(kMakerColumn - 1, kMakerName.size(), kMakerName);
  put_at(1, 1, title);
  put_at(2, 1, " " + std::string(71, '-') + "Ver DEMO");

  std::string menu = fitted(read_script_line(), kBannerWidth);
  const std::size_t open = menu.find('[');
  const std::size_t close = open == std::string::npos ? std::string::npos : menu.find(']', open + 1);
  std::string keyword;
  if (close != std::string::npos) {
    keyword = menu.substr(open + 1, close - open - 1);
    menu[open] = ' ';
    menu[close] = ' ';
  }
  put_at(3, 1, menu);
  if (!keyword.empty()) {
    player.current_row = 3;
    player.current_column = static_cast<int>(open) + 2;
    player.foreground = kHighlightForeground;
    player.background = kHighlightBackground;
    put(keyword);
  }

  put_at(4, 1, fitted(read_script_line(), kBannerWidth));
  put_at(5, 1, " " + std::string(79, '='));
}

void box(const std::string& line) {
  const int top = argument(line, 6);
  const int left = argument(line, 9);
  const int bottom = argument(line, 12);
  const int right = argument(line, 15);
  const int width = std::max(right - left - 1, 0);
  put_at(top, left, kTopLeft + std::string(static_cast<std::size_t>(width), kHorizontal) + kTopRight);
  for (int row = top + 1; row <= bottom - 1; ++row)
    put_at(row, left, kVertical + fitted(read_script_line(), width) + kVertical);
  put_at(bottom, left, kBottomLeft + std::string(static_cast<std::size_t>(width), kHorizontal) + kBottomRight);
}

void clear_rectangle(const std::string& line) {
  const int top = argument(line, 6);
  const int left = argument(line, 9);
  const int bottom = argument(line, 12);
  const int right = argument(line, 15);
  const std::string blanks(static_cast<std::size_t>(std::max(right - left + 1, 0)), ' ');
  for (int row = top; row <= bottom; ++row) put_at(row, left, blanks);
}

void text_block(const std::string& line) {
  player.current_row = argument(line, 6);
  player.current_column = argument(line, 9);
  for (;;) {
    const std::string text = read_script_line();
    if (text == ".ORGEND") return;
    put(text);
    // A block never reaches row 25; one that gets there leaves its remaining lines to the
    // top level, where text is skipped.
    if (player.current_row > kLastBlockRow) return;
  }
}

void side_banner() {
  for (int row = 1; row <= 24; ++row) {
    const std::string text = row == 3 ? kMakerName : " " + kProductTitle;
    put_at(row, kMakerColumn, fitted(text, kSideBannerWidth));
  }
}

void start() {
  console::set_width(kLineWidth);
  console::clear_screen();
  console::move_cursor(1, 1);
  console::show_cursor(false);
  player.current_row = 1;
  player.current_column = 1;
  player.foreground = kPlainForeground;
  player.background = kPlainBackground;
}

}  // namespace

void reset_demo_state() {
  console::reset_console();
  player = PlayerState{};
}

void play_script(const std::vector<std::string>& script) {
  player.script = &script;
  player.next_line = 0;
  start();
  for (;;) {
    const std::string line = read_script_line();
    if (begins_with(line, ".PA")) {
      pause(line);
    } else if (begins_with(line, ".KIN")) {
      title_banner();
    } else if (begins_with(line, ".BOX")) {
      box(line);
    } else if (begins_with(line, ".CLS")) {
      clear_rectangle(line);
    } else if (begins_with(line, ".ORG")) {
      // The end of a block that has already ended at row 24 is no block of its own.
      if (line != ".ORGEND") text_block(line);
    } else if (begins_with(line, ".TBY")) {
      side_banner();
    } else if (begins_with(line, ".END")) {
      console::clear_screen();
      console::exit_program();
    }
  }
}

}  // namespace demo
