// GEDCOM 5.5 / 5.5.1 into a Kinroll data base: persons numbered in sequence (parents before
// their children, a person's further marriage records behind the principal record), at most
// 999 records nearest the root person, and a warning for everything that does not fit.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "exchange/database_writer.h"

namespace exchange {

struct ImportWarning {
  int line = 0;  // the GEDCOM line it concerns (0 none)
  std::string text;
};

struct ImportedGedcom {
  DataBaseContents contents;
  std::vector<ImportWarning> warnings;  // in line order
  std::string error;                    // the file cannot be read; nothing is to be written
  int error_line = 0;
  int persons = 0;     // individuals written
  int marriages = 0;   // couples written with both spouses
  int note_lines = 0;
  int left_out = 0;    // individuals of the file not written (beyond the 999 records)
  std::string root;    // the xref the nearest records were counted from
};

// The whole import short of writing files, from the file's bytes (any of the character sets
// decode_gedcom_bytes reads). `root` is an INDI xref with or without its @ signs; empty means
// the first INDI. An unknown root is an error. Never throws and never reads outside `bytes`.
ImportedGedcom import_gedcom(std::string_view bytes, const std::string& root = "");

}  // namespace exchange
