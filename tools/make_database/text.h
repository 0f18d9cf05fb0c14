// Small helpers for the words, numbers and padded fields of the source and the records.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace make_database {

bool is_blank(char c);
// Without leading blanks, trailing blanks and a trailing CR.
std::string_view trim(std::string_view text);
// Splits off the first word; `rest` keeps everything after the single separator.
std::string_view first_word(std::string_view text, std::string_view& rest);
bool all_digits(std::string_view text);
// The value of 1 to 4 digits; nothing for any other text.
std::optional<int> parse_number(std::string_view text);
std::string zero_padded(int value, std::size_t width);
// Cut or filled with blanks to exactly `width` characters.
std::string blank_padded(std::string text, std::size_t width);
// Printable code page 437: everything but the control codes and DEL.
bool printable(std::string_view text);

} // namespace make_database
