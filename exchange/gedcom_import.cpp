// The import: decode, read the tree record by record, break cycles of parent links, keep the
// records nearest the root, number them in sequence and fill the person, place and note pad
// records, with what a field cannot hold kept in the note pad.
#include "exchange/gedcom_import.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <span>
#include <unordered_map>

#include "exchange/family_tree.h"
#include "exchange/gedcom_dates.h"
#include "exchange/gedcom_lines.h"
#include "exchange/person_names.h"
#include "exchange/text_encoding.h"

namespace exchange {
namespace {

// A note line longer than the note pad's 72 characters is cut at its last space before
// them; each cut starts where the last ended, so a note of any length is read once.
void append_wrapped(std::vector<std::string>& lines, std::string_view line) {
  while (line.size() > kNoteWidth) {
    std::size_t cut = line.rfind(' ', kNoteWidth);
    if (cut == std::string_view::npos || cut == 0) cut = kNoteWidth;
    lines.emplace_back(line.substr(0, cut));
    line.remove_prefix(cut);
    if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  }
  lines.emplace_back(line);
}

// A cut name or place does not end in the blanks and commas its cut left.
void cut_to(std::string& text, std::size_t width) {
  if (text.size() > width) text.resize(width);
  while (!text.empty() && (text.back() == ' ' || text.back() == ',')) text.pop_back();
}

class Importer {
 public:
  Importer(FamilyTree& tree, ImportedGedcom& result, const ImportOptions& options)
      : tree_(tree), result_(result), options_(options) {}

  void run(int root) {
    generations();
    families_of_persons();
    select(root);
    number();
    fill();
  }

  // The first person of the largest family (persons joined by parent, child and spouse links).
  int largest_family_start() {
    families_of_persons();
    std::vector<int> size(tree_.individuals.size(), 0);
    for (const int c : component_) ++size[static_cast<std::size_t>(c)];
    int best = 0;
    for (int i = 0; i < static_cast<int>(component_.size()); ++i)
      if (size[static_cast<std::size_t>(component_[static_cast<std::size_t>(i)])] >
          size[static_cast<std::size_t>(component_[static_cast<std::size_t>(best)])])
        best = i;
    return best;
  }

 private:
  FamilyTree& tree_;
  ImportedGedcom& result_;
  const ImportOptions& options_;
  std::vector<int> generation_;
  std::vector<int> component_;                // individual -> its family's first individual
  std::vector<int> kept_;                     // individual indices, in record order
  std::vector<bool> is_kept_;
  std::vector<int> first_record_;             // individual -> its principal record number
  std::unordered_map<int, std::vector<int>> marriages_;  // kept individual -> families given a record, in order
  std::vector<bool> dropped_;                 // families beyond a person's nine marriage records
  std::unordered_map<std::string, int> place_numbers_;  // code page 437 text -> place number
  std::unordered_map<std::string_view, int> places_read_;  // the file's text -> place number (0 none)
  int note_records_ = 0;
  std::unordered_map<int, std::pair<std::string, int>> marriage_fields_;  // family -> date field, place number
  std::unordered_map<int, std::vector<std::string>> cut_notes_;  // individual -> the note pad lines of what was cut

  TreeIndividual& person(int i) { return tree_.individuals[static_cast<std::size_t>(i)]; }
  TreeFamily& family(int f) { return tree_.families[static_cast<std::size_t>(f)]; }
  const PersonDetails& details(int i) { return tree_.details(i); }
  std::string who(int i) { return "@" + std::string(person(i).xref) + "@ (" + details(i).name + ")"; }
  void warn(int line, const std::string& text) { result_.warnings.push_back({line, text}); }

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
    return std::clamp(static_cast<int>(tree_.spouse_in(i).size()), 1, kMaxMarriageRecords);
  }

  template <typename Visit>
  void for_each_neighbour(int i, Visit visit) {
    if (person(i).child_of >= 0)
      for (const int p : {family(person(i).child_of).husband, family(person(i).child_of).wife})
        if (p >= 0) visit(p);
    for (const int f : tree_.spouse_in(i)) {
      for (const int p : {family(f).husband, family(f).wife})
        if (p >= 0 && p != i) visit(p);
      for (const int c : family(f).children) visit(c);
    }
  }

  // Each person's family: all persons joined to it by parent, child and spouse links, named
  // by its first person in the file.
  void families_of_persons() {
    if (!component_.empty() || tree_.individuals.empty()) return;
    const int count = static_cast<int>(tree_.individuals.size());
    component_.assign(static_cast<std::size_t>(count), -1);
    std::vector<int> stack;
    for (int start = 0; start < count; ++start) {
      if (component_[static_cast<std::size_t>(start)] >= 0) continue;
      component_[static_cast<std::size_t>(start)] = start;
      stack.push_back(start);
      while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        for_each_neighbour(i, [&](int n) {
          if (component_[static_cast<std::size_t>(n)] >= 0) return;
          component_[static_cast<std::size_t>(n)] = start;
          stack.push_back(n);
        });
      }
    }
  }

  // All persons when their records fit; otherwise the persons nearest the root by parent,
  // child and spouse steps, as long as their records fit, and then, while room is left,
  // the persons of the next families, largest first, each nearest its first person.
  void select(int root) {
    const int count = static_cast<int>(tree_.individuals.size());
    is_kept_.assign(static_cast<std::size_t>(count), false);
    int total = 0;
    for (int i = 0; i < count; ++i) total += records_needed(i);
    if (total <= kMaxRecords) {
      is_kept_.assign(static_cast<std::size_t>(count), true);
      return;
    }
    std::vector<int> size(static_cast<std::size_t>(count), 0);
    for (const int c : component_) ++size[static_cast<std::size_t>(c)];
    std::vector<int> starts{root};
    for (int i = 0; i < count; ++i)
      if (component_[static_cast<std::size_t>(i)] == i && i != component_[static_cast<std::size_t>(root)]) starts.push_back(i);
    std::stable_sort(starts.begin() + 1, starts.end(),
                     [&size](int a, int b) { return size[static_cast<std::size_t>(a)] > size[static_cast<std::size_t>(b)]; });
    std::vector<bool> seen(static_cast<std::size_t>(count), false);
    int used = 0;
    int families = 0;
    int root_family_kept = 0;
    for (const int start : starts) {
      if (used >= kMaxRecords) break;
      std::deque<int> queue{start};
      seen[static_cast<std::size_t>(start)] = true;
      int kept_here = 0;
      while (!queue.empty()) {
        const int i = queue.front();
        queue.pop_front();
        if (used + records_needed(i) > kMaxRecords) continue;
        used += records_needed(i);
        ++kept_here;
        is_kept_[static_cast<std::size_t>(i)] = true;
        for_each_neighbour(i, [&](int n) {
          if (seen[static_cast<std::size_t>(n)]) return;
          seen[static_cast<std::size_t>(n)] = true;
          queue.push_back(n);
        });
      }
      if (start == root) root_family_kept = kept_here;
      else if (kept_here > 0) ++families;
    }
    const int root_size = size[static_cast<std::size_t>(component_[static_cast<std::size_t>(root)])];
    std::string kept = root_family_kept < root_size
                           ? "the " + std::to_string(root_family_kept) + " persons nearest @" + std::string(person(root).xref) +
                                 "@ of its family of " + std::to_string(root_size) + " are kept"
                           : "the family of @" + std::string(person(root).xref) + "@ (" + std::to_string(root_size) +
                                 " persons) is kept whole";
    if (families > 0)
      kept += ", and " + std::to_string(families) + (families == 1 ? " more family" : " more families") +
              ", largest first, as far as the 999 records reach";
    result_.kept = kept;
  }

  bool kept(int i) const { return i >= 0 && is_kept_[static_cast<std::size_t>(i)]; }

  bool has_marriage_fields(const TreeEvent& marriage) const {
    if (!kinroll_date(marriage.date, tree_.from_kinroll).field.empty()) return true;
    return marriage.place.find_first_not_of(" \t") != std::string_view::npos;
  }

  // The families that get a marriage record: those of a kept spouse, and those of one spouse
  // with a marriage date or place, at most
  // nine a person; a family beyond them is left out for both its spouses alike, so that each
  // spouse link points back.
  void choose_marriages() {
    marriages_.clear();
    dropped_.assign(tree_.families.size(), false);
    for (const int i : kept_) {
      std::vector<int>& own = marriages_[i];
      for (const int f : tree_.spouse_in(i)) {
        if (dropped_[static_cast<std::size_t>(f)]) continue;
        const int other = family(f).husband == i ? family(f).wife : family(f).husband;
        // A family without the other spouse is a marriage only where its date or place is
        // known; its children are the person's, on the principal record.
        if (!kept(other) && !has_marriage_fields(tree_.marriage(f))) continue;
        if (own.size() == static_cast<std::size_t>(kMaxMarriageRecords)) {
          dropped_[static_cast<std::size_t>(f)] = true;
          warn(family(f).line, who(i) + " has more than " + std::to_string(kMaxMarriageRecords) +
                                   " marriages, the most a person's records hold: the marriage @" +
                                   std::string(family(f).xref) + "@" + (other >= 0 ? " with " + who(other) : std::string()) +
                                   " is not kept (its children keep their parents)");
          continue;
        }
        own.push_back(f);
      }
    }
    // A family left out for one spouse is left out for the other, who may have met it first.
    for (const int i : kept_) {
      std::vector<int>& own = marriages_[i];
      own.erase(std::remove_if(own.begin(), own.end(), [this](int f) { return dropped_[static_cast<std::size_t>(f)]; }), own.end());
    }
  }

  void number() {
    const int count = static_cast<int>(tree_.individuals.size());
    for (int i = 0; i < count; ++i)
      if (kept(i)) kept_.push_back(i);
    result_.left_out = count - static_cast<int>(kept_.size());
    // Generations from the oldest, so every parent's records come before its children's.
    std::stable_sort(kept_.begin(), kept_.end(), [this](int a, int b) {
      return generation_[static_cast<std::size_t>(a)] < generation_[static_cast<std::size_t>(b)];
    });
    choose_marriages();
    first_record_.assign(static_cast<std::size_t>(count), 0);
    int next = 1;
    for (const int i : kept_) {
      first_record_[static_cast<std::size_t>(i)] = next;
      next += std::max<int>(1, static_cast<int>(marriages_[i].size()));
    }
  }

  // The record of person i that holds family f (the principal record when f has none).
  int record_of(int i, int f) {
    if (!kept(i)) return 0;
    const std::vector<int>& own = marriages_[i];
    const auto at = std::find(own.begin(), own.end(), f);
    return first_record_[static_cast<std::size_t>(i)] + (at == own.end() ? 0 : static_cast<int>(at - own.begin()));
  }

  std::string cp437(std::string_view utf8, const std::string& what, int line, int i) {
    bool replaced = false;
    std::string text = to_cp437(utf8, &replaced);
    if (replaced) warn(line, "characters outside code page 437 replaced in the " + what + " of " + who(i) + ": \"" + std::string(utf8) + "\"");
    return text;
  }

  // What a field cannot hold, said in the person's note pad ("Birth: about 1556").
  void keep_in_notes(int i, const std::string& label, std::string_view utf8) {
    if (!options_.notes_for_cuts) return;
    cut_notes_[i].push_back(label + ": " + to_cp437(utf8, nullptr));
  }

  std::string date(const TreeEvent& event, const std::string& what, const std::string& label, int i) {
    if (event.date.empty()) return "";
    const ImportedDate d = kinroll_date(event.date, tree_.from_kinroll);
    if (!d.change.empty()) {
      warn(event.date_line, "the " + what + " of " + who(i) + ": " + d.change);
      keep_in_notes(i, label, d.words);
    }
    return to_cp437(d.field, nullptr);
  }

  // A place is said once, at the first person whose event names it.
  int place(const TreeEvent& event, const std::string& what, const std::string& label, int i) {
    if (const auto seen = places_read_.find(event.place); seen != places_read_.end()) {
      if (seen->second > 0 && place_was_cut_[static_cast<std::size_t>(seen->second - 1)])
        keep_in_notes(i, label, event.place);
      return seen->second;
    }
    const int number = new_place(event, what, label, i);
    places_read_[event.place] = number;
    return number;
  }

  std::vector<bool> place_was_cut_;

  int new_place(const TreeEvent& event, const std::string& what, const std::string& label, int i) {
    std::string text = cp437(event.place, what, event.place_line, i);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    if (text.empty()) return 0;
    bool cut = false;
    if (text.size() > kPlaceWidth) {
      warn(event.place_line, "the " + what + " of " + who(i) + " is cut to " + std::to_string(kPlaceWidth) +
                                 " characters: \"" + std::string(event.place) + "\"");
      cut_to(text, kPlaceWidth);
      keep_in_notes(i, label, event.place);
      cut = true;
    }
    if (const auto found = place_numbers_.find(text); found != place_numbers_.end()) {
      if (cut) place_was_cut_[static_cast<std::size_t>(found->second - 1)] = true;
      return found->second;
    }
    if (static_cast<int>(result_.contents.places.size()) >= kMaxPlaces) {
      warn(event.place_line, "more than " + std::to_string(kMaxPlaces) + " places; the " + what + " of " + who(i) +
                                 " is not kept");
      return 0;
    }
    result_.contents.places.push_back(text);
    place_was_cut_.push_back(cut);
    const int number = static_cast<int>(result_.contents.places.size());
    place_numbers_[text] = number;
    return number;
  }

  std::vector<std::string> notes(int i) {
    const PersonDetails& p = details(i);
    std::vector<std::string> lines;
    bool replaced = false;
    // A NOTE line, even an empty one, is a note pad of at least one line.
    if (p.note_line != 0) {
      std::size_t start = 0;
      while (true) {
        const std::size_t end = p.notes.find('\n', start);
        std::string line = to_cp437(std::string_view(p.notes).substr(start, end == std::string::npos ? std::string::npos : end - start), &replaced);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        append_wrapped(lines, line);
        if (end == std::string::npos) break;
        start = end + 1;
      }
    }
    if (replaced) warn(p.note_line, "characters outside code page 437 replaced in the note pad of " + who(i));
    if (lines.size() > kMaxNoteLines) {
      warn(p.note_line, "the note pad of " + who(i) + " holds " + std::to_string(lines.size()) + " lines of " +
                            std::to_string(kNoteWidth) + " characters; the lines after the " +
                            std::to_string(kMaxNoteLines) + "th are not kept");
      lines.resize(kMaxNoteLines);
    }
    // What was cut from the fields follows, as far as the ten lines reach.
    if (const auto cut = cut_notes_.find(i); cut != cut_notes_.end()) {
      std::vector<std::string> cut_lines;
      for (const auto& text : cut->second) append_wrapped(cut_lines, text);
      for (auto& line : cut_lines)
        if (lines.size() < kMaxNoteLines) lines.push_back(std::move(line));
    }
    if (note_records_ + static_cast<int>(lines.size()) > kMaxNoteRecords) {
      warn(p.note_line != 0 ? p.note_line : person(i).line, "more than " + std::to_string(kMaxNoteRecords) +
                                                        " note pad lines; the note pad of " + who(i) + " is not kept");
      lines.clear();
    }
    note_records_ += static_cast<int>(lines.size());
    return lines;
  }

  // The father and mother of family f's children: HUSB and WIFE, exchanged where the sexes
  // say the other way round; a parent whose sex fits neither place (two women, two men) is
  // no father or mother the data base can record, and is left out, said once a family.
  std::pair<int, int> parents(int f) {
    if (parents_.empty()) parents_.assign(tree_.families.size(), {-2, -2});
    auto& known = parents_[static_cast<std::size_t>(f)];
    if (known.first != -2) return known;
    auto sex = [this](int i) { return i >= 0 ? person(i).sex : ' '; };
    int father = family(f).husband;
    int mother = family(f).wife;
    if ((sex(father) == 'F' && sex(mother) != 'F') || (sex(mother) == 'M' && sex(father) != 'M')) std::swap(father, mother);
    for (int* parent : {&father, &mother}) {
      const bool is_father = parent == &father;
      if (*parent < 0 || sex(*parent) != (is_father ? 'F' : 'M')) continue;
      warn(family(f).line, who(*parent) + (is_father ? " is recorded as a woman" : " is recorded as a man") +
                               " and cannot be the " + (is_father ? "father" : "mother") + " of the children of @" +
                               std::string(family(f).xref) + "@; that parent link is left out");
      *parent = -1;
    }
    known = {father, mother};
    return known;
  }
  std::vector<std::pair<int, int>> parents_;

  // The name field and where its surname stands in it.
  RecordIdentity identity_and_name(int i, std::string& field) {
    const TreeIndividual& p = person(i);
    const PersonDetails& d = details(i);
    RecordIdentity identity;
    // An xref that would not read back as itself is no identity to keep.
    if (sound_xref(std::string(p.xref))) identity.xref = std::string(p.xref);
    if (d.name.empty()) warn(p.line, "@" + std::string(p.xref) + "@ has no name");
    bool replaced = false;
    // Each part converted alone and closed up again: a letter the conversion leaves out
    // leaves no second blank, and the surname's place is counted in the field's characters.
    const std::string_view whole = d.name;
    const std::size_t start = std::min(d.surname_start, whole.size());
    const std::size_t end = std::min(start + d.surname_length, whole.size());
    const PersonName converted = joined_name(to_cp437(whole.substr(0, start), &replaced),
                                             to_cp437(whole.substr(start, end - start), &replaced),
                                             to_cp437(whole.substr(end), &replaced));
    if (replaced) warn(d.name_line, "characters outside code page 437 replaced in the name of " + who(i) + ": \"" + d.name + "\"");
    field = converted.text;
    if (converted.surname_length > 0 && !identity.xref.empty() && converted.surname_start < kNameWidth) {
      identity.surname_start = static_cast<int>(converted.surname_start) + 1;
      identity.surname_length = static_cast<int>(std::min(converted.surname_length, kNameWidth - converted.surname_start));
    }
    if (field.size() > kNameWidth) {
      warn(d.name_line, "the name of " + who(i) + " is cut to " + std::to_string(kNameWidth) + " characters");
      cut_to(field, kNameWidth);
      keep_in_notes(i, "Name", d.name);
      // A surname the cut reached is as long as the field keeps of it.
      if (identity.surname_start > 0) {
        identity.surname_length = std::min(identity.surname_length, static_cast<int>(field.size()) - identity.surname_start + 1);
        if (identity.surname_length <= 0) identity.surname_start = identity.surname_length = 0;
      }
    }
    return identity;
  }

  void fill() {
    auto& persons = result_.contents.persons;
    for (const int i : kept_) {
      const TreeIndividual& p = person(i);
      PersonRecord base;
      base.sex = p.sex == 'M' ? '1' : p.sex == 'F' ? '2' : ' ';
      const RecordIdentity identity = identity_and_name(i, base.name);
      if (p.child_of >= 0) {
        const auto [father, mother] = parents(p.child_of);
        // A child with one parent left of a couple is that parent's child, on the principal
        // record, as GEDCOM's family of one parent says it.
        const TreeFamily& f = family(p.child_of);
        const bool couple_cut = f.husband >= 0 && f.wife >= 0 && (father < 0 || mother < 0);
        base.father = record_of(father, couple_cut ? -1 : p.child_of);
        base.mother = record_of(mother, couple_cut ? -1 : p.child_of);
      }
      const PersonDetails& d = details(i);
      base.birth_date = date(d.birth, "birth date", "Birth", i);
      base.birth_place = place(d.birth, "birth place", "Birth place", i);
      base.death_date = date(d.death, "death date", "Death", i);
      base.death_place = place(d.death, "death place", "Death place", i);
      const int principal = static_cast<int>(persons.size()) + 1;
      const std::vector<int>& own = marriages_[i];
      std::vector<PersonRecord> records(std::max<std::size_t>(own.size(), 1), base);
      for (std::size_t k = 0; k < records.size(); ++k) {
        PersonRecord& record = records[k];
        record.sequence = static_cast<int>(k) + 1;
        record.principal = k == 0 ? 0 : principal;
        if (k >= own.size()) continue;
        TreeFamily& f = family(own[k]);
        const TreeEvent& marriage = tree_.marriage(own[k]);
        const int other = f.husband == i ? f.wife : f.husband;
        record.spouse = other >= 0 ? record_of(other, own[k]) : 0;
        // Both spouses' records carry the marriage; its warnings are given once.
        auto known = marriage_fields_.find(own[k]);
        if (known == marriage_fields_.end()) {
          known = marriage_fields_.emplace(own[k], std::pair<std::string, int>{date(marriage, "marriage date", "Marriage", i),
                                                                               place(marriage, "marriage place", "Marriage place", i)})
                      .first;
        } else if (options_.notes_for_cuts) {
          // The other spouse's note pad says the same of the marriage.
          const ImportedDate d = kinroll_date(marriage.date, tree_.from_kinroll);
          if (!marriage.date.empty() && !d.change.empty()) keep_in_notes(i, "Marriage", d.words);
          if (known->second.second > 0 && place_was_cut_[static_cast<std::size_t>(known->second.second - 1)])
            keep_in_notes(i, "Marriage place", marriage.place);
        }
        record.marriage_date = known->second.first;
        record.marriage_place = known->second.second;
        if (record.spouse != 0 && i == f.husband) ++result_.marriages;
      }
      records.front().notes = notes(i);
      result_.note_lines += static_cast<int>(records.front().notes.size());
      for (auto& record : records) {
        persons.push_back(std::move(record));
        result_.identities.push_back(identity);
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

ImportedGedcom import_gedcom(std::string_view bytes, const ImportOptions& options, const std::function<void(std::size_t)>& read_past) {
  ImportedGedcom result;
  // NUL bytes are said by the decoding, with their line.
  if (const std::string refusal = gedcom_refusal(bytes.substr(0, 4096));
      !refusal.empty() && nul_run(bytes.substr(0, 4096)) == std::string_view::npos) {
    result.error = refusal;
    result.error_line = 1;
    return result;
  }
  const DecodedText decoded = decode_gedcom_bytes(bytes, read_past);
  if (!decoded.error.empty()) {
    result.error = decoded.error;
    result.error_line = decoded.error_line;
    return result;
  }
  result.encoding = decoded.encoding;
  for (const auto& w : decoded.warnings) result.warnings.push_back({w.line, w.text});
  // The tree is read from the bytes themselves where they are UTF-8, else from the text
  // decoded, which needs the bytes no more.
  const std::size_t text_at = decoded.is_converted ? 0 : static_cast<std::size_t>(decoded.unchanged.data() - bytes.data());
  if (read_past && decoded.is_converted) read_past(bytes.size());
  GedcomLineReader reader(decoded.utf8());
  FamilyTree tree = read_family_tree(reader, read_past && !decoded.is_converted
                                                 ? [&](std::size_t offset) { read_past(text_at + offset); }
                                                 : std::function<void(std::size_t)>());
  if (!reader.error.empty()) {
    result.error = reader.error;
    result.error_line = reader.error_line;
    return result;
  }
  for (const auto& w : reader.warnings) result.warnings.push_back({w.line, w.text});
  for (const auto& w : tree.warnings) result.warnings.push_back({w.line, w.text});
  result.from_kinroll = tree.from_kinroll;
  if (tree.individuals.empty()) {
    // A tree of nobody (an empty data base's export) is an empty data base; anything else
    // without a person is not a family tree.
    if (!tree.has_head) {
      result.error = "the file holds no INDI record, so there is no person to import";
      result.error_line = reader.lines;
      return result;
    }
    result.warnings.push_back({reader.lines, "the file holds no INDI record: the data base is empty"});
  } else {
    Importer importer(tree, result, options);
    int root_index = -1;
    if (!options.root.empty()) {
      const std::string wanted = bare_xref(options.root);
      const auto found = std::find_if(tree.individuals.begin(), tree.individuals.end(),
                                      [&wanted](const TreeIndividual& p) { return p.xref == wanted; });
      if (found == tree.individuals.end()) {
        result.error = "--root @" + wanted + "@: the file has no INDI record of that name";
        return result;
      }
      root_index = static_cast<int>(found - tree.individuals.begin());
    } else {
      root_index = importer.largest_family_start();
    }
    result.root = std::string(tree.individuals[static_cast<std::size_t>(root_index)].xref);
    importer.run(root_index);
  }
  std::stable_sort(result.warnings.begin(), result.warnings.end(),
                   [](const ImportWarning& a, const ImportWarning& b) { return a.line < b.line; });
  return result;
}

}  // namespace exchange
