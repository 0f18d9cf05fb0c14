// ANSEL (ANSI Z39.47, the character set of PAF and of most GEDCOM files of the 1990s) as
// Unicode: the one table of it, kept beside the code page 437 one. ASCII is ANSEL's lower
// half; its upper half holds spacing letters and signs (0xA1-0xC8) and the combining
// diacritics (0xE0-0xFE), which stand before the letter they mark.
#pragma once

namespace console::ansel {

// The character of byte c (0xA1-0xFE); 0 where ANSEL defines none. For a combining
// diacritic this is the Unicode combining mark (U+0300 ...), which follows its letter.
char32_t to_unicode(unsigned char c);

// True for the combining diacritics 0xE0-0xFE.
bool is_combining(unsigned char c);

}  // namespace console::ansel
