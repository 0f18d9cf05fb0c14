// Standard output for the subcommands: code page 437 lines turned into the chosen encoding,
// written in whole lines only, and a reader that went away (`kinroll chart ... | head`)
// ending the subcommand quietly.
#pragma once
#include <CLI/CLI.hpp>
#include <string>
#include <string_view>

namespace cli {

enum class Encoding { utf8, cp437 };

// --encoding utf-8|cp437 (default utf-8: each code page 437 character as its Unicode glyph).
void add_encoding_option(CLI::App& command, Encoding& encoding);

// Text from the command line as the data base holds it: UTF-8 turned into code page 437
// under utf-8 (a character code page 437 lacks is a usage error naming `argument`), the
// bytes as they are under cp437.
std::string data_base_text(const std::string& text, Encoding encoding, const std::string& argument);

// Every byte of `bytes` through write(2) to `fd`, `name` naming it in a failure: a closed
// pipe on standard output is cli::Failure with status 0 and no message (the reader went
// away), any other failure cli::Failure{1, "NAME: reason"}.
void write_all(int fd, std::string_view bytes, const std::string& name);

// Lines to standard output. Every write(2) ends at a line end, so a reader sees complete
// lines only. A closed pipe ends the subcommand quietly (cli::Failure with status 0 and no
// message); any other failure is cli::Failure{1, "standard output: reason"}.
class LineOutput {
 public:
  explicit LineOutput(Encoding encoding) : encoding_(encoding) {}
  LineOutput(const LineOutput&) = delete;
  LineOutput& operator=(const LineOutput&) = delete;
  ~LineOutput();

  // One line of code page 437 bytes, without its line end.
  void line(const std::string& cp437);
  // One line already in its final encoding (UTF-8 text such as JSON).
  void raw_line(const std::string& bytes);
  void flush();

 private:
  Encoding encoding_;
  std::string pending_;
};

}  // namespace cli
