// The fonts the pictures are set in, found through fontconfig: one that has a glyph for every
// code page 437 character, so no name or box character comes out as a hole.
#pragma once
#include <string>

namespace drawing {

enum class FontStyle { proportional, monospace };

// The family name to set text in ("DejaVu Sans", "DejaVu Sans Mono"): the first installed
// font of the preferred families that covers code page 437. When there is none, ends with
// console::ProgramEnd{1, ...} naming the fonts wanted and the package that has them.
std::string font_family(FontStyle style);

}  // namespace drawing
