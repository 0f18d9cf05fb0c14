// GEDCOM lines: "LEVEL [@XREF@] TAG [VALUE]", written at most 255 characters long with long
// values continued by CONC and line breaks by CONT, and read back into a tree of lines.
#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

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

// One line read from a file: its number (from 1), level, xref ("" when none, without the @),
// tag (upper case as written), value (with "@@" read as "@"), and its sub-lines. The texts are
// views of the parsed text (or of the ParsedGedcom's own copies): they live as long as both.
struct GedcomNode {
  int line = 0;
  int level = 0;
  std::string_view xref;
  std::string_view tag;
  std::string_view value;
  std::vector<GedcomNode> children;

  // The first child with `tag`, or nullptr.
  const GedcomNode* child(std::string_view child_tag) const;
  // The value with its CONT (a new line) and CONC (joined) sub-lines.
  std::string full_text() const;
  // The xref a pointer value names, without the @ signs ("" when the value is not a pointer).
  std::string_view pointer() const;
};

struct GedcomProblem {
  int line = 0;
  std::string text;
};

struct ParsedGedcom {
  std::vector<GedcomNode> records;       // the level-0 lines with their sub-lines
  std::deque<std::string> unescaped;     // the values that held "@@", as the nodes read them
  std::vector<GedcomProblem> warnings;   // faults stepped over (lines over 255 characters ...)
  int lines = 0;                         // the lines of the text
  std::string error;                     // a fault nothing can be read past, with error_line
  int error_line = 0;
};

// Parses UTF-8 text (any line ends: CR LF, LF, CR), which must outlive the result. A line without a level number or a level
// that jumps by more than one is an error; blank lines and leading white space are stepped over.
ParsedGedcom parse_gedcom_lines(std::string_view utf8);

}  // namespace exchange
