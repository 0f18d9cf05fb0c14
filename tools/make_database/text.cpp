// Small helpers for the words, numbers and padded fields of the source and the records.
#include "tools/make_database/text.h"

#include <algorithm>

namespace make_database {

// Cuts source lines into words and numbers and pads values to field width; the views returned
// point into the caller's text, which must outlive them.
bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view text)
{
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (is_blank(text.back()) || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view first_word(std::string_view text, std::string_view& rest)
{
    // Trimming first keeps leading blanks from yielding an empty word.
    text = trim(text);
    std::size_t end = 0;
    while (end < text.size() && !is_blank(text[end])) {
        ++end;
    }
    // For "12  May" the word is "12" and the rest " May", its second blank kept.
    rest = end < text.size() ? text.substr(end + 1) : std::string_view {};
    return text.substr(0, end);
}

bool all_digits(std::string_view text)
{
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<int> parse_number(std::string_view text)
{
    // Four digits keep the value within 9999, so the sum cannot overflow; "0012" gives 12.
    if (!all_digits(text) || text.size() > 4) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string zero_padded(int value, std::size_t width)
{
    std::string digits = std::to_string(value);
    // A longer number is never cut: 123 at width 2 stays "123".
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    return digits;
}

std::string blank_padded(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

bool printable(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, upper-half letters would be negative and fail the test below.
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte != 0x7F;
    });
}

} // namespace make_database
