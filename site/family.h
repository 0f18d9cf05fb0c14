// The family as the site shows it: individuals (a principal record with its additional
// marriage records), each with parents, marriages and their children, siblings and note pad,
// read from the open data base through the person table and the record readers.
#pragma once
#include <string>
#include <vector>

namespace site {

// The children one individual had with one other parent.
struct Marriage {
  int record = 0;   // the marriage record (principal or additional); 0 for children whose
                    // parents have no marriage record together
  int spouse = 0;   // the other parent's individual; 0 for none or not recorded
  std::string date;   // code page 437 marriage date field (9 characters), blank when none
  std::string place;  // code page 437 place name, blank when none
  std::vector<int> children;  // individuals, in person number order
};

struct Individual {
  int number = 0;            // the principal record's person number: the page's name
  std::vector<int> records;  // the principal record, then the additional marriage records
  std::string name;          // code page 437, as the person table holds it
  char sex = ' ';            // the sex code: '1' male, '2' female, anything else unknown
  std::string birth_date, birth_place, death_date, death_place;  // code page 437
  int father = 0, mother = 0;           // individuals
  std::vector<Marriage> marriages;      // the records' marriages in record order, then the
                                        // children with parents of no marriage record
  std::vector<int> siblings;            // the same father and mother
  std::vector<int> half_siblings;       // one parent in common
  std::vector<std::string> notes;       // the note pad lines, code page 437, at most 10
  bool withheld = false;  // presumed living, shown by name only: no dates, places or note pad
  bool hidden = false;    // presumed living and shown as "Living person", with no page
};

struct Family {
  // Indexed by person number 0 to person_count; entries of additional marriage records and
  // entry 0 have number 0.
  std::vector<Individual> by_number;
  std::vector<int> individuals;  // the individuals' numbers in order
  std::vector<int> owner;        // by person number: the individual it belongs to
  int generations = 0;           // the longest line of descent the data base records
  // The individual a person number belongs to: itself, its principal record for an additional
  // marriage record, 0 for 0 and numbers outside the table.
  int individual_of(int person) const;
  const Individual& individual(int number) const;
};

// Reads the whole family from the data base that is open, whose person table is loaded.
Family read_family();

}  // namespace site
