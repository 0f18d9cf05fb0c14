// Writing and reading GEDCOM lines, the CONC/CONT continuation and "@@" escapes.
#include "exchange/gedcom_lines.h"

namespace exchange {
namespace {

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
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

}  // namespace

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
  std::string rest = escaped(value);
  std::string_view line_tag = tag;
  int line_level = level;
  while (true) {
    const std::size_t head = std::to_string(line_level).size() + 1 + line_tag.size() + 1;
    const std::size_t room = kMaxGedcomLine - head;
    if (rest.size() <= room) {
      raw_line(line_level, {}, line_tag, rest);
      return;
    }
    std::size_t cut = 0;
    std::size_t best = 0;
    while (cut < rest.size()) {
      const std::size_t step = rest[cut] == '@' ? 2 : utf8_length(static_cast<unsigned char>(rest[cut]));
      if (cut + step > room) break;
      cut += step;
      if (cut < rest.size() && rest[cut] != ' ' && rest[cut - 1] != ' ') best = cut;
    }
    if (best == 0) best = cut;  // a value of spaces only: cut where the line is full
    raw_line(line_level, {}, line_tag, rest.substr(0, best));
    rest.erase(0, best);
    line_tag = "CONC";
    line_level = level + 1;
  }
}

const GedcomNode* GedcomNode::child(std::string_view child_tag) const {
  for (const auto& c : children)
    if (c.tag == child_tag) return &c;
  return nullptr;
}

std::string GedcomNode::full_text() const {
  std::string text(value);
  for (const auto& c : children) {
    if (c.tag == "CONT") (text += '\n') += c.value;
    if (c.tag == "CONC") text += c.value;
  }
  return text;
}

std::string_view GedcomNode::pointer() const {
  if (value.size() >= 3 && value.front() == '@' && value.back() == '@' && value.find('@', 1) == value.size() - 1)
    return value.substr(1, value.size() - 2);
  return "";
}

ParsedGedcom parse_gedcom_lines(std::string_view text) {
  ParsedGedcom parsed;
  std::vector<GedcomNode*> open;  // the last node of each level
  int number = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    std::string_view line = text.substr(pos, end - pos);
    pos = end;
    if (pos < text.size()) pos += text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
    ++number;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line == "\x1A") continue;  // the end-of-file mark of DOS programs
    if (line.size() > kMaxGedcomLine)
      parsed.warnings.push_back({number, "the line is " + std::to_string(line.size()) + " characters long, more than GEDCOM's 255; read whole"});
    std::size_t i = 0;
    int level = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9' && i < 3) level = level * 10 + (line[i++] - '0');
    if (i == 0 || (i < line.size() && line[i] != ' ' && line[i] != '\t')) {
      parsed.error = "the line has no level number";
      parsed.error_line = number;
      return parsed;
    }
    const int previous = open.empty() ? -1 : static_cast<int>(open.size()) - 1;
    if (level > previous + 1) {
      parsed.error = "the level " + std::to_string(level) + " jumps by more than one (the line before is level " +
                     std::to_string(previous < 0 ? 0 : previous) + ")";
      if (previous < 0) parsed.error = "the first line is level " + std::to_string(level) + ", not 0";
      parsed.error_line = number;
      return parsed;
    }
    auto next_word = [&line, &i]() {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      const std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
      return line.substr(start, i - start);
    };
    GedcomNode node;
    node.line = number;
    node.level = level;
    std::string_view word = next_word();
    if (word.size() >= 2 && word.front() == '@' && word.back() == '@') {
      node.xref = word.substr(1, word.size() - 2);
      word = next_word();
    }
    node.tag = word;
    if (i < line.size()) ++i;  // the one delimiter before the value
    std::string_view value = line.substr(i < line.size() ? i : line.size());
    node.value = value;
    if (node.value.find("@@") != std::string_view::npos && node.pointer().empty()) {
      std::string& own = parsed.unescaped.emplace_back();
      for (std::size_t k = 0; k < value.size(); ++k) {
        own += value[k];
        if (value[k] == '@' && k + 1 < value.size() && value[k + 1] == '@') ++k;
      }
      node.value = own;
    }
    if (node.tag.empty()) {
      parsed.error = "the line has no tag";
      parsed.error_line = number;
      return parsed;
    }
    open.resize(static_cast<std::size_t>(level));
    std::vector<GedcomNode>& siblings = level == 0 ? parsed.records : open.back()->children;
    siblings.push_back(std::move(node));
    open.push_back(&siblings.back());
  }
  parsed.lines = number;
  return parsed;
}

}  // namespace exchange
