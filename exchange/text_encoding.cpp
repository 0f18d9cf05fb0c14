// Character sets in, code page 437 out; console/cp437 is the one table of code page 437.
#include "exchange/text_encoding.h"

#include <array>

#include "console/cp437.h"

namespace exchange {
namespace {

using console::cp437::append_utf8;
using console::cp437::next_utf8;

// Code page 1252's 0x80-0x9F; 0 where it has no character (read as the C1 control).
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The base letter of U+00C0 to U+024F, "?" where there is none.
constexpr std::string_view kBaseLetters =
    "AAAAAA?CEEEEIIIIDNOOOOOxOUUUUYT?aaaaaa?ceeeeiiiidnooooo?ouuuuyty"
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs"
    "????????????????????????????????Oo?????????????Uu???????????????"
    "?????????????AaIiOoUuUuUuUuUu?AaAa????GgKkOoOo??j???Gg??NnAa????"
    "AaAaEeEeIiIiOoOoRrRrUuUuSsTt??Hh??????AaEeOoOoOoOoYy????????????"
    "????????????????";

char32_t cp1252(unsigned char c) {
  if (c >= 0x80 && c <= 0x9F && kCp1252High[c - 0x80] != 0) return kCp1252High[c - 0x80];
  return c;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// The value of the header's "1 CHAR" line and its line number (0 when there is none).
std::pair<std::string, int> char_line(std::string_view bytes) {
  int number = 0;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    ++number;
    pos = end < bytes.size() ? end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1) : end;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty()) continue;
    if (number > 1 && line.starts_with("0 ")) break;  // the header has ended
    if (line.starts_with("1 CHAR")) {
      std::string value(line.substr(6));
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.erase(0, 1);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
      return {upper(value), number};
    }
  }
  return {"", 0};
}

int line_at(std::string_view bytes, std::size_t offset) {
  int line = 1;
  for (std::size_t i = 0; i < offset && i < bytes.size(); ++i)
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++line;
  return line;
}

}  // namespace

DecodedText decode_gedcom_bytes(std::string_view bytes) {
  DecodedText decoded;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    decoded.error = "the file is UTF-16; save it as UTF-8 or ANSI";
    decoded.error_line = 1;
    return decoded;
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  // One pass over the bytes: a control byte makes it no text file; whether they are UTF-8.
  bool valid = true;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x80) {
      ++i;
    } else if (c >= 0x80) {
      if (!valid) ++i;
      else valid = next_utf8(bytes, i).has_value();
    } else if (c == '\t' || c == '\n' || c == '\r' || c == 0x1A) {
      ++i;
    } else {
      decoded.error = "this is not a text file (a control byte " + std::to_string(c) + " stands in it)";
      decoded.error_line = line_at(bytes, i);
      return decoded;
    }
  }
  const auto [charset, charset_line] = char_line(bytes);
  if (charset == "ANSEL") {
    decoded.error = "1 CHAR ANSEL: the ANSEL character set is not read; save the file as UTF-8";
    decoded.error_line = charset_line;
    return decoded;
  }
  if (charset == "UNICODE") {
    decoded.error = "1 CHAR UNICODE: UTF-16 is not read; save the file as UTF-8";
    decoded.error_line = charset_line;
    return decoded;
  }
  if (charset == "IBMPC" || charset == "IBM PC" || charset == "CP437") {
    decoded.encoding = "IBMPC";
    decoded.is_converted = true;
    for (const char c : bytes) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x80) decoded.converted += c;
      else append_utf8(decoded.converted, console::cp437::to_unicode(b));
    }
    return decoded;
  }
  // UTF-8 as the header says, or as the bytes show when it names ANSI, ASCII or nothing: a
  // file of valid UTF-8 is read so, anything else as code page 1252.
  const bool as_utf8 = charset == "UTF-8" || charset == "UTF8" || (valid && charset != "ANSI" && charset != "WINDOWS-1252");
  decoded.encoding = as_utf8 ? "UTF-8" : "ANSI";
  if (as_utf8 && valid) {
    decoded.unchanged = bytes;
    return decoded;
  }
  decoded.is_converted = true;
  decoded.converted.reserve(bytes.size() + bytes.size() / 8);
  for (std::size_t i = 0; i < bytes.size();) {
    if (as_utf8) {
      const std::size_t at = i;
      if (const auto u = next_utf8(bytes, i)) {
        append_utf8(decoded.converted, *u);
        continue;
      }
      // A stray byte in a UTF-8 file: read as code page 1252, as the program that wrote it meant.
      if (decoded.bad_bytes_line == 0) decoded.bad_bytes_line = line_at(bytes, at);
      append_utf8(decoded.converted, cp1252(static_cast<unsigned char>(bytes[at])));
    } else {
      append_utf8(decoded.converted, cp1252(static_cast<unsigned char>(bytes[i++])));
    }
  }
  return decoded;
}

std::string to_cp437(std::string_view utf8, bool* replaced) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    // Nothing valid reads as a character no code page has, so it is replaced like one.
    const char32_t u = next_utf8(utf8, i).value_or(0xFFFFFFFF);
    if (u == '\t') {
      out += ' ';
      continue;
    }
    if (const auto byte = console::cp437::from_unicode(u); byte && u != 0xFFFFFFFF) {
      out += static_cast<char>(*byte);
      continue;
    }
    if (replaced) *replaced = true;
    char nearest = '?';
    if (u >= 0xC0 && u < 0xC0 + kBaseLetters.size()) nearest = kBaseLetters[u - 0xC0];
    else if (u == 0x2018 || u == 0x2019 || u == 0x201A || u == 0x2032) nearest = '\'';
    else if (u == 0x201C || u == 0x201D || u == 0x201E || u == 0x2033) nearest = '"';
    else if (u == 0x2010 || u == 0x2011 || u == 0x2012 || u == 0x2013 || u == 0x2014) nearest = '-';
    out += nearest;
  }
  return out;
}

}  // namespace exchange
