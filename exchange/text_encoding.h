// The character sets a GEDCOM file arrives in (UTF-8 with or without its byte order mark,
// ANSI / code page 1252, IBMPC / code page 437) turned into UTF-8, and UTF-8 turned into the
// data base's code page 437 with the nearest letter for what that code page lacks.
#pragma once
#include <string>
#include <string_view>

namespace exchange {

struct DecodedText {
  std::string converted;       // the text, when it had to be converted
  std::string_view unchanged;  // the bytes (without a byte order mark), when they were UTF-8
  bool is_converted = false;
  std::string_view utf8() const { return is_converted ? std::string_view(converted) : unchanged; }

  std::string encoding;    // "UTF-8", "ANSI", "IBMPC"
  std::string error;       // the file cannot be read: not text, ANSEL, UTF-16 ...
  int error_line = 0;
  int bad_bytes_line = 0;  // the first line with bytes that are not UTF-8 (read as code page 1252)
};

// The file's bytes as UTF-8, by the byte order mark or the header's CHAR line. The result
// may view `bytes`, which must then outlive it.
DecodedText decode_gedcom_bytes(std::string_view bytes);

// UTF-8 as code page 437: a character the code page lacks becomes the nearest letter
// without its accent, or "?"; *replaced tells whether any was.
std::string to_cp437(std::string_view utf8, bool* replaced);

}  // namespace exchange
