// The import: decode, parse, read the tree, break cycles of parent links, keep the records
// nearest the root, number them in sequence and fill the person, place and note pad records.
#include "exchange/gedcom_import.h"

#include <algorithm>
#include <deque>
#include <map>
#include <span>

#include "exchange/family_tree.h"
#include "exchange/gedcom_dates.h"
#include "exchange/gedcom_lines.h"
#include "exchange/text_encoding.h"

namespace exchange {
namespace {

// Cuts a note line longer than the note pad's 72 characters at its last space before them.
std::vector<std::string> wrapped(std::string line) {
  std::vector<std::string> lines;
  while (line.size() > kNoteWidth) {
    std::size_t cut = line.rfind(' ', kNoteWidth);
    if (cut == std::string::npos || cut == 0) cut = kNoteWidth;
    lines.push_back(line.substr(0, cut));
    line.erase(0, cut);
    if (!line.empty() && line.front() == ' ') line.erase(0, 1);
  }
  lines.push_back(line);
  return lines;
}

class Importer {
 public:
  Importer(FamilyTree& tree, ImportedGedcom& result) : tree_(tree), result_(result) {}

  void run(int root) {
    generations();
    select(root);
    number();
    fill();
  }

 private:
  FamilyTree& tree_;
  ImportedGedcom& result_;
  std::vector<int> generation_;
  std::vector<int> kept_;                     // individual indices, in record order
  std::vector<bool> is_kept_;
  std::map<std::pair<int, int>, int> record_; // (individual, family or -1) -> record number
  std::vector<std::vector<int>> marriages_;   // individual -> families given a record
  std::map<std::string, int> place_numbers_;  // code page 437 text -> place number
  std::map<std::string, int> places_read_;    // the file's text -> place number (0 none)
  int note_records_ = 0;
  std::map<int, std::pair<std::string, int>> marriage_fields_;  // family -> date field, place number

  TreeIndividual& person(int i) { return tree_.individuals[static_cast<std::size_t>(i)]; }
  TreeFamily& family(int f) { return tree_.families[static_cast<std::size_t>(f)]; }
  std::string who(int i) { return "@" + person(i).xref + "@ (" + person(i).name + ")"; }
  void warn(int line, const std::string& text) { result_.warnings.push_back({line, text}); }

  std::vector<int> parents_of(int i) {
    std::vector<int> parents;
    if (person(i).child_of < 0) return parents;
    for (const int p : {family(person(i).child_of).husband, family(person(i).child_of).wife})
      if (p >= 0) parents.push_back(p);
    return parents;
  }

  void unlink_child(int i) {
    auto& children = family(person(i).child_of).children;
    children.erase(std::remove(children.begin(), children.end(), i), children.end());
    person(i).child_of = -1;
  }

  // Generation numbers from the oldest (0 for a person without parents), walked without
  // recursion so that a line of descent of any length cannot exhaust the stack; a parent link
  // that closes a cycle is broken where it is found.
  void generations() {
    const int count = static_cast<int>(tree_.individuals.size());
    generation_.assign(static_cast<std::size_t>(count), 0);
    std::vector<char> state(static_cast<std::size_t>(count), 0);  // 0 new, 1 on the path, 2 done
    for (int start = 0; start < count; ++start) {
      if (state[static_cast<std::size_t>(start)] != 0) continue;
      std::vector<std::pair<int, std::size_t>> path{{start, 0}};
      state[static_cast<std::size_t>(start)] = 1;
      while (!path.empty()) {
        auto& [u, next] = path.back();
        int parents_found[2];
        std::size_t parent_count = 0;
        if (person(u).child_of >= 0)
          for (const int p : {family(person(u).child_of).husband, family(person(u).child_of).wife})
            if (p >= 0) parents_found[parent_count++] = p;
        const std::span<const int> parents(parents_found, parent_count);
        if (next < parents.size()) {
          const int v = parents[next++];
          if (state[static_cast<std::size_t>(v)] == 1) {
            warn(person(u).child_of_line, "the parents of " + who(u) + " are among " + who(u) +
                                              "'s own descendants (a cycle of parent links); this link is left out");
            unlink_child(u);
            next = 0;
          } else if (state[static_cast<std::size_t>(v)] == 0) {
            state[static_cast<std::size_t>(v)] = 1;
            path.emplace_back(v, 0);
          }
          continue;
        }
        int g = 0;
        for (const int p : parents) g = std::max(g, generation_[static_cast<std::size_t>(p)] + 1);
        generation_[static_cast<std::size_t>(u)] = g;
        state[static_cast<std::size_t>(u)] = 2;
        path.pop_back();
      }
    }
  }

  int records_needed(int i) {
    return std::clamp(static_cast<int>(person(i).spouse_in.size()), 1, kMaxMarriageRecords);
  }

  std::vector<int> neighbours(int i) {
    std::vector<int> near = parents_of(i);
    for (const int f : person(i).spouse_in) {
      for (const int p : {family(f).husband, family(f).wife})
        if (p >= 0 && p != i) near.push_back(p);
      for (const int c : family(f).children) near.push_back(c);
    }
    return near;
  }

  // All persons when their records fit; otherwise the persons nearest the root by parent,
  // child and spouse steps, as long as their records fit.
  void select(int root) {
    const int count = static_cast<int>(tree_.individuals.size());
    is_kept_.assign(static_cast<std::size_t>(count), false);
    int total = 0;
    for (int i = 0; i < count; ++i) total += records_needed(i);
    if (total <= kMaxRecords) {
      is_kept_.assign(static_cast<std::size_t>(count), true);
      return;
    }
    std::vector<bool> seen(static_cast<std::size_t>(count), false);
    std::deque<int> queue{root};
    seen[static_cast<std::size_t>(root)] = true;
    int used = 0;
    while (!queue.empty()) {
      const int i = queue.front();
      queue.pop_front();
      if (used + records_needed(i) > kMaxRecords) continue;
      used += records_needed(i);
      is_kept_[static_cast<std::size_t>(i)] = true;
      for (const int n : neighbours(i)) {
        if (seen[static_cast<std::size_t>(n)]) continue;
        seen[static_cast<std::size_t>(n)] = true;
        queue.push_back(n);
      }
    }
  }

  bool kept(int i) const { return i >= 0 && is_kept_[static_cast<std::size_t>(i)]; }

  void number() {
    const int count = static_cast<int>(tree_.individuals.size());
    for (int i = 0; i < count; ++i)
      if (kept(i)) kept_.push_back(i);
    result_.left_out = count - static_cast<int>(kept_.size());
    // Generations from the oldest, so every parent's records come before its children's.
    std::stable_sort(kept_.begin(), kept_.end(), [this](int a, int b) {
      return generation_[static_cast<std::size_t>(a)] < generation_[static_cast<std::size_t>(b)];
    });
    marriages_.assign(static_cast<std::size_t>(count), {});
    int next = 1;
    for (const int i : kept_) {
      std::vector<int>& own = marriages_[static_cast<std::size_t>(i)];
      for (const int f : person(i).spouse_in) {
        const int other = family(f).husband == i ? family(f).wife : family(f).husband;
        const bool has_child = std::any_of(family(f).children.begin(), family(f).children.end(),
                                           [this](int c) { return kept(c); });
        if (kept(other) || has_child) own.push_back(f);
      }
      if (own.size() > static_cast<std::size_t>(kMaxMarriageRecords)) {
        warn(person(i).line, who(i) + " has " + std::to_string(own.size()) + " marriages; a person has at most " +
                                 std::to_string(kMaxMarriageRecords) + " marriage records, so the marriages after the " +
                                 std::to_string(kMaxMarriageRecords) +
                                 "th are not kept (their children are linked to the first record)");
        own.resize(static_cast<std::size_t>(kMaxMarriageRecords));
      }
      record_[{i, -1}] = next;
      for (const int f : own) record_[{i, f}] = next++;
      if (own.empty()) ++next;
    }
  }

  // The record of person i that holds family f (the principal record when f has none).
  int record_of(int i, int f) {
    if (!kept(i)) return 0;
    if (const auto found = record_.find({i, f}); found != record_.end()) return found->second;
    return record_.at({i, -1});
  }

  std::string cp437(const std::string& utf8, const std::string& what, int line, int i) {
    bool replaced = false;
    std::string text = to_cp437(utf8, &replaced);
    if (replaced) warn(line, "characters outside code page 437 replaced in the " + what + " of " + who(i) + ": \"" + utf8 + "\"");
    return text;
  }

  std::string date(const TreeEvent& event, const std::string& what, int i) {
    if (event.date.empty()) return "";
    const ImportedDate d = kinroll_date(event.date);
    if (!d.change.empty()) warn(event.date_line, "the " + what + " of " + who(i) + ": " + d.change);
    return to_cp437(d.field, nullptr);
  }

  // A place is said once, at the first person whose event names it.
  int place(const TreeEvent& event, const std::string& what, int i) {
    if (const auto seen = places_read_.find(event.place); seen != places_read_.end()) return seen->second;
    const int number = new_place(event, what, i);
    places_read_[event.place] = number;
    return number;
  }

  int new_place(const TreeEvent& event, const std::string& what, int i) {
    std::string text = cp437(event.place, what, event.place_line, i);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    if (text.empty()) return 0;
    if (text.size() > kPlaceWidth) {
      warn(event.place_line, "the " + what + " of " + who(i) + " is cut to " + std::to_string(kPlaceWidth) +
                                 " characters: \"" + event.place + "\"");
      text.resize(kPlaceWidth);
      while (!text.empty() && text.back() == ' ') text.pop_back();
    }
    if (const auto found = place_numbers_.find(text); found != place_numbers_.end()) return found->second;
    if (static_cast<int>(result_.contents.places.size()) >= kMaxPlaces) {
      warn(event.place_line, "more than " + std::to_string(kMaxPlaces) + " places; the " + what + " of " + who(i) +
                                 " is not kept");
      return 0;
    }
    result_.contents.places.push_back(text);
    const int number = static_cast<int>(result_.contents.places.size());
    place_numbers_[text] = number;
    return number;
  }

  std::vector<std::string> notes(int i) {
    const TreeIndividual& p = person(i);
    std::vector<std::string> lines;
    if (p.notes.empty()) return lines;
    bool replaced = false;
    std::size_t start = 0;
    while (true) {
      const std::size_t end = p.notes.find('\n', start);
      std::string line = to_cp437(p.notes.substr(start, end == std::string::npos ? std::string::npos : end - start), &replaced);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      for (auto& part : wrapped(line)) lines.push_back(std::move(part));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    if (replaced) warn(p.note_line, "characters outside code page 437 replaced in the note pad of " + who(i));
    if (lines.size() > kMaxNoteLines) {
      warn(p.note_line, "the note pad of " + who(i) + " holds " + std::to_string(lines.size()) + " lines of " +
                            std::to_string(kNoteWidth) + " characters; the lines after the " +
                            std::to_string(kMaxNoteLines) + "th are not kept");
      lines.resize(kMaxNoteLines);
    }
    if (note_records_ + static_cast<int>(lines.size()) > kMaxNoteRecords) {
      warn(p.note_line, "more than " + std::to_string(kMaxNoteRecords) + " note pad lines; the note pad of " + who(i) +
                            " is not kept");
      lines.clear();
    }
    note_records_ += static_cast<int>(lines.size());
    return lines;
  }

  std::string name(int i) {
    const TreeIndividual& p = person(i);
    if (p.name.empty()) warn(p.line, "@" + p.xref + "@ has no name");
    std::string text = cp437(p.name, "name", p.name_line, i);
    if (text.size() > kNameWidth) {
      warn(p.name_line, "the name of " + who(i) + " is cut to " + std::to_string(kNameWidth) + " characters");
      text.resize(kNameWidth);
      while (!text.empty() && text.back() == ' ') text.pop_back();
    }
    return text;
  }

  void fill() {
    auto& persons = result_.contents.persons;
    for (const int i : kept_) {
      const TreeIndividual& p = person(i);
      PersonRecord base;
      base.sex = p.sex == 'M' ? '1' : p.sex == 'F' ? '2' : ' ';
      base.name = name(i);
      if (p.child_of >= 0) {
        base.father = record_of(family(p.child_of).husband, p.child_of);
        base.mother = record_of(family(p.child_of).wife, p.child_of);
      }
      base.birth_date = date(p.birth, "birth date", i);
      base.birth_place = place(p.birth, "birth place", i);
      base.death_date = date(p.death, "death date", i);
      base.death_place = place(p.death, "death place", i);
      const int principal = static_cast<int>(persons.size()) + 1;
      const std::vector<int>& own = marriages_[static_cast<std::size_t>(i)];
      for (std::size_t k = 0; k < std::max<std::size_t>(own.size(), 1); ++k) {
        PersonRecord record = base;
        record.sequence = static_cast<int>(k) + 1;
        record.principal = k == 0 ? 0 : principal;
        if (k == 0) record.notes = notes(i);
        if (k < own.size()) {
          TreeFamily& f = family(own[k]);
          const int other = f.husband == i ? f.wife : f.husband;
          record.spouse = other >= 0 ? record_of(other, own[k]) : 0;
          // Both spouses' records carry the marriage; its warnings are given once.
          const auto known = marriage_fields_.find(own[k]);
          if (known == marriage_fields_.end()) {
            marriage_fields_[own[k]] = {date(f.marriage, "marriage date", i), place(f.marriage, "marriage place", i)};
          }
          record.marriage_date = marriage_fields_[own[k]].first;
          record.marriage_place = marriage_fields_[own[k]].second;
          if (record.spouse != 0 && i == f.husband) ++result_.marriages;
        }
        result_.note_lines += static_cast<int>(record.notes.size());
        persons.push_back(std::move(record));
      }
    }
    result_.persons = static_cast<int>(kept_.size());
  }
};

std::string bare_xref(std::string xref) {
  if (xref.size() >= 2 && xref.front() == '@' && xref.back() == '@') xref = xref.substr(1, xref.size() - 2);
  return xref;
}

}  // namespace

ImportedGedcom import_gedcom(std::string_view bytes, const std::string& root) {
  ImportedGedcom result;
  const DecodedText decoded = decode_gedcom_bytes(bytes);
  if (!decoded.error.empty()) {
    result.error = decoded.error;
    result.error_line = decoded.error_line;
    return result;
  }
  if (decoded.bad_bytes_line != 0)
    result.warnings.push_back({decoded.bad_bytes_line, "bytes that are not UTF-8 (the first on this line) are read as code page 1252"});
  const ParsedGedcom parsed = parse_gedcom_lines(decoded.utf8());
  if (!parsed.error.empty()) {
    result.error = parsed.error;
    result.error_line = parsed.error_line;
    return result;
  }
  for (const auto& w : parsed.warnings) result.warnings.push_back({w.line, w.text});
  const int last_line = parsed.lines;
  FamilyTree tree = read_family_tree(parsed, last_line);
  for (const auto& w : tree.warnings) result.warnings.push_back({w.line, w.text});
  if (tree.individuals.empty()) {
    result.error = "the file holds no INDI record, so there is no person to import";
    result.error_line = last_line;
    return result;
  }
  int root_index = 0;
  if (!root.empty()) {
    const std::string wanted = bare_xref(root);
    const auto found = std::find_if(tree.individuals.begin(), tree.individuals.end(),
                                    [&wanted](const TreeIndividual& p) { return p.xref == wanted; });
    if (found == tree.individuals.end()) {
      result.error = "--root @" + wanted + "@: the file has no INDI record of that name";
      return result;
    }
    root_index = static_cast<int>(found - tree.individuals.begin());
  }
  result.root = tree.individuals[static_cast<std::size_t>(root_index)].xref;
  Importer(tree, result).run(root_index);
  std::stable_sort(result.warnings.begin(), result.warnings.end(),
                   [](const ImportWarning& a, const ImportWarning& b) { return a.line < b.line; });
  return result;
}

}  // namespace exchange
