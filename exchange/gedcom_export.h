// A stored data base as lineage-linked GEDCOM 5.5.1 in UTF-8: one INDI per person (its
// principal record and the additional marriage records behind it), one FAM per marriage and
// per parent couple or single parent of a child.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "exchange/stored_data_base.h"

namespace exchange {

// A link the export leaves out: record `record`'s `field` ("father", "mother", "spouse",
// "principal", "birth place", "death place", "marriage place", "note pad").
struct DamagedLink {
  int record = 0;
  std::string field;
  std::string reason;
  bool operator<(const DamagedLink& other) const {
    return record != other.record ? record < other.record : field < other.field;
  }
};

struct ExportedGedcom {
  std::string text;                   // the whole GEDCOM file
  std::vector<std::string> warnings;  // one line for each damaged link left out
  int individuals = 0;
  int families = 0;
};

// The links of `db` that cannot be followed: numbers past the end of their file, a person
// who is his own parent or spouse, an additional marriage record without its principal record.
std::set<DamagedLink> find_damaged_links(const StoredDataBase& db);

// `today` is "MM-DD-YYYY" (console::today()), `version` the program's version.
ExportedGedcom export_gedcom(const StoredDataBase& db, const std::set<DamagedLink>& damaged,
                             const std::string& today, const std::string& version);

}  // namespace exchange
