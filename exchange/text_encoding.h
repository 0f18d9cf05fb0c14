// The character sets a GEDCOM file arrives in (UTF-8 with or without its byte order mark,
// UTF-16 in either byte order, ANSEL, ANSI / code page 1252, IBMPC / code page 437) turned
// into UTF-8, and UTF-8 turned into the data base's code page 437: other scripts
// transliterated into Latin letters, then the nearest code page 437 letter.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// A fault stepped over, with the line (from 1) it was found on.
struct GedcomProblem {
  int line = 0;
  std::string text;
};

struct DecodedText {
  std::string converted;       // the text, when it had to be converted
  std::string_view unchanged;  // the bytes (without a byte order mark), when they were UTF-8
  bool is_converted = false;
  std::string_view utf8() const { return is_converted ? std::string_view(converted) : unchanged; }

  std::string encoding;  // "UTF-8", "UTF-16LE", "UTF-16BE", "ANSEL", "ANSI", "IBMPC"
  std::string error;     // the file cannot be read as GEDCOM text
  int error_line = 0;
  std::vector<GedcomProblem> warnings;  // the character set doubted, bytes that are no character
};

// The file's bytes as UTF-8: a byte order mark decides, then the bytes where they plainly
// are UTF-16 or UTF-8, then the header's CHAR line. The result may view `bytes`, which must
// then outlive it. `read_past`, when given, is told now and then that the bytes before an
// offset are not read again by the scan of the bytes (a mapped file may let them go).
DecodedText decode_gedcom_bytes(std::string_view bytes, const std::function<void(std::size_t)>& read_past = {});

// Why the first bytes of a file cannot begin a GEDCOM file (no level number at its start,
// NUL bytes where text should be), or "" when they may. Reading the rest is then no use.
std::string gedcom_refusal(std::string_view start);

// The offset of the first run of NUL bytes that no text holds (UTF-16 included), or npos.
std::size_t nul_run(std::string_view bytes);

// UTF-8 as code page 437: a character the code page lacks is transliterated (Cyrillic, Greek
// and other scripts into Latin letters) and then taken as the nearest code page 437 letter
// (its letter without the accent), "?" where nothing fits; *replaced tells whether any was.
std::string to_cp437(std::string_view utf8, bool* replaced);

// The characters (code points) of UTF-8 text.
std::size_t utf8_length(std::string_view utf8);

}  // namespace exchange
