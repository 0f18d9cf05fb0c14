// The fonts the pictures are set in: one that has a glyph for every code page 437 character,
// so no name or box character comes out as a hole. The build names the font files (fonts-dejavu-core),
// which are opened straight away with FreeType; fontconfig is asked only where they are missing
// or the user points it elsewhere (FONTCONFIG_FILE, FONTCONFIG_PATH).
#pragma once
#include <array>
#include <string>

// FreeType's face, without its headers in every file that measures text.
struct FT_FaceRec_;

namespace drawing {

enum class FontStyle { proportional, monospace };

// One face of a font, opened from its file, and what text is measured with.
struct FontFace {
  FT_FaceRec_* face = nullptr;
  std::array<double, 256> advances{};  // each code page 437 character's advance, in ems
};

struct Font {
  std::string family;  // "DejaVu Sans"
  FontFace regular;
  FontFace bold;
  const FontFace& face(bool want_bold) const { return want_bold ? bold : regular; }
};

// The font to set text of `style` in: the first installed font of the preferred families
// that covers code page 437, found once. When there is none, ends with console::ProgramEnd{1,
// ...} naming the fonts wanted and the package that has them (again at the next call).
const Font& font(FontStyle style);

// Its family name ("DejaVu Sans", "DejaVu Sans Mono").
inline std::string font_family(FontStyle style) { return font(style).family; }

// The font of that family name, of the ones found (an SVG and a picture name their font).
const Font& font_named(const std::string& family);

}  // namespace drawing
