// Dates as the data base writes them: DDMMMYYYY, as in 04JUL1776.
#include "tools/make_database/dates.h"

#include <algorithm>
#include <array>

#include "tools/make_database/text.h"

namespace make_database {
namespace {

// Turns DDMMMYYYY text into an integer that sorts by date, and day, month and year back into text.
// Both directions share this table, where month m stands at index m - 1. date_key validates what
// it reads; make_date does not check its numbers.
constexpr std::array<std::string_view, 12> month_names = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC",
};

} // namespace

int days_in_month(int month, int year)
{
    constexpr std::array<int, 12> days = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // So 1900 has 28 days in February and 2000 has 29.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[static_cast<std::size_t>(month - 1)];
}

std::optional<int> date_key(std::string_view date)
{
    // The length is tested first, as substr throws when its start is past the end.
    if (date.size() != 9 || !all_digits(date.substr(0, 2)) || !all_digits(date.substr(5, 4))) {
        return std::nullopt;
    }
    const auto found = std::find(month_names.begin(), month_names.end(), date.substr(2, 3));
    if (found == month_names.end()) {
        return std::nullopt;
    }
    const int month = static_cast<int>(found - month_names.begin()) + 1;
    const int day = *parse_number(date.substr(0, 2));
    const int year = *parse_number(date.substr(5, 4));
    if (year == 0 || day < 1 || day > days_in_month(month, year)) {
        return std::nullopt;
    }
    // 04JUL1776 gives 17760000 + 700 + 4 = 17760704.
    return year * 10000 + month * 100 + day;
}

std::string make_date(int day, int month, int year)
{
    return zero_padded(day, 2) + std::string(month_names[static_cast<std::size_t>(month - 1)])
        + zero_padded(year, 4);
}

} // namespace make_database
