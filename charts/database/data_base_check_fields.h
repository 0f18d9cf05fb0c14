// Inside the data base check: a field's characters judged and shown. Plain digits are read at
// once; every other number goes to the charts' own readers (records.h), so a field reads here
// exactly as it reads in a chart.
#pragma once
#include <string>
#include <string_view>

#include "charts/database/records.h"

namespace charts::field_checks {

bool is_control(char c);  // codes 0-31 and 127
bool is_digits(const std::string& s);
bool is_blank(const std::string& s);
std::string without_trailing_blanks(std::string text);
// The text between quotes, with its control characters written as \xNN, so that a finding's
// line never carries them.
std::string quoted(const std::string& text);
// The bytes of field f that a stored record holds (none past the end of a short last record).
std::string_view stored_field(const std::string& stored, Field f);
// DDMMMYYYY with a day that the month has, as in 04JUL1776; an unknown day or day and month
// may be blank ("  JUL1776", "     1776"; day "00" too), the year never.
bool is_date(const std::string& text);
// True for a field of plain digits, with their value in `value`. `record` is a whole record.
bool plain_digits(const std::string& record, Field f, int& value);
// field_value and person_link, with plain digits read at once.
int value_of(const std::string& record, Field f);
int link_of(const std::string& record, Field f);

}  // namespace charts::field_checks
