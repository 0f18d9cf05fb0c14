// What the GEDCOM import takes from ICU, through the Unicode module (kinroll-unicode.so) the
// kinroll program loads on first use, so that only an import that meets letters beyond code
// page 437 (or ANSEL's diacritics) pays for loading ICU and its data.
#pragma once
#include <string>
#include <string_view>

namespace exchange::unicode {

// Raised whenever the table changes, so that a program never calls a module of another build.
inline constexpr int kFunctionsVersion = 1;

struct Functions {
  int version = kFunctionsVersion;
  // UTF-8 text in Unicode's composed form (NFC); the text as it is where ICU cannot say.
  std::string (*composed)(std::string_view utf8);
  // UTF-8 text with other scripts written in Latin letters (ICU's Any-Latin), as UTF-8.
  std::string (*in_latin)(std::string_view utf8);
  // The first character of a character's compatibility decomposition (NFKD): the letter of
  // a letter with accents; the character itself when it has none.
  char32_t (*decomposed_first)(char32_t u);
};

// The table of the ICU code linked into this program.
Functions linked_functions();

// The name of the module's one entry, an extern "C" function returning its table.
inline constexpr const char* kFunctionsEntry = "kinroll_unicode_functions";

}  // namespace exchange::unicode

extern "C" const exchange::unicode::Functions* kinroll_unicode_functions();
