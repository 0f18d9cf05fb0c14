// Character sets in, code page 437 out. console/cp437 and console/ansel hold the tables;
// ICU (through the Unicode module, loaded only when a text needs it) composes ANSEL's letters
// with their diacritics and transliterates other scripts.
#include "exchange/text_encoding.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "console/ansel.h"
#include "console/cp437.h"
#include "exchange/unicode_module.h"

namespace exchange {
namespace {

using console::cp437::append_utf8;
using console::cp437::next_utf8;

// Code page 1252's 0x80-0x9F; 0 where it has no character (read as the C1 control).
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// NUL bytes in a row that no text holds: UTF-16 has at most one between two characters.
constexpr std::size_t kNulRun = 16;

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

// Whether the bytes are UTF-8, and whether any of them lies beyond ASCII.
struct Utf8Scan {
  bool valid = true;
  bool beyond_ascii = false;
  std::size_t first_bad = std::string_view::npos;
};

// How much of a file each reading of it reads before saying it is past it.
constexpr std::size_t kScanPiece = std::size_t{1} << 20;

// Tells `read_past` how far a reading of the file's bytes is, a piece at a time; `from` is
// where the bytes read begin in the file.
class Progress {
 public:
  Progress(const std::function<void(std::size_t)>& read_past, std::size_t from) : read_past_(read_past), from_(from) {}
  void at(std::size_t i) {
    if (!read_past_ || i < next_) return;
    read_past_(from_ + i);
    next_ = i + kScanPiece;
  }

 private:
  const std::function<void(std::size_t)>& read_past_;
  std::size_t from_;
  std::size_t next_ = kScanPiece;
};

Utf8Scan scan_utf8(std::string_view bytes, Progress progress) {
  Utf8Scan scan;
  for (std::size_t i = 0; i < bytes.size();) {
    progress.at(i);
    // Eight ASCII bytes at a time: most of a file is ASCII.
    std::uint64_t word = 0;
    if (i + 8 <= bytes.size() && (std::memcpy(&word, bytes.data() + i, 8), (word & 0x8080808080808080ull) == 0)) {
      i += 8;
      continue;
    }
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    scan.beyond_ascii = true;
    const std::size_t at = i;
    if (!next_utf8(bytes, i)) {
      scan.valid = false;
      scan.first_bad = at;
      return scan;
    }
  }
  return scan;
}

std::string utf16_to_utf8(std::string_view bytes, bool big_endian, DecodedText& decoded, Progress progress) {
  std::string out;
  out.reserve(bytes.size() / 2);
  int line = 1;
  bool said = false;
  auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(big_endian ? (a << 8 | b) : (b << 8 | a));
  };
  auto bad = [&](const char* what) {
    if (!said) decoded.warnings.push_back({line, std::string("UTF-16 ") + what + " read as U+FFFD (the first on this line)"});
    said = true;
    return char32_t{0xFFFD};
  };
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    progress.at(i);
    char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF) {
      const char32_t low = i + 3 < bytes.size() ? unit(i + 2) : 0;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      } else {
        u = bad("surrogates that do not pair");
      }
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      u = bad("surrogates that do not pair");
    }
    if (u == '\n') ++line;
    append_utf8(out, u);
  }
  if (i < bytes.size()) decoded.warnings.push_back({line, "the file ends in half a UTF-16 character, which is left out"});
  return out;
}

// ANSEL with each letter's diacritics (written before it) composed with it, as far as
// Unicode has the letter.
std::string ansel_to_utf8(std::string_view bytes, DecodedText& decoded, Progress progress) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  std::size_t marks_from = 0;
  std::size_t marks = 0;
  bool said = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    progress.at(i);
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (console::ansel::is_combining(c)) {
      if (marks++ == 0) marks_from = i;
      continue;
    }
    char32_t u = console::ansel::to_unicode(c);
    if (u == 0 && c != 0) {
      if (!said) decoded.warnings.push_back({line_at(bytes, i), "bytes that are no ANSEL character read as U+FFFD (the first on this line)"});
      said = true;
      u = 0xFFFD;
    }
    if (marks == 0 || u < 0x20) {
      append_utf8(out, u);
      for (; marks > 0; --marks) append_utf8(out, console::ansel::to_unicode(static_cast<unsigned char>(bytes[marks_from++])));
      continue;
    }
    std::string cluster;
    append_utf8(cluster, u);
    for (; marks > 0; --marks) append_utf8(cluster, console::ansel::to_unicode(static_cast<unsigned char>(bytes[marks_from++])));
    out += unicode_functions().composed(cluster);
  }
  // Diacritics at the very end have no letter: they stand alone.
  for (; marks > 0; --marks) append_utf8(out, console::ansel::to_unicode(static_cast<unsigned char>(bytes[marks_from++])));
  return out;
}

void single_bytes(std::string_view bytes, DecodedText& decoded, char32_t (*decode)(unsigned char), Progress progress) {
  decoded.is_converted = true;
  decoded.converted.reserve(bytes.size() + bytes.size() / 8);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    progress.at(i);
    const char c = bytes[i];
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) decoded.converted += c;
    else append_utf8(decoded.converted, decode(b));
  }
}

char32_t cp437_letter(unsigned char b) { return console::cp437::to_unicode(b); }

// The nearest code page 437 letter of a Latin character: itself, or its letter without
// its accents (ř -> r, Ł -> L); '?' where there is none.
// A data base text holds no control codes, so the glyphs the PC showed for them (the
// smileys, ¶, §, arrows, the house) are not letters there.
std::optional<unsigned char> text_byte(char32_t u) {
  const auto byte = console::cp437::from_unicode(u);
  if (!byte || *byte < 0x20 || *byte == 0x7F) return std::nullopt;
  return byte;
}

char nearest_cp437(char32_t u) {
  if (const auto byte = text_byte(u)) return static_cast<char>(*byte);
  if (u == 0x2018 || u == 0x2019 || u == 0x201A || u == 0x2032 || u == 0x02BC || u == 0x02BB) return '\'';
  if (u == 0x201C || u == 0x201D || u == 0x201E || u == 0x2033) return '"';
  if (u >= 0x2010 && u <= 0x2015) return '-';
  // The letter of the decomposition: a spacing accent (¨, ´) decomposes into a blank and
  // the accent, and is no letter, nor a blank.
  if (const char32_t letter = unicode_functions().decomposed_first(u); letter != u && letter != ' ')
    if (const auto byte = text_byte(letter)) return static_cast<char>(*byte);
  // Letters that are no letter with an accent: Ł, Đ, Ø, ı ...
  static constexpr std::array<std::pair<char32_t, char>, 14> kOwn = {{
      {0x0141, 'L'}, {0x0142, 'l'}, {0x0110, 'D'}, {0x0111, 'd'}, {0x00D8, 'O'}, {0x00F8, 'o'}, {0x0131, 'i'},
      {0x0152, 'O'}, {0x0153, 'o'}, {0x00DE, 'T'}, {0x00FE, 't'}, {0x00D0, 'D'}, {0x0126, 'H'}, {0x0127, 'h'},
  }};
  for (const auto& [letter, base] : kOwn)
    if (letter == u) return base;
  return '?';
}

}  // namespace

std::string gedcom_refusal(std::string_view start) {
  if (start.empty()) return "";
  if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
  else if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) return "";
  if (start.size() >= 2 && (start[0] == '\0') != (start[1] == '\0')) return "";  // UTF-16 without its mark
  if (nul_run(start) != std::string_view::npos) return "this is not a GEDCOM file: it holds a run of NUL bytes";
  std::size_t i = 0;
  while (i < start.size() && (start[i] == ' ' || start[i] == '\t' || start[i] == '\r' || start[i] == '\n')) ++i;
  if (i < start.size() && (start[i] < '0' || start[i] > '9'))
    return "this is not a GEDCOM file: it does not begin with a level number (\"0 HEAD\")";
  return "";
}

std::size_t nul_run(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const void* found = std::memchr(bytes.data() + i, '\0', bytes.size() - i);
    if (!found) break;
    const std::size_t start = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
    std::size_t end = start;
    while (end < bytes.size() && end - start < kNulRun && bytes[end] == '\0') ++end;
    if (end - start == kNulRun) return start;
    i = end;
  }
  return std::string_view::npos;
}

namespace {

// nul_run of the bytes, piece by piece, each piece beginning where a run the piece before
// ended in may begin.
std::size_t nul_run_of(std::string_view bytes, const std::function<void(std::size_t)>& read_past) {
  if (!read_past) return nul_run(bytes);
  for (std::size_t from = 0; from < bytes.size(); from += kScanPiece) {
    const std::size_t start = from >= kNulRun - 1 ? from - (kNulRun - 1) : 0;
    if (const std::size_t at = nul_run(bytes.substr(start, from + kScanPiece - start)); at != std::string_view::npos) return start + at;
    read_past(std::min(from + kScanPiece - (kNulRun - 1), bytes.size()));
  }
  return std::string_view::npos;
}

}  // namespace

DecodedText decode_gedcom_bytes(std::string_view bytes, const std::function<void(std::size_t)>& read_past) {
  DecodedText decoded;
  const std::pair<std::string, int> char_value = char_line(bytes);
  const std::string& charset = char_value.first;
  const int charset_line = char_value.second;
  // A byte order mark decides; so do the zero bytes of UTF-16 without one.
  const bool le_mark = bytes.starts_with("\xFF\xFE");
  const bool be_mark = bytes.starts_with("\xFE\xFF");
  const bool le_bare = !le_mark && !be_mark && bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0';
  const bool be_bare = !le_mark && !be_mark && bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] != '\0';
  if (le_mark || be_mark || le_bare || be_bare) {
    const bool big = be_mark || be_bare;
    decoded.encoding = big ? "UTF-16BE" : "UTF-16LE";
    decoded.is_converted = true;
    decoded.converted = utf16_to_utf8(bytes.substr(le_mark || be_mark ? 2 : 0), big, decoded, {read_past, le_mark || be_mark ? 2u : 0u});
    if (const std::size_t at = nul_run(decoded.converted); at != std::string::npos) {
      decoded.error = "this is not a GEDCOM file: it holds a run of NUL characters";
      decoded.error_line = line_at(decoded.converted, at);
    }
    return decoded;
  }
  if (const std::size_t at = nul_run_of(bytes, read_past); at != std::string_view::npos) {
    decoded.error = "this is not a GEDCOM file: it holds a run of NUL bytes";
    decoded.error_line = line_at(bytes, at);
    return decoded;
  }
  const bool utf8_mark = bytes.starts_with("\xEF\xBB\xBF");
  if (utf8_mark) bytes.remove_prefix(3);
  const std::size_t from = utf8_mark ? 3 : 0;
  const Utf8Scan scan = scan_utf8(bytes, {read_past, from});
  auto doubt = [&](const std::string& text) { decoded.warnings.push_back({charset_line, text}); };
  const bool says_utf8 = charset == "UTF-8" || charset == "UTF8";
  std::string kind;  // what the bytes are read as
  if (utf8_mark) {
    kind = "UTF-8";
    if (!charset.empty() && !says_utf8) doubt("1 CHAR " + charset + ", but the file begins with UTF-8's byte order mark: read as UTF-8");
  } else if (charset == "ANSEL") {
    kind = scan.valid && scan.beyond_ascii ? "UTF-8" : "ANSEL";
    if (kind == "UTF-8") doubt("1 CHAR ANSEL, but the bytes are UTF-8: read as UTF-8");
  } else if (charset == "IBMPC" || charset == "IBM PC" || charset == "CP437") {
    kind = "IBMPC";
  } else if (charset == "ANSI" || charset == "WINDOWS-1252" || charset == "CP1252" || charset == "ISO-8859-1") {
    kind = scan.valid && scan.beyond_ascii ? "UTF-8" : "ANSI";
    if (kind == "UTF-8") doubt("1 CHAR " + charset + ", but the bytes are UTF-8: read as UTF-8");
  } else if (charset == "UNICODE") {
    kind = scan.valid ? "UTF-8" : "ANSI";
    if (scan.beyond_ascii || !scan.valid)
      doubt(std::string("1 CHAR UNICODE names UTF-16, but the bytes are ") + (scan.valid ? "UTF-8: read as UTF-8" : "8-bit: read as code page 1252"));
  } else {
    // UTF-8 as the header says, or as the bytes show when it names ASCII or nothing.
    kind = says_utf8 || scan.valid ? "UTF-8" : "ANSI";
  }
  decoded.encoding = kind;
  if (kind == "UTF-8" && scan.valid) {
    decoded.unchanged = bytes;
    return decoded;
  }
  if (kind == "ANSEL") {
    decoded.is_converted = true;
    decoded.converted = ansel_to_utf8(bytes, decoded, {read_past, from});
    return decoded;
  }
  if (kind == "IBMPC") {
    single_bytes(bytes, decoded, cp437_letter, {read_past, from});
    return decoded;
  }
  if (kind == "ANSI") {
    single_bytes(bytes, decoded, cp1252, {read_past, from});
    return decoded;
  }
  // A stray byte in a UTF-8 file: read as code page 1252, as the program that wrote it meant.
  decoded.warnings.push_back({line_at(bytes, scan.first_bad), "bytes that are not UTF-8 (the first on this line) are read as code page 1252"});
  decoded.is_converted = true;
  decoded.converted.reserve(bytes.size() + bytes.size() / 8);
  Progress progress(read_past, from);
  for (std::size_t i = 0; i < bytes.size();) {
    progress.at(i);
    const std::size_t at = i;
    if (const auto u = next_utf8(bytes, i)) append_utf8(decoded.converted, *u);
    else append_utf8(decoded.converted, cp1252(static_cast<unsigned char>(bytes[at])));
  }
  return decoded;
}

std::size_t utf8_length(std::string_view utf8) {
  std::size_t n = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::string to_cp437(std::string_view utf8, bool* replaced) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b >= 0x20 && b < 0x7F) {
      out += utf8[i++];
      continue;
    }
    if (b == '\t') {
      out += ' ';
      ++i;
      continue;
    }
    // A run of characters beyond ASCII: as it is where code page 437 has every one of them,
    // otherwise transliterated as a whole (a word of another script reads as one).
    const std::size_t start = i;
    std::u32string run;
    bool all_there = true;
    while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) >= 0x80) {
      const char32_t u = next_utf8(utf8, i).value_or(0xFFFD);
      run += u;
      if (!text_byte(u)) all_there = false;
    }
    if (run.empty()) {  // a control character: not a letter
      ++i;
      if (replaced) *replaced = true;
      out += '?';
      continue;
    }
    if (all_there) {
      for (const char32_t u : run) out += static_cast<char>(*text_byte(u));
      continue;
    }
    if (replaced) *replaced = true;
    const std::string latin = unicode_functions().in_latin(utf8.substr(start, i - start));
    for (std::size_t k = 0; k < latin.size();) {
      const char32_t u = next_utf8(latin, k).value_or(0xFFFD);
      if (u >= 0x0300 && u <= 0x036F) continue;  // a combining accent left behind: dropped
      out += nearest_cp437(u);
    }
  }
  return out;
}

}  // namespace exchange
