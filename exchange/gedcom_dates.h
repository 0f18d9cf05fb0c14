// Dates between the data base's DDMMMYYYY fields and GEDCOM's date values.
#pragma once
#include <string>
#include <string_view>

namespace exchange {

// The GEDCOM date of a 9-character date field: "04JUL1776" -> "4 JUL 1776"; a day of blanks
// or 00 -> "JUL 1776"; a month of blanks -> "1776"; a blank field -> ""; any other text ->
// the date phrase "(the text)", so nothing is lost.
std::string gedcom_date(const std::string& field);

struct ImportedDate {
  std::string field;   // 9 characters, or "" when nothing could be kept
  std::string change;  // what was not kept as it stood ("" when the date fits whole)
};

// A GEDCOM date value as a date field. Qualified dates and ranges (ABT, BEF, AFT, BET ...
// AND, FROM ... TO, INT) keep their base date and say so; a date phrase whose text fits the
// field is kept as that text (the phrase the export writes for odd field text).
ImportedDate kinroll_date(std::string_view value);

}  // namespace exchange
