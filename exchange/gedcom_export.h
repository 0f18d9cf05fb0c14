// The open data base as lineage-linked GEDCOM 5.5.1 in UTF-8: one INDI per person (its
// principal record and the additional marriage records behind it), one FAM per marriage and
// per parent couple or single parent of a child.
#pragma once
#include <string>
#include <vector>

#include "charts/database/data_base_check.h"
#include "exchange/record_identity.h"

namespace exchange {

struct ExportedGedcom {
  std::string text;                   // the whole GEDCOM file
  std::vector<std::string> warnings;  // one line (UTF-8) for each damaged link left out
  int individuals = 0;
  int families = 0;
};

// Reads the data base the charts have open (charts::open_data_base_folder: the person table
// and the record readers of records.h). Every link `data_check` finds damaged is left out
// with a warning; so are place numbers and note pad links past the end of their files.
// `today` is "MM-DD-YYYY" (console::today()), `version` the program's version. Each person
// whose principal record has an identity in `identities` (record n at index n - 1) is
// written under its xref with its surname between the slashes; the others as "I" and the
// record number.
ExportedGedcom export_gedcom(const charts::DataBaseCheck& data_check, const std::string& today,
                             const std::string& version, const std::vector<RecordIdentity>& identities = {});

}  // namespace exchange
