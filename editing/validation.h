// The rules every value meets on entry, whoever enters it (the kinroll commands, KINROL-M):
// dates as the charts and the importer write them, and texts that fit their fields in code
// page 437 without being cut. Each returns the problem in one line, empty when there is none.
#pragma once
#include <string>

namespace editing {

// The 9-character date field of a typed date: DDMMMYYYY ("04JUL1776"), a day left out
// ("JUL1776" -> "  JUL1776") or day and month left out ("1776" -> "     1776"), the month in
// any case; empty text is no date (9 blanks). The day must exist in its month (29FEB only in
// a leap year of the Gregorian calendar). `what` names the value in the problem ("birth date").
std::string date_field(const std::string& typed, const std::string& what, std::string& problem);

// A name, place or note line in code page 437: no control character, at most `width`
// characters (nothing is cut), and for a name at least one character that is not a blank.
std::string text_problem(const std::string& what, const std::string& text, std::size_t width, bool required);

}  // namespace editing
