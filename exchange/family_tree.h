// The individuals and families of a GEDCOM file, read one record at a time, with every link
// resolved and every part the data base cannot keep noted as a warning with its line number.
// A large file is read for its structure first: links, sexes and where each record begins;
// names, events and note pads are read again from a record's own text when asked, so that
// only the records the import keeps are read whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "exchange/gedcom_lines.h"

namespace exchange {

// The texts view the text the line reader read (UTF-8), which must outlive the tree.
struct TreeEvent {
  std::string_view date;
  std::string_view place;
  int line = 0;  // the event's own line (0: no such event)
  int date_line = 0;
  int place_line = 0;
};

// What a person's record says beyond its links.
struct PersonDetails {
  std::string name;     // the name text, slashes removed (UTF-8)
  std::size_t surname_start = 0;   // where the surname stands in `name` (bytes), when known
  std::size_t surname_length = 0;  // 0: the file does not say
  int name_line = 0;
  TreeEvent birth;
  TreeEvent death;
  std::string notes;  // note pad text, lines separated by '\n'
  int note_line = 0;
};

struct TreeIndividual {
  std::string_view xref;
  std::size_t offset = 0;          // where its record begins in the text
  int line = 0;
  char sex = ' ';                  // 'M', 'F' or ' '
  int child_of = -1;               // index of the family the person is a child of, -1 none
  int child_of_line = 0;           // the line that makes the link (FAMC or CHIL)
  int famc = -1;                   // while reading: the first FAMC's xref, and its line
  int famc_line = 0;
  std::uint32_t spouse_first = 0;  // where its families as husband or wife begin in spouse_families
  std::uint32_t spouse_count = 0;
};

struct TreeFamily {
  std::string_view xref;
  std::size_t offset = 0;  // where its record begins in the text
  int line = 0;
  int husband = -1;  // individual indices, -1 none (while reading: xrefs)
  int wife = -1;
  int husband_line = 0;
  int wife_line = 0;
  std::vector<int> children;  // individual indices
};

class TreeReader;

// Kept in deques: a tree of a million persons grows without moving them all.
struct FamilyTree {
  std::deque<TreeIndividual> individuals;  // in file order
  std::deque<TreeFamily> families;
  std::vector<GedcomProblem> warnings;
  bool has_head = false;     // the file begins with a HEAD record
  bool from_kinroll = false;  // its HEAD names Kinroll as its source (1 SOUR KINROLL)
  std::vector<int> spouse_families;  // each individual's, one after the other

  // The families where individual i is husband or wife: in the order of its FAMS lines, then
  // of the file.
  std::span<const int> spouse_in(int i) const {
    const TreeIndividual& p = individuals[static_cast<std::size_t>(i)];
    return {spouse_families.data() + p.spouse_first, p.spouse_count};
  }
  std::span<int> spouse_families_of(int i) {
    const TreeIndividual& p = individuals[static_cast<std::size_t>(i)];
    return {spouse_families.data() + p.spouse_first, p.spouse_count};
  }

  // Individual i's name, events and note pad (its note records' texts in their places),
  // read from its record at the first asking; the reference lasts as long as the tree.
  const PersonDetails& details(int i);
  // Family f's marriage, likewise.
  const TreeEvent& marriage(int f);

  FamilyTree();
  FamilyTree(FamilyTree&&) noexcept;
  FamilyTree& operator=(FamilyTree&&) noexcept;
  ~FamilyTree();

 private:
  friend class TreeReader;
  std::unique_ptr<TreeReader> reader_;  // the xrefs and the note records, to read records again
  std::unordered_map<int, PersonDetails> details_;
  std::unordered_map<int, TreeEvent> marriages_;
};

// The tree of the records `reader` reads (to its end): links to records that do not exist
// are dropped, a child in two families keeps the first, parts not kept are counted by tag
// (one warning each, at its first line). The reader's own warnings and error stay its own.
// `read_past`, when given, is told now and then that no record before an offset in the
// text is read again until the details are asked for.
FamilyTree read_family_tree(GedcomLineReader& reader, const std::function<void(std::size_t)>& read_past = {});

}  // namespace exchange
