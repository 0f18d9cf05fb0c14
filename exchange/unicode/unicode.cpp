// The ICU code of the GEDCOM import: the one place that includes ICU, linked into the Unicode
// module and into the programs that test the import in-process.
#include <memory>

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include "exchange/unicode/functions.h"

namespace exchange::unicode {
namespace {

icu::UnicodeString from_utf8(std::string_view utf8) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

std::string composed(std::string_view utf8) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* compose = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return std::string(utf8);
  std::string out;
  compose->normalize(from_utf8(utf8), status).toUTF8String(out);
  return U_SUCCESS(status) ? out : std::string(utf8);
}

// The transliterator of other scripts into Latin letters, made once: making one takes
// milliseconds, and most files never need it.
icu::Transliterator* to_latin() {
  static const std::unique_ptr<icu::Transliterator> made = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance("Any-Latin", UTRANS_FORWARD, status));
    return U_SUCCESS(status) ? std::move(t) : nullptr;
  }();
  return made.get();
}

std::string in_latin(std::string_view utf8) {
  icu::UnicodeString text = from_utf8(utf8);
  if (icu::Transliterator* latin = to_latin()) latin->transliterate(text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

char32_t decomposed_first(char32_t u) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* decompose = icu::Normalizer2::getNFKDInstance(status);
  if (U_FAILURE(status)) return u;
  const icu::UnicodeString parts = decompose->normalize(icu::UnicodeString(static_cast<UChar32>(u)), status);
  if (U_FAILURE(status) || parts.length() == 0) return u;
  return static_cast<char32_t>(parts.char32At(0));
}

}  // namespace

Functions linked_functions() { return Functions{kFunctionsVersion, &composed, &in_latin, &decomposed_first}; }

}  // namespace exchange::unicode
