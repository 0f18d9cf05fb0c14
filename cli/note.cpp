// `kinroll note PERSON --file FILE|-` and `--clear`: a person's note pad, up to 10 lines.
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "cli/command.h"
#include "cli/data_base.h"
#include "cli/edit_session.h"

namespace cli {
namespace {

struct NoteOptions {
  std::string person, file, data = ".";
  bool clear = false;
};

// The lines of the note pad: a line end may be CR LF; blank lines at the end are dropped.
std::vector<std::string> note_lines(const std::string& file) {
  std::ostringstream bytes;
  if (file == "-") {
    bytes << std::cin.rdbuf();
  } else {
    std::error_code ec;
    // On Linux a folder can be opened for reading and fails only when read, so without this test
    // it would pass for an empty file.
    if (std::filesystem::is_directory(file, ec)) throw Failure{1, file + ": is a folder"};
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Failure{1, file + ": cannot be opened"};
    bytes << in.rdbuf();
  }
  std::vector<std::string> lines;
  std::istringstream in(bytes.str());
  // getline gives no extra line for a line end that closes the text: "A\r\nB\r\n" makes two lines,
  // A and B.
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(EditSession::text(line, file == "-" ? "standard input" : file));
  }
  while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string::npos) lines.pop_back();
  // Blank lines before or between others stay: A, blank, B, blank comes back as three lines. A
  // file of blank lines only comes back empty, which note refuses.
  return lines;
}

int note(const NoteOptions& o) {
  // The two sides are equal when both --clear and --file are given or neither is, so exactly one
  // of them passes.
  if (o.clear == !o.file.empty()) throw Failure{2, "note: give --file FILE (- for standard input) or --clear"};
  const std::vector<std::string> lines = o.clear ? std::vector<std::string>{} : note_lines(o.file);
  // An empty file or a pipe that brought nothing must not wipe a note pad, since an empty list is
  // just what --clear hands to set_note_pad.
  if (!o.clear && lines.empty()) throw Failure{2, "note: " + o.file + " holds no line; --clear empties a note pad"};
  // Opened only after the input is read to its end, so that a slow pipe or someone typing does not
  // hold the data base's lock meanwhile.
  EditSession session(o.data, "note");
  const int n = session.person(o.person, "PERSON");
  session.commit(editing::set_note_pad(session.data(), n, lines));
  return 0;
}

Runner add_note_command(CLI::App* command) {
  auto o = std::make_shared<NoteOptions>();
  command->add_option("PERSON", o->person, "A person number, or part of the name that fits one person")->required();
  command->add_option("--file", o->file, "The note pad's lines (at most 10 of 72 characters); - reads standard input")
      ->option_text("FILE|-");
  command->add_flag("--clear", o->clear, "Clear the note pad");
  add_data_option(*command, o->data);
  command->footer(
      "Examples:\n"
      "  printf 'Miller at Tillberga\\nChurch warden 1901-1920\\n' | kinroll note 52 --file -\n"
      "  kinroll note Axel --clear");
  return [o] { return note(*o); };
}

const bool registered = register_command(
    {170, "note", "Write a person's note pad from a file, or clear it", add_note_command});

}  // namespace
}  // namespace cli
