/*
 * Drives the charts program through a tmux session by sending keys and waiting for rows, and turns
 * files into rows to compare with the screen. The folder dir_ is filled first, then
 * start_at_main_menu creates the session_ that the later steps use. The menu walks are chains of
 * press calls, each relying on the menu the one before ended on. A failed ASSERT leaves only the
 * helper it stands in, so a caller that must stop wraps the call in ASSERT_NO_FATAL_FAILURE.
 */
#include "tests/e2e/charts_screens.h"

#include <signal.h>

#include <fstream>
#include <iterator>

#include "console/cp437.h"
#include "tests/support/joined_descent.h"

namespace e2e {

namespace fs = std::filesystem;

// Binary mode keeps the CR LF pairs that crlf_lines splits on. A file that cannot be opened gives
// an empty string.
std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "a\r\nb" gives "a" and "b<no line end>"; "a\r\n" gives just "a", and an empty text no lines.
Rows crlf_lines(const std::string& text) {
  Rows lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find("\r\n", from);
    if (end == std::string::npos) {
      lines.push_back(text.substr(from) + kNoLineEnd);
      break;
    }
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

std::string as_on_screen(std::string cp437_line) {
  // The cut comes before the conversion because a CP437 character is one byte, while in UTF-8 it
  // may take several.
  if (cp437_line.size() > 80) cp437_line.resize(80);
  while (!cp437_line.empty() && cp437_line.back() == ' ') cp437_line.pop_back();
  return console::cp437::to_utf8(cp437_line);
}

void ChartsTerminal::copy_sample() {
  ASSERT_TRUE(fs::exists(kSample / "KINROL.OPT")) << "the sample family is missing in " << kSample;
  dir_.copy_files_from(kSample);
}

void ChartsTerminal::make_joined_descent() {
  fs::copy_file(kSample / "KINROL.OPT", dir_.path() / "KINROL.OPT");
  kinroll_test::write_joined_descent(dir_.path().string());
}

void ChartsTerminal::start_at_main_menu(const std::string& shell_line) {
  session_ = std::make_unique<TmuxSession>(shell_line, dir_.path());
  ASSERT_TRUE(session_->wait_for_row(3, kMainMenu)) << session_->screen_dump();
  session_->wait_until_settled();
}

void ChartsTerminal::press(const std::string& key, int r, const std::string& text) {
  // Choose a text the row does not show yet, or the wait can succeed before the key has been acted
  // on.
  session_->send_keys({key});
  ASSERT_TRUE(session_->wait_for_row(r, text)) << "after " << key << ":\n" << session_->screen_dump();
}

void ChartsTerminal::open_diskette_file() {
  press("d", 3, kDisketteMenu);
  press("o", 4, "Start Writing to Diskette-File");
  press("Escape", 3, kOptionsMenu);
}

void ChartsTerminal::printer_yes() {
  press("p", 3, "NO  YES");
  press("y", 3, kOptionsMenu);
}

void ChartsTerminal::waiting_no() {
  press("w", 3, "YES  NO");
  press("n", 3, kOptionsMenu);
}

void ChartsTerminal::chart_ingrid(const std::string& row25) {
  press("p", 3, kPedigreeMenu);
  press("s", 3, kNamePrompt);
  session_->send_text("Ingrid");
  ASSERT_TRUE(session_->wait_for_row(4, "Ingrid")) << session_->screen_dump();
  press("Enter", 9, kIngridInWindow);
  press("Space", 4, "Select Individual to Chart");
  press("r", 25, row25);
}

void ChartsTerminal::run_descendants_of_root_lund_for_99_generations() {
  press("o", 3, kOptionsMenu);
  waiting_no();
  open_diskette_file();
  press("Escape", 3, kMainMenu);
  press("d", 3, kDescendantsMenu);
  press("s", 3, kNamePrompt);
  session_->send_text("Root");
  ASSERT_TRUE(session_->wait_for_row(4, "Root")) << session_->screen_dump();
  // Sent without press, since the wait that follows looks for the name in any row.
  session_->send_keys({"Enter"});
  ASSERT_TRUE(session_->wait_for_text("Name: Root Lund")) << session_->screen_dump();
  press("Space", 4, "Select Individual to Chart");
  press("g", 3, "Specify Number of Generations");
  session_->send_text("99");
  ASSERT_TRUE(session_->wait_for_row(4, "99")) << session_->screen_dump();
  press("Enter", 4, "Set Number of Generations");
  session_->send_keys({"r"});
}

void ChartsTerminal::expect_screen(const Rows& expected) {
  // A timeout here fails nothing by itself; the comparison below decides.
  session_->wait_until([&](const Rows& rows) { return rows == expected; });
  EXPECT_EQ(joined(session_->rows()), joined(expected));
}

std::string ChartsTerminal::charts_alone() {
  const fs::path copy = alone_.path() / "charts";
  if (!fs::exists(copy)) fs::copy_file(kCharts, copy);
  return copy.string();
}

void ChartsTerminal::signal_program(int signal) {
  const int pid = session_->program_pid();
  // A pid of 0 or -1 would make kill signal a whole group of processes, the test's own included.
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, signal), 0);
}

}  // namespace e2e
