// Fontconfig is asked for each preferred family by name; its nearest match is taken only
// when it is that family and covers every code page 437 glyph, since fontconfig otherwise
// answers with whatever font is installed.
#include "drawing/font.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/console.h"
#include "drawing/failure.h"
#include "console/cp437.h"

#ifndef KINROLL_FONT_FOLDER
#define KINROLL_FONT_FOLDER ""
#endif
#ifndef KINROLL_FONT_CACHE
#define KINROLL_FONT_CACHE "/var/cache/fontconfig"
#endif

namespace drawing {
namespace {

bool covers_code_page(FcPattern* font) {
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) return false;
  for (int c = 1; c < 256; ++c) {
    if (!FcCharSetHasChar(charset, static_cast<FcChar32>(console::cp437::to_unicode(static_cast<unsigned char>(c)))))
      return false;
  }
  return true;
}

std::optional<std::string> installed_family(const char* wanted) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(wanted));
  if (pattern == nullptr) return std::nullopt;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* font = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (font == nullptr) return std::nullopt;
  std::optional<std::string> found;
  FcChar8* family = nullptr;
  if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch &&
      std::string(reinterpret_cast<const char*>(family)) == wanted && covers_code_page(font))
    found = wanted;
  FcPatternDestroy(font);
  return found;
}

// Fontconfig and cairo keep their caches for the whole process, and fontconfig leaves some
// of its own memory unreferenced until FcFini; both are handed back at exit, so that a leak
// checker sees the program end clean.
void release_font_caches() {
  cairo_debug_reset_static_data();
  FcFini();
}

void release_font_caches_at_exit() {
  static const bool registered = std::atexit(release_font_caches) == 0;
  static_cast<void>(registered);
}

// Fontconfig would read its whole configuration (well over a hundred files) and the caches of
// every font folder before it answers, when the pictures need one family of one folder.
// Unless the user points fontconfig elsewhere (FONTCONFIG_FILE, FONTCONFIG_PATH), it is given
// that folder and the system's cache of it, and nothing more (a font file scanned anew costs
// more than the whole picture); where the folder is missing it looks as it always does.
void use_the_font_folder() {
  const std::string folder = KINROLL_FONT_FOLDER;
  if (folder.empty() || std::getenv("FONTCONFIG_FILE") != nullptr || std::getenv("FONTCONFIG_PATH") != nullptr) return;
  const std::string text = "<fontconfig><dir>" + folder + "</dir><cachedir>" KINROLL_FONT_CACHE
                           "</cachedir><cachedir prefix=\"xdg\">fontconfig</cachedir></fontconfig>";
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) return;
  if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.c_str()), FcFalse) && FcConfigBuildFonts(config))
    FcConfigSetCurrent(config);
  FcConfigDestroy(config);
}

std::string find_family(FontStyle style) {
  static const bool chosen = (release_font_caches_at_exit(), use_the_font_folder(), true);
  static_cast<void>(chosen);
  const std::array<const char*, 2> proportional = {"DejaVu Sans", "DejaVu Serif"};
  const std::array<const char*, 2> monospace = {"DejaVu Sans Mono", "Noto Sans Mono"};
  for (const char* wanted : style == FontStyle::monospace ? monospace : proportional) {
    if (auto found = installed_family(wanted)) return *found;
  }
  const char* names = style == FontStyle::monospace ? "DejaVu Sans Mono" : "DejaVu Sans";
  fail(std::string("no font for the pictures: ") + names +
                                   " (with every code page 437 letter) is not installed; install fonts-dejavu-core");
}

}  // namespace

// The installed fonts do not change while the program runs, and asking fontconfig costs more
// than setting a small picture: each style is asked for once (again after a failure).
std::string font_family(FontStyle style) {
  if (style == FontStyle::monospace) {
    static const std::string monospace = find_family(FontStyle::monospace);
    return monospace;
  }
  static const std::string proportional = find_family(FontStyle::proportional);
  return proportional;
}

}  // namespace drawing
