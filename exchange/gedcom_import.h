// GEDCOM 5.5, 5.5.1 and 7 into a Kinroll data base: persons numbered in sequence (parents
// before their children, a person's further marriage records behind the principal record),
// at most 999 records nearest the root person, and a warning for everything that does not fit.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/database_writer.h"
#include "exchange/record_identity.h"

namespace exchange {

struct ImportWarning {
  int line = 0;  // the GEDCOM line it concerns (0 none)
  std::string text;
};

struct ImportedGedcom {
  DataBaseContents contents;
  std::vector<RecordIdentity> identities;  // one per person record, record n at index n - 1
  std::vector<ImportWarning> warnings;     // in line order
  std::string error;                       // the file cannot be read; nothing is to be written
  int error_line = 0;
  std::string encoding;  // the character set the file was read in
  bool from_kinroll = false;  // the file is Kinroll's own (its date phrases are field text)
  int persons = 0;     // individuals written
  int marriages = 0;   // couples written with both spouses
  int note_lines = 0;
  int left_out = 0;    // individuals of the file not written (beyond the 999 records)
  std::string root;    // the xref the nearest records were counted from
  std::string kept;    // what was kept when not all was: "the 999 records nearest @I1@ ..."
};

struct ImportOptions {
  std::string root;           // an INDI xref with or without its @ signs; empty: the first
                              // person of the largest family
  bool notes_for_cuts = true; // what a field cannot hold goes into the note pad
};

// The whole import short of writing files, from the file's bytes (any of the character sets
// decode_gedcom_bytes reads). An unknown root is an error. Never reads outside `bytes`, and
// throws only console::ProgramEnd, when a text needs the Unicode module and it cannot be loaded.
// `read_past`, when given, is told now and then that the bytes before an offset are not read
// again soon; they may still be read later (a mapped file may let them go meanwhile).
ImportedGedcom import_gedcom(std::string_view bytes, const ImportOptions& options = {},
                             const std::function<void(std::size_t)>& read_past = {});

}  // namespace exchange
