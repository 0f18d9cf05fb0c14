// From GEDCOM records to individuals and families: what the data base keeps (names, sex,
// birth, death, marriage, note pads, parents and spouses) and a warning for all the rest.
// Records are read as they come; links are kept by xref and resolved once all are read.
#include "exchange/family_tree.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "exchange/person_names.h"

namespace exchange {
namespace {

struct NotKept {
  int first_line = 0;
  int count = 0;
};

// A link by xref (its number in the xref table), resolved when every record is read.
struct Link {
  int from = 0;    // the individual or family whose line it is
  int target = 0;  // the xref it names
  int line = 0;
  char kind = 0;   // 'c' a further FAMC, 's' FAMS, 'k' CHIL
};

// A note pointer: its text goes into the note pad at `at` once the note records are known.
struct NoteLink {
  int person = 0;
  std::size_t at = 0;
  int target = 0;
  int line = 0;
  std::string_view tag;
};

// Every xref the file names, numbered as first met, with the INDI, FAM and note record
// (when one) of that name: one open-addressing table, one look-up for every pointer.
class XrefTable {
 public:
  // The number of `xref`, given one when it is new.
  int intern(std::string_view xref) {
    if (keys_.size() * 2 >= slots_.size()) grow();
    const std::uint64_t h = hash(xref);
    const std::uint64_t tag = h & 0xFFFFFFFF00000000ull;
    for (std::size_t s = h & (slots_.size() - 1);; s = (s + 1) & (slots_.size() - 1)) {
      const std::uint64_t slot = slots_[s];
      if (slot == 0) {
        keys_.push_back(xref);
        individual.push_back(-1);
        family.push_back(-1);
        note.push_back(-1);
        slots_[s] = tag | keys_.size();
        return static_cast<int>(keys_.size()) - 1;
      }
      const std::size_t id = static_cast<std::size_t>(slot & 0xFFFFFFFFull) - 1;
      if ((slot & 0xFFFFFFFF00000000ull) == tag && keys_[id] == xref) return static_cast<int>(id);
    }
  }
  std::string_view name(int id) const { return keys_[static_cast<std::size_t>(id)]; }

  std::vector<int> individual;  // xref -> individual index, -1 none
  std::vector<int> family;
  std::vector<int> note;        // xref -> index in the note texts

 private:
  static std::uint64_t hash(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h ^ (h >> 29);
  }
  void grow() {
    std::vector<std::uint64_t> bigger(std::max<std::size_t>(64, slots_.size() * 2), 0);
    for (std::size_t id = 0; id < keys_.size(); ++id) {
      const std::uint64_t h = hash(keys_[id]);
      std::size_t s = h & (bigger.size() - 1);
      while (bigger[s] != 0) s = (s + 1) & (bigger.size() - 1);
      bigger[s] = (h & 0xFFFFFFFF00000000ull) | (id + 1);
    }
    slots_.swap(bigger);
  }
  std::vector<std::string_view> keys_;
  std::vector<std::uint64_t> slots_;  // the hash's high half and id + 1; 0 empty
};

bool is_void(std::string_view xref) { return xref == "VOID"; }

class TreeReader {
 public:
  explicit TreeReader(GedcomLineReader& reader) : reader_(reader) {}

  FamilyTree run() {
    GedcomRecord record;
    bool first = true;
    std::string_view last_tag;
    while (reader_.next(record)) {
      const GedcomLine& top = record.lines.front();
      if (first) {
        tree_.has_head = top.tag == "HEAD";
        const std::size_t source = tree_.has_head ? record.child(0, "SOUR") : std::string_view::npos;
        tree_.from_kinroll = source != std::string_view::npos && record.lines[source].value == "KINROLL";
      }
      first = false;
      last_tag = top.tag;
      read_record(record);
    }
    resolve();
    for (const auto& [what, kept] : not_kept_) {
      std::string text = what + " not kept";
      if (kept.count > 1) text += " (" + std::to_string(kept.count) + " times, the first here)";
      tree_.warnings.push_back({kept.first_line, text});
    }
    if (!reader_.error.empty()) return std::move(tree_);
    if (last_tag != "TRLR") tree_.warnings.push_back({reader_.lines, "the file has no TRLR line at its end; read to the end"});
    if (!tree_.has_head) tree_.warnings.push_back({1, "the file does not begin with a HEAD record"});
    return std::move(tree_);
  }

 private:
  GedcomLineReader& reader_;
  FamilyTree tree_;
  XrefTable xrefs_;
  std::vector<std::string> notes_;  // NOTE and SNOTE records' texts
  std::map<std::string, NotKept> not_kept_;
  std::vector<Link> links_;
  std::vector<NoteLink> note_links_;

  static bool custom(std::string_view tag) { return !tag.empty() && tag[0] == '_'; }

  void warn(int line, std::string text) { tree_.warnings.push_back({line, std::move(text)}); }

  void skip(const std::string& context, const GedcomLine& line) {
    const std::string what = (custom(line.tag) ? "custom tag " : "") + context + std::string(line.tag);
    NotKept& kept = not_kept_[what];
    if (kept.count++ == 0) kept.first_line = line.line;
  }

  // Gives record `top` the number `index` in `table` unless a record of its kind and xref
  // came before it, which is kept (with a warning).
  bool first_of_its_xref(std::vector<int>& table, const GedcomLine& top, int index) {
    int& known = table[static_cast<std::size_t>(xrefs_.intern(top.xref))];
    if (known >= 0) {
      warn(top.line, "a second " + std::string(top.tag) + " @" + std::string(top.xref) + "@; not kept");
      return false;
    }
    known = index;
    return true;
  }

  void read_record(const GedcomRecord& record) {
    const GedcomLine& top = record.lines.front();
    const bool known = top.tag == "INDI" || top.tag == "FAM" || top.tag == "NOTE" || top.tag == "SNOTE";
    if (known && top.xref.empty()) {
      skip("record without xref ", top);
    } else if (top.tag == "INDI") {
      read_individual(record);
    } else if (top.tag == "FAM") {
      read_family(record);
    } else if (top.tag == "NOTE" || top.tag == "SNOTE") {
      if (first_of_its_xref(xrefs_.note, top, static_cast<int>(notes_.size()))) notes_.push_back(record.full_text(0));
    } else if (top.tag != "HEAD" && top.tag != "TRLR" && top.tag != "SUBM" && top.tag != "SUBN") {
      // Sources, repositories, media: the data base has no place for them.
      skip("record ", top);
    }
  }

  void read_event(const GedcomRecord& record, std::size_t i, TreeEvent& event, const std::string& context) {
    const GedcomLine& node = record.lines[i];
    if (event.line != 0) {
      skip(context + "further ", node);
      return;
    }
    event.line = node.line;
    for (std::size_t j = record.first_child(i); j < node.end; j = record.next_sibling(j)) {
      const GedcomLine& part = record.lines[j];
      const bool date = part.tag == "DATE";
      if (date || part.tag == "PLAC") {
        int& line = date ? event.date_line : event.place_line;
        if (line != 0) {
          // As Gramps reads it: the first is the event's.
          warn(part.line, "a second " + std::string(part.tag) + " of this " + std::string(node.tag) + "; the first (line " +
                              std::to_string(line) + ") is kept");
          continue;
        }
        line = part.line;
        (date ? event.date : event.place) = part.value;
        for (std::size_t k = record.first_child(j); k < part.end; k = record.next_sibling(k))
          skip(context + std::string(node.tag) + " " + std::string(part.tag) + " ", record.lines[k]);
      } else {
        skip(context + std::string(node.tag) + " ", part);
      }
    }
    if (event.date_line == 0) event.date_line = node.line;
  }

  void read_note(const GedcomRecord& record, std::size_t i, int person) {
    TreeIndividual& p = tree_.individuals[static_cast<std::size_t>(person)];
    const GedcomLine& node = record.lines[i];
    if (node.is_pointer && is_void(record.pointer(i))) return;
    if (p.note_line == 0) p.note_line = node.line;
    if (!p.notes.empty() || (!note_links_.empty() && note_links_.back().person == person)) p.notes += '\n';
    if (node.is_pointer) {
      note_links_.push_back({person, p.notes.size(), xrefs_.intern(record.pointer(i)), node.line, node.tag});
      return;
    }
    p.notes += record.full_text(i);
  }

  void read_name(const GedcomRecord& record, std::size_t i, TreeIndividual& person) {
    const GedcomLine& node = record.lines[i];
    if (person.name_line != 0) {
      skip("INDI further ", node);
      return;
    }
    person.name_line = node.line;
    std::string_view given, surname;
    for (std::size_t j = record.first_child(i); j < node.end; j = record.next_sibling(j)) {
      const GedcomLine& part = record.lines[j];
      if (part.tag == "GIVN") given = part.value;
      else if (part.tag == "SURN") surname = part.value;
      else skip("NAME ", part);
    }
    PersonName name = person_name(node.value);
    if (name.text.empty() && (!given.empty() || !surname.empty()))
      name = person_name(std::string(given) + (surname.empty() ? "" : " /" + std::string(surname) + "/"));
    person.name = std::move(name.text);
    person.surname_start = name.surname_start;
    person.surname_length = name.surname_length;
  }

  void read_individual(const GedcomRecord& record) {
    const GedcomLine& top = record.lines.front();
    const int index = static_cast<int>(tree_.individuals.size());
    if (!first_of_its_xref(xrefs_.individual, top, index)) return;
    TreeIndividual& person = tree_.individuals.emplace_back();
    person.xref = top.xref;
    person.line = top.line;
    for (std::size_t i = record.first_child(0); i < top.end; i = record.next_sibling(i)) {
      const GedcomLine& node = record.lines[i];
      if (node.tag == "NAME") {
        read_name(record, i, person);
      } else if (node.tag == "SEX") {
        person.sex = node.value == "M" ? 'M' : node.value == "F" ? 'F' : ' ';
      } else if (node.tag == "BIRT") {
        read_event(record, i, person.birth, "INDI ");
      } else if (node.tag == "DEAT") {
        read_event(record, i, person.death, "INDI ");
      } else if (node.tag == "NOTE" || node.tag == "SNOTE") {
        read_note(record, i, index);
      } else if (node.tag == "FAMC" || node.tag == "FAMS") {
        add_link(record, i, index, node.tag == "FAMC" ? 'c' : 's');
        for (std::size_t j = record.first_child(i); j < node.end; j = record.next_sibling(j))
          if (record.lines[j].tag != "PEDI" || record.lines[j].value != "birth") skip(std::string(node.tag) + " ", record.lines[j]);
      } else {
        skip("INDI ", node);
      }
    }
  }

  void read_family(const GedcomRecord& record) {
    const GedcomLine& top = record.lines.front();
    const int index = static_cast<int>(tree_.families.size());
    if (!first_of_its_xref(xrefs_.family, top, index)) return;
    TreeFamily& family = tree_.families.emplace_back();
    family.xref = top.xref;
    family.line = top.line;
    for (std::size_t i = record.first_child(0); i < top.end; i = record.next_sibling(i)) {
      const GedcomLine& node = record.lines[i];
      const char kind = node.tag == "HUSB" ? 'h' : node.tag == "WIFE" ? 'w' : node.tag == "CHIL" ? 'k' : 0;
      if (kind != 0) {
        add_link(record, i, index, kind);
        for (std::size_t j = record.first_child(i); j < node.end; j = record.next_sibling(j))
          skip(std::string(node.tag) + " ", record.lines[j]);
      } else if (node.tag == "MARR") {
        read_event(record, i, family.marriage, "FAM ");
      } else {
        skip("FAM ", node);
      }
    }
  }

  // GEDCOM 7's @VOID@ is a pointer to nothing, said on purpose: no link and no warning.
  void add_link(const GedcomRecord& record, std::size_t i, int from, char kind) {
    const GedcomLine& node = record.lines[i];
    if (!node.is_pointer) {
      warn(node.line, std::string(node.tag) + " \"" + std::string(node.value) + "\" is no pointer to a record; the link is left out");
      return;
    }
    if (is_void(record.pointer(i))) return;
    const int target = xrefs_.intern(record.pointer(i));
    if (kind == 'c') {
      TreeIndividual& person = tree_.individuals[static_cast<std::size_t>(from)];
      if (person.famc < 0) {
        person.famc = target;
        person.famc_line = node.line;
        return;
      }
    }
    if (kind == 'h' || kind == 'w') {
      TreeFamily& family = tree_.families[static_cast<std::size_t>(from)];
      int& slot = kind == 'h' ? family.husband : family.wife;
      if (slot >= 0) {
        skip("FAM further ", node);
        return;
      }
      slot = target;
      (kind == 'h' ? family.husband_line : family.wife_line) = node.line;
      return;
    }
    links_.push_back({from, target, node.line, kind});
  }

  // The record xref `target` names in `table`, or -1 with a warning.
  int find(const std::vector<int>& table, int target, int line, std::string_view tag, const char* kind) {
    if (const int found = table[static_cast<std::size_t>(target)]; found >= 0) return found;
    warn(line, std::string(tag) + " @" + std::string(xrefs_.name(target)) + "@ names no " + kind + " record; the link is left out");
    return -1;
  }

  void add_child(int person, int family, int line) {
    TreeIndividual& child = tree_.individuals[static_cast<std::size_t>(person)];
    if (child.child_of == family) return;
    if (child.child_of >= 0) {
      warn(line, "@" + std::string(child.xref) + "@ is a child in two families; only @" +
                     std::string(tree_.families[static_cast<std::size_t>(child.child_of)].xref) + "@ is kept");
      return;
    }
    child.child_of = family;
    child.child_of_line = line;
    tree_.families[static_cast<std::size_t>(family)].children.push_back(person);
  }

  // A person's marriages in the order of the person's FAMS lines, as GEDCOM orders them;
  // families the person's record does not name follow in the order of the file.
  void order_marriages() {
    std::vector<std::vector<int>> named(tree_.individuals.size());
    for (const Link& link : links_)
      if (link.kind == 's')
        if (const int f = xrefs_.family[static_cast<std::size_t>(link.target)]; f >= 0) named[static_cast<std::size_t>(link.from)].push_back(f);
    for (std::size_t i = 0; i < named.size(); ++i) {
      if (named[i].empty()) continue;
      std::vector<int>& own = tree_.individuals[i].spouse_in;
      auto rank = [&](int f) {
        const auto at = std::find(named[i].begin(), named[i].end(), f);
        return at == named[i].end() ? named[i].size() : static_cast<std::size_t>(at - named[i].begin());
      };
      std::stable_sort(own.begin(), own.end(), [&](int a, int b) { return rank(a) < rank(b); });
    }
  }

  // Spouses in the families' order; then children, the persons' own FAMC lines first: their
  // order says which family a child of two belongs to.
  void resolve() {
    for (std::size_t f = 0; f < tree_.families.size(); ++f) {
      TreeFamily& family = tree_.families[f];
      const int husband = family.husband < 0 ? -1 : find(xrefs_.individual, family.husband, family.husband_line, "HUSB", "INDI");
      const int wife = family.wife < 0 ? -1 : find(xrefs_.individual, family.wife, family.wife_line, "WIFE", "INDI");
      family.husband = husband;
      family.wife = wife;
      if (wife >= 0 && wife == husband) {
        warn(family.wife_line, "@" + std::string(tree_.individuals[static_cast<std::size_t>(wife)].xref) +
                                   "@ is both husband and wife of @" + std::string(family.xref) + "@; the WIFE link is left out");
        family.wife = -1;
      }
      for (const int person : {family.husband, family.wife})
        if (person >= 0) tree_.individuals[static_cast<std::size_t>(person)].spouse_in.push_back(static_cast<int>(f));
    }
    std::stable_sort(links_.begin(), links_.end(), [](const Link& a, const Link& b) { return a.line < b.line; });
    order_marriages();
    for (std::size_t i = 0; i < tree_.individuals.size(); ++i) {
      const TreeIndividual& person = tree_.individuals[i];
      if (person.famc < 0) continue;
      if (const int family = find(xrefs_.family, person.famc, person.famc_line, "FAMC", "FAM"); family >= 0)
        add_child(static_cast<int>(i), family, person.famc_line);
    }
    for (const Link& link : links_) {
      if (link.kind == 's') find(xrefs_.family, link.target, link.line, "FAMS", "FAM");  // HUSB and WIFE make the link
      if (link.kind == 'c')
        if (const int family = find(xrefs_.family, link.target, link.line, "FAMC", "FAM"); family >= 0) add_child(link.from, family, link.line);
    }
    for (const Link& link : links_)
      if (link.kind == 'k')
        if (const int person = find(xrefs_.individual, link.target, link.line, "CHIL", "INDI"); person >= 0) add_child(person, link.from, link.line);
    // Note texts spliced in from the back, so that each place stays where it was.
    for (auto it = note_links_.rbegin(); it != note_links_.rend(); ++it) {
      std::string& notes = tree_.individuals[static_cast<std::size_t>(it->person)].notes;
      if (const int found = xrefs_.note[static_cast<std::size_t>(it->target)]; found >= 0) {
        notes.insert(it->at, notes_[static_cast<std::size_t>(found)]);
        continue;
      }
      warn(it->line, std::string(it->tag) + " @" + std::string(xrefs_.name(it->target)) + "@ names no NOTE record; the link is left out");
      // The line break put before it goes with it.
      if (it->at > 0 && notes[it->at - 1] == '\n') notes.erase(it->at - 1, 1);
      else if (it->at < notes.size() && notes[it->at] == '\n') notes.erase(it->at, 1);
    }
  }
};

}  // namespace

FamilyTree read_family_tree(GedcomLineReader& reader) { return TreeReader(reader).run(); }

}  // namespace exchange
