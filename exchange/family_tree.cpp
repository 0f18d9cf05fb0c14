// From GEDCOM records to individuals and families: what the data base keeps (names, sex,
// birth, death, marriage, note pads, parents and spouses) and a warning for all the rest.
#include "exchange/family_tree.h"

#include <map>
#include <set>
#include <tuple>

#include "exchange/person_names.h"

namespace exchange {
namespace {

struct NotKept {
  int first_line = 0;
  int count = 0;
};

class TreeReader {
 public:
  explicit TreeReader(const ParsedGedcom& parsed) : parsed_(parsed) {}

  FamilyTree run(int last_line) {
    index_records();
    for (const auto& record : parsed_.records) {
      if (record.tag == "INDI") read_individual(record);
    }
    for (const auto& record : parsed_.records) {
      if (record.tag == "FAM") read_family(record);
    }
    link_children();
    for (const auto& [what, kept] : not_kept_) {
      std::string text = what + " not kept";
      if (kept.count > 1) text += " (" + std::to_string(kept.count) + " times, the first here)";
      tree_.warnings.push_back({kept.first_line, text});
    }
    if (parsed_.records.empty() || parsed_.records.back().tag != "TRLR")
      tree_.warnings.push_back({last_line, "the file has no TRLR line at its end; read to the end"});
    if (parsed_.records.empty() || parsed_.records.front().tag != "HEAD")
      tree_.warnings.push_back({1, "the file does not begin with a HEAD record"});
    return std::move(tree_);
  }

 private:
  const ParsedGedcom& parsed_;
  FamilyTree tree_;
  std::map<std::string_view, int, std::less<>> individual_index_;
  std::map<std::string_view, int, std::less<>> family_index_;
  std::map<std::string_view, const GedcomNode*, std::less<>> notes_;
  std::map<std::string, NotKept> not_kept_;
  // (individual, family) links a FAMC line makes, with its line, to join with CHIL.
  std::vector<std::tuple<int, int, int>> famc_;
  std::vector<std::tuple<int, int, int>> chil_;  // and those a CHIL line makes

  static bool custom(std::string_view tag) { return !tag.empty() && tag[0] == '_'; }

  void skip(const std::string& context, const GedcomNode& node) {
    const std::string what = (custom(node.tag) ? "custom tag " : "") + context + std::string(node.tag);
    NotKept& kept = not_kept_[what];
    if (kept.count++ == 0) kept.first_line = node.line;
  }

  void index_records() {
    for (const auto& record : parsed_.records) {
      if (record.tag == "INDI" && !record.xref.empty()) {
        individual_index_.emplace(record.xref, static_cast<int>(individual_index_.size()));
      } else if (record.tag == "FAM" && !record.xref.empty()) {
        family_index_.emplace(record.xref, static_cast<int>(family_index_.size()));
      } else if (record.tag == "NOTE" && !record.xref.empty()) {
        notes_.emplace(record.xref, &record);
      } else if (record.tag != "HEAD" && record.tag != "TRLR" && record.tag != "SUBM" && record.tag != "SUBN") {
        // Sources, repositories, media: the data base has no place for them.
        skip(record.tag == "INDI" || record.tag == "FAM" ? "record without xref " : "record ", record);
      }
    }
    tree_.individuals.resize(individual_index_.size());
    tree_.families.resize(family_index_.size());
  }

  int find(const std::map<std::string_view, int, std::less<>>& index, const GedcomNode& node, const char* kind) {
    const std::string_view xref = node.pointer();
    if (const auto found = index.find(xref); found != index.end()) return found->second;
    tree_.warnings.push_back({node.line, std::string(node.tag) + " " + std::string(node.value) + " names no " + kind +
                                             " record; the link is left out"});
    return -1;
  }

  void read_event(const GedcomNode& node, TreeEvent& event, const std::string& context) {
    if (!event.date.empty() || !event.place.empty() || event.date_line != 0) {
      skip(context + "further ", node);
      return;
    }
    event.date_line = node.line;
    for (const auto& part : node.children) {
      if (part.tag == "DATE") {
        event.date = part.value;
        event.date_line = part.line;
      } else if (part.tag == "PLAC") {
        event.place = part.value;
        event.place_line = part.line;
      } else {
        skip(context + std::string(node.tag) + " ", part);
      }
    }
  }

  void read_note(const GedcomNode& node, std::string& notes, int& note_line) {
    std::string text;
    if (const std::string_view xref = node.pointer(); !xref.empty()) {
      const auto found = notes_.find(xref);
      if (found == notes_.end()) {
        tree_.warnings.push_back({node.line, "NOTE " + std::string(node.value) + " names no NOTE record; the link is left out"});
        return;
      }
      text = found->second->full_text();
    } else {
      text = node.full_text();
    }
    if (note_line == 0) note_line = node.line;
    if (!notes.empty()) notes += '\n';
    notes += text;
  }

  void read_individual(const GedcomNode& record) {
    if (record.xref.empty()) return;
    const int index = individual_index_.at(record.xref);
    TreeIndividual& person = tree_.individuals[static_cast<std::size_t>(index)];
    if (!person.xref.empty()) {
      tree_.warnings.push_back({record.line, "a second INDI @" + std::string(record.xref) + "@; not kept"});
      return;
    }
    person.xref = std::string(record.xref);
    person.line = record.line;
    for (const auto& node : record.children) {
      if (node.tag == "NAME") {
        if (person.name_line != 0) {
          skip("INDI further ", node);
          continue;
        }
        person.name_line = node.line;
        person.name = name_text(std::string(node.value));
        for (const auto& part : node.children) {
          if (part.tag == "GIVN" || part.tag == "SURN") continue;  // the NAME value holds them
          skip("NAME ", part);
        }
        if (person.name.empty()) {
          const GedcomNode* given = node.child("GIVN");
          const GedcomNode* surname = node.child("SURN");
          person.name = name_text((given ? std::string(given->value) + " " : "") + (surname ? std::string(surname->value) : ""));
        }
      } else if (node.tag == "SEX") {
        person.sex = node.value == "M" ? 'M' : node.value == "F" ? 'F' : ' ';
      } else if (node.tag == "BIRT") {
        read_event(node, person.birth, "INDI ");
      } else if (node.tag == "DEAT") {
        read_event(node, person.death, "INDI ");
      } else if (node.tag == "NOTE") {
        read_note(node, person.notes, person.note_line);
      } else if (node.tag == "FAMC") {
        const int family = find(family_index_, node, "FAM");
        if (family >= 0) famc_.emplace_back(index, family, node.line);
        for (const auto& part : node.children)
          if (part.tag != "PEDI" || part.value != "birth") skip("FAMC ", part);
      } else if (node.tag == "FAMS") {
        find(family_index_, node, "FAM");  // the FAM record's HUSB and WIFE make the link
      } else {
        skip("INDI ", node);
      }
    }
  }

  void read_family(const GedcomNode& record) {
    if (record.xref.empty()) return;
    const int index = family_index_.at(record.xref);
    TreeFamily& family = tree_.families[static_cast<std::size_t>(index)];
    if (!family.xref.empty()) {
      tree_.warnings.push_back({record.line, "a second FAM @" + std::string(record.xref) + "@; not kept"});
      return;
    }
    family.xref = std::string(record.xref);
    family.line = record.line;
    for (const auto& node : record.children) {
      if (node.tag == "HUSB" || node.tag == "WIFE") {
        int& slot = node.tag == "HUSB" ? family.husband : family.wife;
        const int person = find(individual_index_, node, "INDI");
        if (person < 0) continue;
        if (slot >= 0 || (node.tag == "WIFE" && family.husband == person)) {
          skip("FAM further ", node);
          continue;
        }
        slot = person;
        tree_.individuals[static_cast<std::size_t>(person)].spouse_in.push_back(index);
      } else if (node.tag == "CHIL") {
        const int person = find(individual_index_, node, "INDI");
        if (person >= 0) chil_.emplace_back(person, index, node.line);
      } else if (node.tag == "MARR") {
        read_event(node, family.marriage, "FAM ");
      } else {
        skip("FAM ", node);
      }
    }
  }

  void add_child(int person, int family, int line) {
    TreeIndividual& child = tree_.individuals[static_cast<std::size_t>(person)];
    if (child.child_of == family) return;
    if (child.child_of >= 0) {
      tree_.warnings.push_back({line, "@" + child.xref + "@ is a child in two families; only @" +
                                          tree_.families[static_cast<std::size_t>(child.child_of)].xref + "@ is kept"});
      return;
    }
    child.child_of = family;
    child.child_of_line = line;
    tree_.families[static_cast<std::size_t>(family)].children.push_back(person);
  }

  // The person's own FAMC lines first: their order says which family a child of two belongs to.
  void link_children() {
    for (const auto& [person, family, line] : famc_) add_child(person, family, line);
    for (const auto& [person, family, line] : chil_) add_child(person, family, line);
  }
};

}  // namespace

FamilyTree read_family_tree(const ParsedGedcom& parsed, int last_line) { return TreeReader(parsed).run(last_line); }

}  // namespace exchange
