// A real terminal for end-to-end tests: a private tmux server with one window running a
// program, keys sent in, the pane read back as rows of text. Every wait is bounded.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

// A fresh directory under the system's temporary directory, removed when destroyed.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Copies every file of `folder` (not its subfolders) in.
  void copy_files_from(const std::filesystem::path& folder) const;

 private:
  std::filesystem::path path_;
};

// The text a shell needs to read `text` as one word.
std::string shell_quote(const std::string& text);

// The shell line that runs `program` in the pane the way a user would from a shell, with a
// fixed environment: TERM=xterm-256color, a UTF-8 locale, KINROLL_TODAY=02-25-1986, no
// NO_COLOR, printer and drive settings, plus `extra_environment` ("NAME=value" each). The
// shell survives Ctrl-C, and when the program has ended the pane shows one line
// "STATUS=<exit status> TTY=<restored|changed>", telling whether the terminal's modes are
// again those from before the program started.
std::string program_line(const std::string& program, const std::vector<std::string>& extra_environment = {});

// The line program_line shows after a program ended with `status`, terminal restored.
std::string ended_line(int status);

class TmuxSession {
 public:
  // Starts `shell_line` (run by /bin/sh) in `directory` in a window of width x height, the
  // status line off, on a server of its own.
  TmuxSession(const std::string& shell_line, const std::filesystem::path& directory, int width = 80,
              int height = 25);
  // Kills the server and with it everything still running in the window.
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Sends tmux key names: "Right", "BTab", "Escape", "Enter", "C-c", "F1", or one character.
  void send_keys(const std::vector<std::string>& keys);
  // Sends text as typed, character by character (UTF-8).
  void send_text(const std::string& text);
  void resize(int width, int height);

  struct Cursor {
    int row = 0;  // from 1
    int column = 0;
    bool shown = false;
  };
  Cursor cursor() const;

  // The process the pane's shell is running (the program under test), 0 when there is none.
  int program_pid() const;
  // Processor time (user + system) `pid` has used, in seconds; -1 when it cannot be read.
  static double cpu_seconds(int pid);

  // How tmux shows one character: colours as terminal colour numbers (0-15 the basic and
  // bright ones, -1 the terminal's default), and the attributes.
  struct Style {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const Style&) const = default;
  };
  // The style of each character of row r (from 1), as far as the row holds characters.
  std::vector<Style> row_styles(int r) const;

  // The visible rows as UTF-8 text, trailing blanks cut; always `height` rows.
  std::vector<std::string> rows() const;
  // Row r (from 1) of rows().
  std::string row(int r) const;
  // The rows joined by line ends, for failure messages.
  std::string screen_dump() const;

  // Reads the pane until `holds` is true of its rows or about `timeout_seconds` have passed;
  // returns whether it held.
  bool wait_until(const std::function<bool(const std::vector<std::string>&)>& holds,
                  double timeout_seconds = 5.0) const;
  bool wait_for_row(int r, const std::string& text, double timeout_seconds = 5.0) const;
  bool wait_for_text(const std::string& text, double timeout_seconds = 5.0) const;
  // Waits for rows() to stop changing for `quiet_seconds` (the program waits for a key).
  void wait_until_settled(double quiet_seconds = 0.3, double timeout_seconds = 5.0) const;

 private:
  std::string tmux(const std::vector<std::string>& arguments) const;

  std::string socket_;  // the private server's socket file, removed with the session
  int height_;
};

// A screen of `height` rows: the given ones from row 1, the others blank.
std::vector<std::string> screen_of(const std::vector<std::string>& first_rows, int height = 25);
// Rows numbered one per line ("1|text"), so a failed comparison shows which row differs.
std::string joined(const std::vector<std::string>& rows);

}  // namespace e2e
