// The GEDCOM identity of one person record, as the editing core keeps it in the record
// identities file beside the data base: the individual's xref and where the surname stands
// in the record's name (from 1, in characters of the name field; 0 when not known).
#pragma once
#include <algorithm>
#include <string>

#include "editing/data_base.h"

namespace exchange {

using RecordIdentity = editing::Identity;

// An xref that reads back as the same pointer: no @, blank or control character in it, at
// most 64 characters, and not GEDCOM 7's VOID, which points nowhere.
inline bool sound_xref(const std::string& xref) {
  if (xref.empty() || xref == "VOID" || xref.size() > 64) return false;
  return std::none_of(xref.begin(), xref.end(), [](char c) { return c == '@' || c == ' ' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace exchange
