// The pictures' fonts are opened from their files with FreeType. Fontconfig would read its whole
// configuration and the caches of every font folder before it answered, when the pictures need
// the files of one family that the build found; it is asked only where those are missing or
// unusable, or where the user points it elsewhere (FONTCONFIG_FILE, FONTCONFIG_PATH). Either
// way a font is taken only when it is the family asked for and covers every code page 437
// glyph, since fontconfig otherwise answers with whatever font is installed.
#include "drawing/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cstdlib>
#include <optional>
#include <string>

#include "console/cp437.h"
#include "drawing/failure.h"

#ifndef KINROLL_FONT_FOLDER
#define KINROLL_FONT_FOLDER ""
#endif

namespace drawing {
namespace {

struct Wanted {
  const char* family;
  const char* regular;  // the file names in the build's font folder
  const char* bold;
};

constexpr Wanted kProportional[] = {{"DejaVu Sans", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
                                    {"DejaVu Serif", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"}};
constexpr Wanted kMonospace[] = {{"DejaVu Sans Mono", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"},
                                 {"Noto Sans Mono", "NotoSansMono-Regular.ttf", "NotoSansMono-Bold.ttf"}};

bool fontconfig_used = false;

// FreeType's faces, and fontconfig where it was asked, are handed back at exit, so that a leak
// checker sees the program end clean. Whatever draws with a face (cairo) lets go of it first:
// it registers its own release later, which runs earlier.
FT_Library freetype() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) fail("cannot open the pictures' fonts: FreeType does not start");
    std::atexit([] {
      FT_Done_FreeType(library);
      if (fontconfig_used) FcFini();
    });
    return made;
  }();
  return library;
}

// The face of `file` when it is of `family` and covers the code page, with every character's
// advance in ems: unhinted, as the pictures set text, a width is the sum of its advances.
std::optional<FontFace> open_face(const std::string& file, int index, const char* family) {
  FT_Face face = nullptr;
  if (FT_New_Face(freetype(), file.c_str(), index, &face) != 0) return std::nullopt;
  FontFace found;
  found.face = face;
  bool usable = face->family_name != nullptr && std::string(face->family_name) == family && face->units_per_EM != 0;
  for (int c = 1; usable && c < 256; ++c) {
    const FT_UInt glyph = FT_Get_Char_Index(face, console::cp437::to_unicode(static_cast<unsigned char>(c)));
    FT_Fixed advance = 0;
    usable = glyph != 0 && FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) == 0;
    found.advances[static_cast<std::size_t>(c)] = static_cast<double>(advance) / face->units_per_EM;
  }
  if (usable) return found;
  FT_Done_Face(face);
  return std::nullopt;
}

// A family without a bold face sets its bold text in the regular face, as it measures it.
template <typename Open>
std::optional<Font> font_of(const char* family, Open open) {
  const std::optional<FontFace> regular = open(false);
  if (!regular) return std::nullopt;
  const std::optional<FontFace> bold = open(true);
  return Font{family, *regular, bold ? *bold : *regular};
}

std::optional<Font> font_in_the_folder(const Wanted& wanted) {
  const std::string folder = KINROLL_FONT_FOLDER;
  if (folder.empty()) return std::nullopt;
  return font_of(wanted.family, [&](bool bold) { return open_face(folder + "/" + (bold ? wanted.bold : wanted.regular), 0, wanted.family); });
}

// Fontconfig's nearest match to the family at that weight: its file, when it is that family.
std::optional<FontFace> matched_face(const char* family, bool bold) {
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return std::nullopt;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;
  std::optional<FontFace> face;
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    face = open_face(reinterpret_cast<const char*>(file), index, family);
  }
  FcPatternDestroy(match);
  return face;
}

std::optional<Font> font_through_fontconfig(const Wanted& wanted) {
  fontconfig_used = true;
  return font_of(wanted.family, [&](bool bold) { return matched_face(wanted.family, bold); });
}

Font find_font(FontStyle style) {
  const bool user_config = std::getenv("FONTCONFIG_FILE") != nullptr || std::getenv("FONTCONFIG_PATH") != nullptr;
  const auto& preferred = style == FontStyle::monospace ? kMonospace : kProportional;
  if (!user_config) {
    for (const Wanted& wanted : preferred)
      if (auto found = font_in_the_folder(wanted)) return std::move(*found);
  }
  for (const Wanted& wanted : preferred)
    if (auto found = font_through_fontconfig(wanted)) return std::move(*found);
  const char* names = style == FontStyle::monospace ? "DejaVu Sans Mono" : "DejaVu Sans";
  fail(std::string("no font for the pictures: ") + names +
       " (with every code page 437 letter) is not installed; install fonts-dejavu-core");
}

std::optional<Font>& found(FontStyle style) {
  static std::optional<Font> proportional, monospace;
  return style == FontStyle::monospace ? monospace : proportional;
}

}  // namespace

// The installed fonts do not change while the program runs: each style is looked for once
// (again after a failure).
const Font& font(FontStyle style) {
  std::optional<Font>& font = found(style);
  if (!font) font = find_font(style);
  return *font;
}

const Font& font_named(const std::string& family) {
  for (FontStyle style : {FontStyle::proportional, FontStyle::monospace})
    if (found(style) && found(style)->family == family) return *found(style);
  return font(FontStyle::proportional);
}

}  // namespace drawing
