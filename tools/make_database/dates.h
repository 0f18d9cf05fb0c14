// Dates as the data base writes them: DDMMMYYYY, as in 04JUL1776.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace make_database {

int days_in_month(int month, int year);
// The date as YYYYMMDD for comparing, or nothing when the text is not a valid date.
std::optional<int> date_key(std::string_view date);
// month 1 to 12.
std::string make_date(int day, int month, int year);

} // namespace make_database
