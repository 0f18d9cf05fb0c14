// Row-25 messages of the maintenance programs, on the charts' show_message.
#include "maintenance/row_messages.h"

#include <cctype>
#include <string_view>

#include "charts/interaction/messages.h"
#include "charts/shell/settings.h"
#include "console/console.h"

namespace maintenance {
namespace {

constexpr int kOverflowRow = 24;
// Row 25 holds the message and "Press [Esc] to continue" before column 80.
constexpr std::size_t kRow25Room = 79 - std::string_view("Press [Esc] to continue").size();
constexpr std::size_t kRow24Room = 79;

std::string with_capital(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

void blank_overflow_row() {
  console::put_text(kOverflowRow, 1, std::string(80, ' '), charts::settings.text_colour,
                    charts::settings.background_colour);
}

// Says `head` + `highlighted` + `tail`: the head's beginning on row 24 when the whole is too
// long for row 25.
void say(std::string head, const std::string& highlighted, const std::string& tail) {
  const std::size_t fixed = highlighted.size() + tail.size();
  std::string above;
  if (head.size() + fixed > kRow25Room) {
    const std::size_t room = kRow25Room > fixed ? kRow25Room - fixed : 0;
    // The words that go on row 25 are the last ones that fit; the rest stands above.
    std::size_t cut = head.size() - room;
    const std::size_t blank = head.find(' ', cut);
    if (blank != std::string::npos && blank - cut < room) cut = blank + 1;
    above = head.substr(0, cut);
    head = head.substr(cut);
    if (above.size() > kRow24Room) above = above.substr(0, kRow24Room - 4) + " ...";
    if (head.size() > room) head = head.substr(0, room);
    console::put_text(kOverflowRow, 1, above, charts::settings.title_colour, charts::settings.background_colour);
  }
  charts::show_message(head, highlighted, tail);
  if (!above.empty()) blank_overflow_row();
}

}  // namespace

void say_problem(const std::string& text) { say(with_capital(text) + " ... ", "", ""); }

void say_refusal(const std::string& reason) { say(with_capital(reason) + " ... ", "NOT STORED", " "); }

}  // namespace maintenance
