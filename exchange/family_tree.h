// The individuals and families of a parsed GEDCOM file, with every link resolved and every
// part the data base cannot keep noted as a warning with its line number.
#pragma once
#include <string>
#include <vector>

#include "exchange/gedcom_lines.h"

namespace exchange {

struct TreeEvent {
  std::string date;  // GEDCOM date value, UTF-8
  std::string place;
  int date_line = 0;
  int place_line = 0;
};

struct TreeIndividual {
  std::string xref;
  int line = 0;
  std::string name;  // the name text, slashes removed (UTF-8)
  int name_line = 0;
  char sex = ' ';    // 'M', 'F' or ' '
  TreeEvent birth;
  TreeEvent death;
  std::string notes;  // note pad text, lines separated by '\n'
  int note_line = 0;
  int child_of = -1;               // index of the family the person is a child of, -1 none
  int child_of_line = 0;           // the line that makes the link (FAMC or CHIL)
  std::vector<int> spouse_in;      // families where the person is husband or wife, in file order
};

struct TreeFamily {
  std::string xref;
  int line = 0;
  int husband = -1;  // individual indices, -1 none
  int wife = -1;
  std::vector<int> children;
  TreeEvent marriage;
};

struct FamilyTree {
  std::vector<TreeIndividual> individuals;  // in file order
  std::vector<TreeFamily> families;
  std::vector<GedcomProblem> warnings;
};

// The tree of the parsed records: links to records that do not exist are dropped, a child
// in two families keeps the first, parts not kept are counted by tag (one warning each, at
// its first line).
FamilyTree read_family_tree(const ParsedGedcom& parsed, int last_line);

}  // namespace exchange
