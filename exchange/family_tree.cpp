// From GEDCOM records to individuals and families: what the data base keeps (names, sex,
// birth, death, marriage, note pads, parents and spouses) and a warning for all the rest.
// Records are read as they come; links are kept by xref and resolved once all are read.
#include "exchange/family_tree.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <unordered_map>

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
  int target = 0;
  int line = 0;
  std::string_view tag;
};

// Every xref the file names, numbered as first met, with the INDI, FAM and note record
// (when one) of that name: one look-up for every pointer. Most programs name records by a
// letter or two and a number (I12, F7): those are found by their number in a list for each
// prefix, where the records of a kind lie in order, and the rest in an open-addressing
// table. The names are copied close together, so that a look-up does not reach into the
// whole text.
class XrefTable {
 public:
  // The number of `xref`, given one when it is new.
  int intern(std::string_view xref) {
    std::vector<int>* numbered = nullptr;
    std::size_t number = 0;
    if (numbered_name(xref, number)) {
      numbered = numbers_of(xref.substr(0, xref.find_last_not_of("0123456789") + 1));
      if (numbered != nullptr && number < numbered->size() && (*numbered)[number] >= 0) return (*numbered)[number];
    }
    if (hashed_ * 2 >= slots_.size()) grow();
    const std::uint64_t h = hash(xref);
    const std::uint64_t tag = h & 0xFFFFFFFF00000000ull;
    std::size_t s = h & (slots_.size() - 1);
    for (;; s = (s + 1) & (slots_.size() - 1)) {
      const std::uint64_t slot = slots_[s];
      if (slot == 0) break;
      const std::size_t id = static_cast<std::size_t>(slot & 0xFFFFFFFFull) - 1;
      if ((slot & 0xFFFFFFFF00000000ull) == tag && keys_[id] == xref) return static_cast<int>(id);
    }
    keys_.push_back(copy(xref));
    individual.push_back(-1);
    family.push_back(-1);
    note.push_back(-1);
    const int id = static_cast<int>(keys_.size()) - 1;
    // A list grows only as far as the names it holds make worth it.
    if (numbered != nullptr && number < 4 * keys_.size() + kListStart) {
      if (number >= numbered->size()) numbered->resize(std::max(number + 1, numbered->size() * 2), -1);
      (*numbered)[number] = id;
      return id;
    }
    slots_[s] = tag | keys_.size();
    ++hashed_;
    return id;
  }
  // The name of xref `id`, which lasts as long as the table.
  std::string_view name(int id) const { return keys_[static_cast<std::size_t>(id)]; }

  std::vector<int> individual;  // xref -> individual index, -1 none
  std::vector<int> family;
  std::vector<int> note;        // xref -> index in the note records

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  static constexpr std::size_t kListStart = 64 * 1024;
  static constexpr std::size_t kMaxPrefixes = 16;

  // A name of a prefix without digits and a number without a leading zero (so that each
  // name has one spelling), and that number.
  static bool numbered_name(std::string_view xref, std::size_t& number) {
    const std::size_t digits = xref.size() - (xref.find_last_not_of("0123456789") + 1);
    if (digits == 0 || digits > 9 || digits == xref.size() || xref[xref.size() - digits] == '0') return false;
    number = 0;
    for (const char c : xref.substr(xref.size() - digits)) number = number * 10 + static_cast<std::size_t>(c - '0');
    return true;
  }
  // The list of the names with `prefix`, or none when there are too many prefixes.
  std::vector<int>* numbers_of(std::string_view prefix) {
    for (auto& [known, list] : numbered_)
      if (known == prefix) return &list;
    if (numbered_.size() >= kMaxPrefixes) return nullptr;
    return &numbered_.emplace_back(std::string(prefix), std::vector<int>()).second;
  }

  static std::uint64_t hash(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h ^ (h >> 29);
  }
  void grow() {
    std::vector<std::uint64_t> bigger(std::max<std::size_t>(64, slots_.size() * 2), 0);
    for (const std::uint64_t slot : slots_) {
      if (slot == 0) continue;
      const std::size_t id = static_cast<std::size_t>(slot & 0xFFFFFFFFull) - 1;
      const std::uint64_t h = hash(keys_[id]);
      std::size_t s = h & (bigger.size() - 1);
      while (bigger[s] != 0) s = (s + 1) & (bigger.size() - 1);
      bigger[s] = (h & 0xFFFFFFFF00000000ull) | (id + 1);
    }
    slots_.swap(bigger);
  }
  // A lasting copy of `text`, in blocks that never move.
  std::string_view copy(std::string_view text) {
    if (text.size() > kBlock / 4) {
      char* own = blocks_.emplace_back(std::make_unique<char[]>(text.size())).get();
      std::copy(text.begin(), text.end(), own);
      // The block being filled stays the last one.
      if (blocks_.size() > 1) std::swap(blocks_[blocks_.size() - 1], blocks_[blocks_.size() - 2]);
      return {own, text.size()};
    }
    if (blocks_.empty() || used_ + text.size() > kBlock) {
      blocks_.push_back(std::make_unique<char[]>(kBlock));
      used_ = 0;
    }
    char* at = blocks_.back().get() + used_;
    std::copy(text.begin(), text.end(), at);
    used_ += text.size();
    return {at, text.size()};
  }
  std::vector<std::string_view> keys_;
  std::vector<std::uint64_t> slots_;  // the hash's high half and id + 1; 0 empty
  std::size_t hashed_ = 0;             // the names in slots_
  std::vector<std::pair<std::string, std::vector<int>>> numbered_;  // prefix -> number -> id, -1 none
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t used_ = kBlock;
};

bool is_void(std::string_view xref) { return xref == "VOID"; }

// How much text is read between the times the reading says how far it is.
constexpr std::size_t kPiece = std::size_t{1} << 20;

}  // namespace

// Reads the structure of every record once, saying all that is not kept; and reads a
// record's details again, silently, when the import asks for them.
class TreeReader {
 public:
  explicit TreeReader(std::string_view text) : again_(text) {}

  static FamilyTree read(GedcomLineReader& reader, const std::function<void(std::size_t)>& read_past) {
    FamilyTree tree;
    tree.reader_ = std::make_unique<TreeReader>(reader.text());
    tree.reader_->run(reader, tree, read_past);
    return tree;
  }

  void run(GedcomLineReader& reader, FamilyTree& tree, const std::function<void(std::size_t)>& read_past) {
    tree_ = &tree;
    std::size_t said = 0;
    GedcomRecord record;
    bool first = true;
    std::string_view last_tag;
    while (reader.next(record)) {
      const GedcomLine& top = record.lines.front();
      if (first) {
        tree.has_head = top.tag == "HEAD";
        const std::size_t source = tree.has_head ? record.child(0, "SOUR") : std::string_view::npos;
        tree.from_kinroll = source != std::string_view::npos && record.lines[source].value == "KINROLL";
      }
      first = false;
      last_tag = top.tag;
      read_record(record, reader.record_offset());
      if (read_past && reader.record_offset() - said >= kPiece) read_past(said = reader.record_offset());
    }
    resolve();
    std::vector<std::pair<std::string_view, NotKept>> not_kept(not_kept_.begin(), not_kept_.end());
    std::sort(not_kept.begin(), not_kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [what, kept] : not_kept) {
      std::string text = std::string(what) + " not kept";
      if (kept.count > 1) text += " (" + std::to_string(kept.count) + " times, the first here)";
      tree.warnings.push_back({kept.first_line, text});
    }
    not_kept_.clear();
    links_ = {};
    note_links_ = {};
    if (reader.error.empty()) {
      if (last_tag != "TRLR") tree.warnings.push_back({reader.lines, "the file has no TRLR line at its end; read to the end"});
      if (!tree.has_head) tree.warnings.push_back({1, "the file does not begin with a HEAD record"});
    }
    structure_ = false;
  }

  PersonDetails details(FamilyTree& tree, int i) {
    return read_again(tree, tree.individuals[static_cast<std::size_t>(i)], i, &TreeReader::read_individual);
  }

  TreeEvent marriage(FamilyTree& tree, int f) {
    return read_again(tree, tree.families[static_cast<std::size_t>(f)], f, &TreeReader::read_family);
  }

 private:
  // What `read` takes from the record of individual or family `index`, read again silently.
  template <typename Out, typename Record>
  Out read_again(FamilyTree& tree, const Record& made, int index, void (TreeReader::*read)(const GedcomRecord&, int, Out&)) {
    tree_ = &tree;
    Out out;
    if (again_.record_at(made.offset, made.line, record_)) (this->*read)(record_, index, out);
    again_.warnings.clear();
    return out;
  }

  FamilyTree* tree_ = nullptr;
  bool structure_ = true;        // reading the structure (else details: no warnings, no links)
  GedcomLineReader again_;       // reads a record again for its details
  GedcomRecord record_;
  XrefTable xrefs_;
  std::vector<std::pair<std::size_t, int>> note_records_;  // NOTE and SNOTE records: offset, line
  std::unordered_map<int, std::string> note_texts_;        // the texts of those read
  std::unordered_map<std::string, NotKept> not_kept_;
  std::string what_;             // the name of a part not kept, being put together
  std::vector<Link> links_;
  std::vector<NoteLink> note_links_;

  static bool custom(std::string_view tag) { return !tag.empty() && tag[0] == '_'; }

  void warn(int line, std::string text) {
    if (structure_) tree_->warnings.push_back({line, std::move(text)});
  }

  // A line the data base has no place for, counted under its context's words and its tag.
  void skip(const GedcomLine& line, std::initializer_list<std::string_view> context) {
    if (!structure_) return;
    what_.clear();
    if (custom(line.tag)) what_ += "custom tag ";
    for (const std::string_view word : context) what_ += word;
    what_ += line.tag;
    auto found = not_kept_.find(what_);
    if (found == not_kept_.end()) found = not_kept_.emplace(what_, NotKept{line.line, 0}).first;
    ++found->second.count;
  }

  // Gives record `top` the number `index` in `table` unless a record of its kind and xref
  // came before it, which is kept (with a warning); its xref's lasting name, or "" when not.
  std::string_view first_of_its_xref(std::vector<int>& table, const GedcomLine& top, int index) {
    const int id = xrefs_.intern(top.xref);
    int& known = table[static_cast<std::size_t>(id)];
    if (known >= 0) {
      warn(top.line, "a second " + std::string(top.tag) + " @" + std::string(top.xref) + "@; not kept");
      return {};
    }
    known = index;
    return xrefs_.name(id);
  }

  // The index of a new INDI or FAM record in `records`, which begins at `offset`, or -1 when
  // one of its xref came before.
  template <typename Record>
  int new_record(std::deque<Record>& records, std::vector<int>& table, const GedcomLine& top, std::size_t offset) {
    const int index = static_cast<int>(records.size());
    const std::string_view xref = first_of_its_xref(table, top, index);
    if (xref.empty()) return -1;
    Record& made = records.emplace_back();
    made.xref = xref;
    made.line = top.line;
    made.offset = offset;
    return index;
  }

  void read_record(const GedcomRecord& record, std::size_t offset) {
    const GedcomLine& top = record.lines.front();
    const bool known = top.tag == "INDI" || top.tag == "FAM" || top.tag == "NOTE" || top.tag == "SNOTE";
    if (known && top.xref.empty()) {
      skip(top, {"record without xref "});
    } else if (top.tag == "INDI") {
      PersonDetails scratch;
      if (const int index = new_record(tree_->individuals, xrefs_.individual, top, offset); index >= 0)
        read_individual(record, index, scratch);
    } else if (top.tag == "FAM") {
      TreeEvent scratch;
      if (const int index = new_record(tree_->families, xrefs_.family, top, offset); index >= 0) read_family(record, index, scratch);
    } else if (top.tag == "NOTE" || top.tag == "SNOTE") {
      if (!first_of_its_xref(xrefs_.note, top, static_cast<int>(note_records_.size())).empty())
        note_records_.emplace_back(offset, top.line);
    } else if (top.tag != "HEAD" && top.tag != "TRLR" && top.tag != "SUBM" && top.tag != "SUBN") {
      // Sources, repositories, media: the data base has no place for them.
      skip(top, {"record "});
    }
  }

  void read_event(const GedcomRecord& record, std::size_t i, TreeEvent& event, std::string_view context) {
    const GedcomLine& node = record.lines[i];
    if (event.line != 0) {
      skip(node, {context, "further "});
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
          skip(record.lines[k], {context, node.tag, " ", part.tag, " "});
      } else {
        skip(part, {context, node.tag, " "});
      }
    }
    if (event.date_line == 0) event.date_line = node.line;
  }

  // The text of note record `index`, read once however many persons point to it.
  const std::string& note_text(int index) {
    auto known = note_texts_.find(index);
    if (known != note_texts_.end()) return known->second;
    const auto [offset, line] = note_records_[static_cast<std::size_t>(index)];
    GedcomRecord note;
    return note_texts_.emplace(index, again_.record_at(offset, line, note) ? note.full_text(0) : std::string()).first->second;
  }

  // A person's NOTE lines in order, each after a line break; a note record's text goes where
  // its pointer stands, and a pointer to no note record takes its line break with it.
  void read_notes(const GedcomRecord& record, int person, PersonDetails& details) {
    struct Pointer {
      std::size_t at;
      int target;
    };
    std::vector<Pointer> pointers;
    for (std::size_t i = record.first_child(0); i < record.lines[0].end; i = record.next_sibling(i)) {
      const GedcomLine& node = record.lines[i];
      if (node.tag != "NOTE" && node.tag != "SNOTE") continue;
      if (node.is_pointer && is_void(record.pointer(i))) continue;
      if (details.note_line == 0) details.note_line = node.line;
      if (structure_) {
        if (node.is_pointer) note_links_.push_back({person, xrefs_.intern(record.pointer(i)), node.line, node.tag});
        continue;
      }
      if (!details.notes.empty() || !pointers.empty()) details.notes += '\n';
      if (node.is_pointer) {
        pointers.push_back({details.notes.size(), xrefs_.intern(record.pointer(i))});
        continue;
      }
      details.notes += record.full_text(i);
    }
    // Spliced in from the back, so that each place stays where it was.
    std::string& notes = details.notes;
    for (auto it = pointers.rbegin(); it != pointers.rend(); ++it) {
      if (const int found = xrefs_.note[static_cast<std::size_t>(it->target)]; found >= 0) {
        notes.insert(it->at, note_text(found));
        continue;
      }
      if (it->at > 0 && notes[it->at - 1] == '\n') notes.erase(it->at - 1, 1);
      else if (it->at < notes.size() && notes[it->at] == '\n') notes.erase(it->at, 1);
    }
  }

  void read_name(const GedcomRecord& record, std::size_t i, PersonDetails& person) {
    const GedcomLine& node = record.lines[i];
    if (person.name_line != 0) {
      skip(node, {"INDI further "});
      return;
    }
    person.name_line = node.line;
    std::string_view given, surname;
    for (std::size_t j = record.first_child(i); j < node.end; j = record.next_sibling(j)) {
      const GedcomLine& part = record.lines[j];
      if (part.tag == "GIVN") given = part.value;
      else if (part.tag == "SURN") surname = part.value;
      else skip(part, {"NAME "});
    }
    if (structure_) return;
    PersonName name = person_name(node.value);
    if (name.text.empty() && (!given.empty() || !surname.empty()))
      name = person_name(std::string(given) + (surname.empty() ? "" : " /" + std::string(surname) + "/"));
    person.name = std::move(name.text);
    person.surname_start = name.surname_start;
    person.surname_length = name.surname_length;
  }

  void read_individual(const GedcomRecord& record, int index, PersonDetails& details) {
    const GedcomLine& top = record.lines.front();
    for (std::size_t i = record.first_child(0); i < top.end; i = record.next_sibling(i)) {
      const GedcomLine& node = record.lines[i];
      if (node.tag == "NAME") {
        read_name(record, i, details);
      } else if (node.tag == "SEX") {
        if (structure_) tree_->individuals[static_cast<std::size_t>(index)].sex = node.value == "M" ? 'M' : node.value == "F" ? 'F' : ' ';
      } else if (node.tag == "BIRT") {
        read_event(record, i, details.birth, "INDI ");
      } else if (node.tag == "DEAT") {
        read_event(record, i, details.death, "INDI ");
      } else if (node.tag == "NOTE" || node.tag == "SNOTE") {
        // Read below, all together.
      } else if (node.tag == "FAMC" || node.tag == "FAMS") {
        add_link(record, i, index, node.tag == "FAMC" ? 'c' : 's');
        for (std::size_t j = record.first_child(i); j < node.end; j = record.next_sibling(j))
          if (record.lines[j].tag != "PEDI" || record.lines[j].value != "birth") skip(record.lines[j], {node.tag, " "});
      } else {
        skip(node, {"INDI "});
      }
    }
    read_notes(record, index, details);
  }

  void read_family(const GedcomRecord& record, int index, TreeEvent& marriage) {
    const GedcomLine& top = record.lines.front();
    for (std::size_t i = record.first_child(0); i < top.end; i = record.next_sibling(i)) {
      const GedcomLine& node = record.lines[i];
      const char kind = node.tag == "HUSB" ? 'h' : node.tag == "WIFE" ? 'w' : node.tag == "CHIL" ? 'k' : 0;
      if (kind != 0) {
        add_link(record, i, index, kind);
        for (std::size_t j = record.first_child(i); j < node.end; j = record.next_sibling(j))
          skip(record.lines[j], {node.tag, " "});
      } else if (node.tag == "MARR") {
        read_event(record, i, marriage, "FAM ");
      } else {
        skip(node, {"FAM "});
      }
    }
  }

  // GEDCOM 7's @VOID@ is a pointer to nothing, said on purpose: no link and no warning.
  void add_link(const GedcomRecord& record, std::size_t i, int from, char kind) {
    if (!structure_) return;
    const GedcomLine& node = record.lines[i];
    if (!node.is_pointer) {
      warn(node.line, std::string(node.tag) + " \"" + std::string(node.value) + "\" is no pointer to a record; the link is left out");
      return;
    }
    if (is_void(record.pointer(i))) return;
    const int target = xrefs_.intern(record.pointer(i));
    if (kind == 'c') {
      TreeIndividual& person = tree_->individuals[static_cast<std::size_t>(from)];
      if (person.famc < 0) {
        person.famc = target;
        person.famc_line = node.line;
        return;
      }
    }
    if (kind == 'h' || kind == 'w') {
      TreeFamily& family = tree_->families[static_cast<std::size_t>(from)];
      int& slot = kind == 'h' ? family.husband : family.wife;
      if (slot >= 0) {
        skip(node, {"FAM further "});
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
    TreeIndividual& child = tree_->individuals[static_cast<std::size_t>(person)];
    if (child.child_of == family) return;
    if (child.child_of >= 0) {
      warn(line, "@" + std::string(child.xref) + "@ is a child in two families; only @" +
                     std::string(tree_->families[static_cast<std::size_t>(child.child_of)].xref) + "@ is kept");
      return;
    }
    child.child_of = family;
    child.child_of_line = line;
    tree_->families[static_cast<std::size_t>(family)].children.push_back(person);
  }

  // A person's marriages in the order of the person's FAMS lines, as GEDCOM orders them;
  // families the person's record does not name follow in the order of the file. The links
  // are in line order, so each person's FAMS links come together.
  void order_marriages() {
    std::vector<int> named;
    auto order = [&](int person) {
      if (person < 0 || named.empty()) return;
      const std::span<int> own = tree_->spouse_families_of(person);
      auto rank = [&](int f) {
        const auto at = std::find(named.begin(), named.end(), f);
        return static_cast<std::size_t>(at - named.begin());
      };
      std::stable_sort(own.begin(), own.end(), [&](int a, int b) { return rank(a) < rank(b); });
    };
    int person = -1;
    for (const Link& link : links_) {
      if (link.kind != 's') continue;
      if (link.from != person) {
        order(person);
        named.clear();
        person = link.from;
      }
      if (const int f = xrefs_.family[static_cast<std::size_t>(link.target)]; f >= 0) named.push_back(f);
    }
    order(person);
  }

  // Spouses in the families' order; then children, the persons' own FAMC lines first: their
  // order says which family a child of two belongs to.
  void resolve() {
    for (std::size_t f = 0; f < tree_->families.size(); ++f) {
      TreeFamily& family = tree_->families[f];
      const int husband = family.husband < 0 ? -1 : find(xrefs_.individual, family.husband, family.husband_line, "HUSB", "INDI");
      const int wife = family.wife < 0 ? -1 : find(xrefs_.individual, family.wife, family.wife_line, "WIFE", "INDI");
      family.husband = husband;
      family.wife = wife;
      if (wife >= 0 && wife == husband) {
        warn(family.wife_line, "@" + std::string(tree_->individuals[static_cast<std::size_t>(wife)].xref) +
                                   "@ is both husband and wife of @" + std::string(family.xref) + "@; the WIFE link is left out");
        family.wife = -1;
      }
      for (const int person : {family.husband, family.wife})
        if (person >= 0) ++tree_->individuals[static_cast<std::size_t>(person)].spouse_count;
    }
    // Each person's families one after the other, in one list.
    std::uint32_t first = 0;
    for (TreeIndividual& person : tree_->individuals) {
      person.spouse_first = first;
      first += person.spouse_count;
      person.spouse_count = 0;
    }
    tree_->spouse_families.resize(first);
    for (std::size_t f = 0; f < tree_->families.size(); ++f)
      for (const int person : {tree_->families[f].husband, tree_->families[f].wife})
        if (person >= 0) {
          TreeIndividual& p = tree_->individuals[static_cast<std::size_t>(person)];
          tree_->spouse_families[p.spouse_first + p.spouse_count++] = static_cast<int>(f);
        }
    std::stable_sort(links_.begin(), links_.end(), [](const Link& a, const Link& b) { return a.line < b.line; });
    order_marriages();
    for (std::size_t i = 0; i < tree_->individuals.size(); ++i) {
      const TreeIndividual& person = tree_->individuals[i];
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
    // A note record's text goes where its pointer stands (read with the details); the
    // pointers to none are said here, from the back as the texts are spliced.
    for (auto it = note_links_.rbegin(); it != note_links_.rend(); ++it)
      if (xrefs_.note[static_cast<std::size_t>(it->target)] < 0)
        warn(it->line, std::string(it->tag) + " @" + std::string(xrefs_.name(it->target)) + "@ names no NOTE record; the link is left out");
  }
};

FamilyTree::FamilyTree() = default;
FamilyTree::FamilyTree(FamilyTree&&) noexcept = default;
FamilyTree& FamilyTree::operator=(FamilyTree&&) noexcept = default;
FamilyTree::~FamilyTree() = default;

const PersonDetails& FamilyTree::details(int i) {
  auto found = details_.find(i);
  if (found == details_.end()) found = details_.emplace(i, reader_->details(*this, i)).first;
  return found->second;
}

const TreeEvent& FamilyTree::marriage(int f) {
  auto found = marriages_.find(f);
  if (found == marriages_.end()) found = marriages_.emplace(f, reader_->marriage(*this, f)).first;
  return found->second;
}

FamilyTree read_family_tree(GedcomLineReader& reader, const std::function<void(std::size_t)>& read_past) {
  return TreeReader::read(reader, read_past);
}

}  // namespace exchange
