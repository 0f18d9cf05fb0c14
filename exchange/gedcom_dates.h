// Dates between the data base's DDMMMYYYY fields and GEDCOM's date values.
#pragma once
#include <string>
#include <string_view>

namespace exchange {

// The GEDCOM date of a 9-character date field: "04JUL1776" -> "4 JUL 1776"; a day of blanks
// or 00 -> "JUL 1776"; a month of blanks -> "1776"; years without leading zeros ("776");
// a blank field -> ""; any other text ->
// the date phrase "(the text)", so nothing is lost.
std::string gedcom_date(const std::string& field);

struct ImportedDate {
  std::string field;   // 9 characters, or "" when nothing could be kept
  std::string change;  // what was not kept as it stood ("" when the date fits whole)
  std::string words;   // then the date as written, its qualifiers in words ("about 1556")
};

// A GEDCOM date value as a date field. Qualified dates and ranges (ABT, BEF, AFT, BET ...
// AND, FROM ... TO, INT) keep their base date and say so, a dual year its new-style year,
// an impossible day its month and year; a date phrase whose text fits the field (9
// letters) is kept as that text (the phrase the export writes for odd field text).
// `keep_phrases` false: a date phrase is no date, and is not kept (Kinroll's own files keep
// theirs, the field text of a data base that held it).
ImportedDate kinroll_date(std::string_view value, bool keep_phrases = false);

}  // namespace exchange
