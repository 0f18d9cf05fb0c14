// Writing and reading GEDCOM lines, the CONC/CONT continuation and "@@" escapes.
#include "exchange/gedcom_lines.h"

#include <algorithm>

namespace exchange {
namespace {

// Doubles every @, so "a@b" becomes "a@@b" and is not taken for a pointer when read back. Text
// values pass through here; pointer() must not, as its two @ signs are the syntax itself.
std::string escaped(std::string_view value) {
  std::string out;
  for (const char c : value) {
    out += c;
    if (c == '@') out += '@';
  }
  return out;
}

// Length of the UTF-8 character that starts with byte c.
std::size_t utf8_length(unsigned char c) {
  // Tested from the longest form down, because each lead byte range lies above the next. A stray
  // continuation byte (0x80 to 0xBF) counts as 1, so a scan over broken UTF-8 still moves on.
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

}  // namespace

// Writes the value exactly as given: escaping and keeping to the length limit are the caller's
// work. An empty value leaves no space behind the tag.
void GedcomWriter::raw_line(int level, std::string_view xref, std::string_view tag, std::string_view value) {
  out_ += std::to_string(level);
  if (!xref.empty()) {
    out_ += " @";
    out_ += xref;
    out_ += '@';
  }
  out_ += ' ';
  out_ += tag;
  if (!value.empty()) {
    out_ += ' ';
    out_ += value;
  }
  out_ += '\n';
}

void GedcomWriter::line(int level, std::string_view tag, std::string_view value, std::string_view xref) {
  if (!xref.empty()) {
    raw_line(level, xref, tag, escaped(value));
    return;
  }
  long_value(level, tag, value);
}

void GedcomWriter::pointer(int level, std::string_view tag, std::string_view xref_value) {
  raw_line(level, {}, tag, "@" + std::string(xref_value) + "@");
}

void GedcomWriter::text(int level, std::string_view tag, std::string_view value) {
  std::size_t start = 0;
  bool first = true;
  // Runs at least once, so an empty value still writes its tag line. A value "a\n" gives the tag
  // line with "a" and then an empty CONT, which keeps the final line break.
  while (true) {
    const std::size_t end = value.find('\n', start);
    const std::string_view part = value.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    long_value(first ? level : level + 1, first ? tag : "CONT", part);
    first = false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

// Cuts the value into pieces that keep each line within 255 characters: never inside a
// UTF-8 character or an "@@", and never next to a space, which readers may drop at a CONC.
void GedcomWriter::long_value(int level, std::string_view tag, std::string_view value) {
  // Escaped before measuring, since each doubled @ takes two bytes of the line.
  std::string rest = escaped(value);
  std::string_view line_tag = tag;
  int line_level = level;
  while (true) {
    // Level, space, tag, space. For level 1 and NOTE that is 1 + 1 + 4 + 1 = 7 bytes, leaving 248
    // of the 255 for the value.
    const std::size_t head = std::to_string(line_level).size() + 1 + line_tag.size() + 1;
    const std::size_t room = kMaxGedcomLine - head;
    if (rest.size() <= room) {
      raw_line(line_level, {}, line_tag, rest);
      return;
    }
    std::size_t cut = 0;
    std::size_t best = 0;
    while (cut < rest.size()) {
      // Every @ in rest is half of a pair, so a step of 2 passes the whole pair. Each cut falls
      // behind a pair, so the next piece starts on a pair boundary too.
      const std::size_t step = rest[cut] == '@' ? 2 : utf8_length(static_cast<unsigned char>(rest[cut]));
      if (cut + step > room) break;
      cut += step;
      // Remembers the last place with no space on either side; the scan goes on to the end of the
      // room to make the piece as long as it can be.
      if (cut < rest.size() && rest[cut] != ' ' && rest[cut - 1] != ' ') best = cut;
    }
    if (best == 0) best = cut;  // a value of spaces only: cut where the line is full
    raw_line(line_level, {}, line_tag, rest.substr(0, best));
    rest.erase(0, best);
    line_tag = "CONC";
    line_level = level + 1;
  }
}

std::size_t GedcomRecord::child(std::size_t i, std::string_view tag) const {
  for (std::size_t j = first_child(i); j < lines[i].end; j = next_sibling(j))
    if (lines[j].tag == tag) return j;
  return std::string_view::npos;
}

// Joins the value with its direct CONT and CONC children in file order; other children are
// ignored. "Lon" with CONC "don" and CONT "1901" gives "London", a line break, "1901". CONC adds
// no space.
std::string GedcomRecord::full_text(std::size_t i) const {
  std::string text(lines[i].value);
  for (std::size_t j = first_child(i); j < lines[i].end; j = next_sibling(j)) {
    if (lines[j].tag == "CONT") (text += '\n') += lines[j].value;
    if (lines[j].tag == "CONC") text += lines[j].value;
  }
  return text;
}

namespace {

bool is_text_tag(std::string_view tag) {
  return tag == "NOTE" || tag == "SNOTE" || tag == "CONT" || tag == "CONC" || tag == "TEXT";
}

// Tab is kept, and bytes from 0x80 up do not count as control, so UTF-8 characters pass unharmed.
bool is_control(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

// A value written as a pointer: "@X@" with no other @ in it.
bool written_as_pointer(std::string_view value) {
  // "@I1@" passes. "@a@b@" fails, because the first @ after the opening one is not the last
  // character.
  return value.size() >= 3 && value.front() == '@' && value.back() == '@' && value[1] != '@' &&
         value.find('@', 1) == value.size() - 1;
}

}  // namespace

// The view returned points into the string kept in owned_, so a value that no longer matches the
// bytes of text_ has storage beyond the call that made it.
std::string_view GedcomLineReader::own(std::string text) { return owned_.emplace_back(std::move(text)); }

// Fills `out` with the next usable line and steps over the others. False means either the end of
// the text or a fatal problem; only `error` tells them apart.
bool GedcomLineReader::read_line(GedcomLine& out) {
  while (pos_ < text_.size()) {
    line_offset_ = pos_;
    std::size_t end = pos_;
    const char* data = text_.data();
    const std::size_t size = text_.size();
    while (end < size && data[end] != '\n' && data[end] != '\r') ++end;
    std::string_view line = text_.substr(pos_, end - pos_);
    pos_ = end;
    // CR LF is stepped over as one line end, a lone CR or LF as one too, so line numbers hold for
    // all three styles.
    if (pos_ < size) pos_ += data[pos_] == '\r' && pos_ + 1 < size && data[pos_ + 1] == '\n' ? 2 : 1;
    const int number = ++lines;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line == "\x1A") continue;  // the end-of-file mark of DOS programs
    if (line.empty()) {
      // Blank lines are only counted here; finish() turns the count into a single warning.
      if (blank_lines_++ == 0) first_blank_ = number;
      continue;
    }
    if (line.size() > kMaxGedcomLine)
      warnings.push_back({number, "the line is " + std::to_string(line.size()) + " characters long, more than GEDCOM's 255; read whole"});
    std::size_t i = 0;
    int level = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9' && i < 2) level = level * 10 + (line[i++] - '0');
    // Built in place: a line skipped over leaves `out` to the next one.
    GedcomLine& node = out;
    node = GedcomLine{};
    node.line = number;
    // At most two digits are read as a level and a blank must follow, so "1NOTE" and "123 X" count
    // as lines without a level. A bare "1" passes and is left out later for want of a tag.
    if (i == 0 || (i < line.size() && line[i] != ' ' && line[i] != '\t')) {
      if (!started_) {
        error = "the first line has no level number";
        error_line = number;
        return false;
      }
      if (!is_text_tag(previous_tag_)) {
        warnings.push_back({number, "a line without a level number; left out"});
        continue;
      }
      // A text broken by a line end its writer did not mark: the rest is its next line.
      warnings.push_back({number, "a line without a level number inside a text; read as the text's next line"});
      // After a NOTE at level 1 the added CONT gets level 2; a second such line follows a CONT and
      // stays at 2, so both become children of the NOTE.
      node.level = previous_tag_ == "CONT" || previous_tag_ == "CONC" ? previous_level_ : previous_level_ + 1;
      node.tag = "CONT";
      node.value = line;
      i = line.size();
    } else {
      if (!started_ && level != 0) {
        error = "the first line is level " + std::to_string(level) + ", not 0";
        error_line = number;
        return false;
      }
      if (level > previous_level_ + 1) {
        warnings.push_back({number, "the level " + std::to_string(level) + " jumps by more than one (the line before is level " +
                                        std::to_string(previous_level_) + "); read as level " + std::to_string(previous_level_ + 1)});
        // The lowered level is what previous_level_ then stores. After a level 1 line, a 3 is read
        // as 2, and a further 3 is accepted as its child.
        level = previous_level_ + 1;
      }
      node.level = level;
      auto next_word = [&line, &i]() {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        return line.substr(start, i - start);
      };
      std::string_view word = next_word();
      if (word.size() >= 2 && word.front() == '@' && word.back() == '@') {
        node.xref = word.substr(1, word.size() - 2);
        word = next_word();
      }
      node.tag = word;
      if (node.tag.empty()) {
        warnings.push_back({number, "the line has no tag; left out"});
        continue;
      }
      // Only one blank is dropped; further ones belong to the value, which matters where a CONC
      // piece begins with a space.
      if (i < line.size()) ++i;  // the one delimiter before the value
      node.value = line.substr(i < line.size() ? i : line.size());
    }
    bool control = false;
    bool at = false;
    for (const char c : node.value) {
      control = control || is_control(static_cast<unsigned char>(c));
      at = at || c == '@';
    }
    // Decided before unescaping: "@@x@@" is text, but once unescaped it reads "@x@" and would pass
    // for a pointer.
    node.is_pointer = at && written_as_pointer(node.value);
    if (at && !node.is_pointer && node.value.find("@@") != std::string_view::npos) {
      std::string unescaped;
      for (std::size_t k = 0; k < node.value.size(); ++k) {
        unescaped += node.value[k];
        // Skips the second @ of a pair, so "@@@@" gives "@@", while a single @ stays as it is.
        if (node.value[k] == '@' && k + 1 < node.value.size() && node.value[k + 1] == '@') ++k;
      }
      node.value = own(std::move(unescaped));
    }
    if (control) {
      const bool text = is_text_tag(node.tag);
      std::string clean;
      bool breaks = false;
      for (const char c : node.value) {
        if (c == '\v') {
          // Only text tags can hold a line break; elsewhere a space keeps the words apart.
          clean += text ? '\n' : ' ';
          breaks = true;
        } else if (!is_control(static_cast<unsigned char>(c))) {
          clean += c;
        }
      }
      warnings.push_back({number, breaks && text ? "a vertical tab in the text read as a line break"
                                                 : "control bytes in the line left out"});
      node.value = own(std::move(clean));
    }
    started_ = true;
    // Set only for lines that are returned, so a line left out does not affect how the next one's
    // level or missing number is judged.
    previous_level_ = node.level;
    previous_tag_ = node.tag;
    return true;
  }
  return false;
}

void GedcomLineReader::finish() {
  if (finished_) return;
  finished_ = true;
  if (blank_lines_ > 0)
    warnings.push_back({first_blank_, blank_lines_ == 1 ? std::string("a blank line stepped over")
                                                        : std::to_string(blank_lines_) + " blank lines stepped over, the first here"});
}

bool GedcomLineReader::next(GedcomRecord& record) {
  record.lines.clear();
  if (finished_ || !error.empty()) return false;
  if (!has_pending_) {
    if (!read_line(pending_)) {
      finish();
      return false;
    }
    // Saved now, because reading on to the end of the record overwrites line_offset_.
    pending_offset_ = line_offset_;
  }
  record_offset_ = pending_offset_;
  record.lines.push_back(pending_);
  has_pending_ = false;
  GedcomLine line;
  while (read_line(line)) {
    // Only the next level 0 line shows that a record is over. It is held in pending_ with its
    // offset and opens the following record.
    if (line.level == 0) {
      pending_ = line;
      pending_offset_ = line_offset_;
      has_pending_ = true;
      break;
    }
    record.lines.push_back(line);
  }
  // Each line's end: the first line after it that is not deeper.
  std::vector<std::size_t>& open = open_;
  open.clear();
  for (std::size_t j = 0; j < record.lines.size(); ++j) {
    // The stack holds the lines whose subtree is still open, with levels rising towards the top.
    // For levels 0, 1, 2, 1, the line at index 3 closes indexes 2 and 1 with end 3; indexes 0 and
    // 3 get end 4 after the loop.
    while (!open.empty() && record.lines[open.back()].level >= record.lines[j].level) {
      record.lines[open.back()].end = j;
      open.pop_back();
    }
    open.push_back(j);
  }
  for (const std::size_t j : open) record.lines[j].end = record.lines.size();
  return true;
}

// Reads again the record starting at `offset`, which must be the start of its level 0 line, with
// `line` as that line's number. This moves the reader: a later next() goes on behind this record.
bool GedcomLineReader::record_at(std::size_t offset, int line, GedcomRecord& record) {
  pos_ = std::min(offset, text_.size());
  // read_line() adds one before using the number.
  lines = line - 1;
  has_pending_ = false;
  started_ = true;
  finished_ = false;
  // With -1 here the first line read can only be level 0; a deeper one is lowered to 0 with a
  // warning.
  previous_level_ = -1;
  previous_tag_ = {};
  error.clear();
  return next(record);
}

}  // namespace exchange
