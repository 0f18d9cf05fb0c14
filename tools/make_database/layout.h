// The record layouts and limits of the files the tool writes: record lengths, field widths,
// and the most persons, places and note lines one data base can hold.
#pragma once
#include <cstddef>

namespace make_database {

inline constexpr int max_persons = 999;
inline constexpr int max_places = 9999;
inline constexpr int max_note_records = 9999;
inline constexpr std::size_t person_record_length = 86;
inline constexpr std::size_t place_record_length = 20;
inline constexpr std::size_t note_record_length = 80;
inline constexpr std::size_t option_record_length = 80;
inline constexpr std::size_t name_width = 26;
inline constexpr std::size_t place_width = 20;
inline constexpr std::size_t note_width = 72;
inline constexpr std::size_t max_note_lines = 10;

} // namespace make_database
