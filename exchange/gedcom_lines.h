// GEDCOM lines: "LEVEL [@XREF@] TAG [VALUE]", written at most 255 characters long with long
// values continued by CONC and line breaks by CONT, and read back one record at a time.
#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/text_encoding.h"

namespace exchange {

inline constexpr std::size_t kMaxGedcomLine = 255;

// Writes GEDCOM lines (UTF-8, LF line ends) into `out`.
class GedcomWriter {
 public:
  // One line; `value` has its `@` doubled unless it is a pointer (`pointer` true).
  void line(int level, std::string_view tag, std::string_view value = {}, std::string_view xref = {});
  void pointer(int level, std::string_view tag, std::string_view xref_value);
  // A text value that may be long or hold line breaks ('\n'): CONT for each further line,
  // CONC where a line would pass 255 characters.
  void text(int level, std::string_view tag, std::string_view value);
  const std::string& output() const { return out_; }

 private:
  void raw_line(int level, std::string_view xref, std::string_view tag, std::string_view escaped);
  void long_value(int level, std::string_view tag, std::string_view value);
  std::string out_;
};

// One line of a record: its number in the file (from 1), level, xref ("" when none, without
// the @), tag (as written), value (with "@@" read as "@"), and `end`, the index in the
// record's lines just past its last sub-line. The texts view the parsed text, or the
// reader's own copies of values it had to change: they live as long as both.
struct GedcomLine {
  int line = 0;
  int level = 0;
  std::string_view xref;
  std::string_view tag;
  std::string_view value;
  bool is_pointer = false;  // the value is a pointer "@X@" as written ("@@X@@" is text)
  std::size_t end = 0;
};

// A level-0 line with its sub-lines, in file order; line 0 is the record's own.
struct GedcomRecord {
  std::vector<GedcomLine> lines;

  // The indices of the direct sub-lines of line i, one after the other: first_child(i), then
  // next_sibling(j) until it reaches lines[i].end.
  std::size_t first_child(std::size_t i) const { return i + 1; }
  std::size_t next_sibling(std::size_t j) const { return lines[j].end; }
  // The first direct sub-line of line i with `tag`, or npos.
  std::size_t child(std::size_t i, std::string_view tag) const;
  // The value of line i with its CONT (a new line) and CONC (joined) sub-lines.
  std::string full_text(std::size_t i) const;
  // The xref a pointer value of line i names, without the @ signs ("" when it is no pointer).
  std::string_view pointer(std::size_t i) const { return lines[i].is_pointer ? lines[i].value.substr(1, lines[i].value.size() - 2) : ""; }
};

// Reads UTF-8 text (any line ends: CR LF, LF, CR), which must outlive the reader and what it
// reads, one record at a time. Faults are stepped over with a warning: a level that jumps by
// more than one is read as one deeper, a line without a level inside a text as its next
// line, control bytes as a line break (a vertical tab in a text, as PAF writes them) or left
// out; blank lines and leading white space are stepped over. Only a first line that is not
// level 0 stops it (error).
class GedcomLineReader {
 public:
  explicit GedcomLineReader(std::string_view utf8) : text_(utf8) {}
  // The next record into `record`; false at the end of the text or at an error.
  bool next(GedcomRecord& record);
  // Where the record next() gave last begins in the text.
  std::size_t record_offset() const { return record_offset_; }
  // The one record that begins at `offset` with line number `line` (as next() gave it before)
  // into `record`, read again; the values it owns last as long as the reader.
  bool record_at(std::size_t offset, int line, GedcomRecord& record);
  std::string_view text() const { return text_; }

  std::vector<GedcomProblem> warnings;
  int lines = 0;       // the lines read so far
  std::string error;   // a fault nothing can be read past, at error_line
  int error_line = 0;

 private:
  bool read_line(GedcomLine& out);
  void finish();
  std::string_view own(std::string text);

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_offset_ = 0;     // where the line read_line gave last begins
  std::size_t pending_offset_ = 0;
  std::size_t record_offset_ = 0;
  GedcomLine pending_;  // the level-0 line that begins the next record
  bool has_pending_ = false;
  bool started_ = false;
  bool finished_ = false;
  int previous_level_ = -1;
  std::string_view previous_tag_;
  int blank_lines_ = 0;
  int first_blank_ = 0;
  std::deque<std::string> owned_;  // values that differ from the text ("@@", control bytes)
  std::vector<std::size_t> open_;  // the lines whose end is not found yet
};

}  // namespace exchange
