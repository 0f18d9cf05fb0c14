// Code page 437 <-> Unicode: the one place that knows both. Inside the programs every text
// is code page 437 bytes; only the terminal's edge speaks Unicode (UTF-8).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace console::cp437 {

// The glyph the PC showed for byte c: 0 as a blank (U+0020), 1-31 and 127 as their symbols
// (smileys, card suits, arrows, the house), 128-255 the code page's letters, lines and
// blocks, 255 the no-break space.
char32_t to_unicode(unsigned char c);

// The byte whose glyph is u; printable ASCII (32-126) maps to itself. Control characters
// (U+0000-U+001F, U+007F) have no glyph of their own and give nullopt, as does every
// character the code page cannot show. A few look-alike letters that code page 437 stood
// for (Greek beta, mu, the ohm sign) give the byte that showed them.
std::optional<unsigned char> from_unicode(char32_t u);

// Every byte's glyph as UTF-8.
std::string to_utf8(const std::string& cp437);
// The same, appended to `out`.
void append_as_utf8(std::string& out, const std::string& cp437);

// One character as UTF-8, appended to `out`.
void append_utf8(std::string& out, char32_t u);
// Decodes one UTF-8 character at text[i], advancing i. Malformed input (a stray continuation
// byte, a short or overlong sequence, a surrogate, a value past U+10FFFF) gives nullopt and
// skips only the first byte, so decoding picks up again at the next character.
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& i);

// UTF-8 to code page 437: characters without a code page 437 form and malformed bytes are
// dropped, and *all_mapped (when given) tells whether anything was dropped.
std::string from_utf8(const std::string& utf8, bool* all_mapped = nullptr);

// Text as a forgiving search compares it: letters small and without their accents (É, é and
// E all give e; Ö and ö give o), every other byte as it is.
std::string search_form(const std::string& cp437);

}  // namespace console::cp437
