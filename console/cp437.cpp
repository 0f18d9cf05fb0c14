// The code page 437 glyph table and the UTF-8 conversions built on it.
#include "console/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace console::cp437 {
namespace {

// Glyphs of bytes 0-31: byte 0 shows nothing, the rest are the PC's symbols for the codes.
constexpr std::array<char32_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  //
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  //
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  //
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr char32_t kHouse = 0x2302;  // byte 127

// Glyphs of bytes 128-255.
constexpr std::array<char32_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

// Letters that are drawn with the same glyph as a code page 437 character that stood for
// them on the PC: beta as sharp s, mu as the micro sign, the ohm sign as omega.
constexpr std::array<std::pair<char32_t, unsigned char>, 3> kLookAlikes = {{
    {0x03B2, 0xE1},
    {0x03BC, 0xE6},
    {0x2126, 0xEA},
}};

using Entry = std::pair<char32_t, unsigned char>;

// Every non-ASCII glyph with its byte, sorted by code point for binary search.
constexpr auto kByGlyph = [] {
  // Sized for exactly what goes in: 31 low glyphs, the house, 128 high ones and the look-alikes. A
  // larger size would leave {0, 0} entries, and U+0000 would then be found as byte 0. Byte 0 is
  // left out because its glyph is the blank, which belongs to byte 32.
  std::array<Entry, 31 + 1 + 128 + kLookAlikes.size()> table{};
  std::size_t n = 0;
  for (int c = 1; c < 32; ++c) table[n++] = {kLow[c], static_cast<unsigned char>(c)};
  table[n++] = {kHouse, 127};
  for (int c = 0; c < 128; ++c) table[n++] = {kHigh[c], static_cast<unsigned char>(128 + c)};
  for (const Entry& e : kLookAlikes) table[n++] = e;
  // Pairs compare by code point first and byte second, which is the order the binary search in
  // from_unicode relies on.
  std::sort(table.begin(), table.end());
  return table;
}();

}  // namespace

// Expects a code point up to U+10FFFF that is no surrogate, as the glyph tables hold; the value is
// encoded without a check.
void append_utf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    // U+2302 becomes E2 8C 82: the top four bits go into the lead byte, then six bits into each
    // continuation byte.
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (u >> 18)));
    out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

// The caller makes sure that i < text.size(), since the lead byte is read at once. From there i
// moves past the rest of the sequence only when all of it proves valid.
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t u = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    // `smallest` is the lowest value that needs this length, kept to catch overlong forms: C0 80
    // decodes to 0, below 0x80, and is refused.
    extra = 1, u = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, u = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, u = lead & 0x07, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  // i already stands behind the lead byte, so i + extra is the end of the sequence; checking it
  // here keeps the loop inside the text.
  if (i + extra > text.size()) return std::nullopt;
  for (int k = 0; k < extra; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    u = (u << 6) | (b & 0x3F);
  }
  if (u < smallest || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return std::nullopt;
  i += extra;
  return u;
}


char32_t to_unicode(unsigned char c) {
  if (c < 32) return kLow[c];
  if (c == 127) return kHouse;
  if (c >= 128) return kHigh[c - 128];
  return c;
}

std::optional<unsigned char> from_unicode(char32_t u) {
  // Printable ASCII is not in kByGlyph and has to be answered before the search.
  if (u >= 32 && u <= 126) return static_cast<unsigned char>(u);
  const auto* found = std::lower_bound(kByGlyph.begin(), kByGlyph.end(), u,
                                       [](const Entry& e, char32_t key) { return e.first < key; });
  // The search gives the first entry not below u, which may be a different character or the end.
  // U+0007 lands on the first entry, U+00A0, and so has no byte.
  if (found == kByGlyph.end() || found->first != u) return std::nullopt;
  return found->second;
}

void append_as_utf8(std::string& out, const std::string& cp437) {
  std::size_t i = 0;
  while (i < cp437.size()) {
    // Printable ASCII is its own UTF-8: whole runs of it are copied at once.
    std::size_t run = i;
    while (run < cp437.size() && cp437[run] >= 32 && cp437[run] < 127) ++run;
    out.append(cp437, i, run - i);
    if (run == cp437.size()) break;
    // The cast matters where char is signed: byte 0x80 must arrive as 128, not as a negative
    // number.
    append_utf8(out, to_unicode(static_cast<unsigned char>(cp437[run])));
    i = run + 1;
  }
}

std::string to_utf8(const std::string& cp437) {
  std::string out;
  // Only a lower bound, as a glyph outside ASCII takes two or three bytes.
  out.reserve(cp437.size());
  append_as_utf8(out, cp437);
  return out;
}

std::string from_utf8(const std::string& utf8, bool* all_mapped) {
  std::string out;
  // Enough for any input, because a mapped character uses up at least one byte and yields one.
  out.reserve(utf8.size());
  bool complete = true;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto u = next_utf8(utf8, i);
    // Malformed bytes and unmapped characters end alike, as no byte. A newline is among them, so
    // text with line breaks reports false.
    const auto byte = u ? from_unicode(*u) : std::nullopt;
    if (byte)
      out.push_back(static_cast<char>(*byte));
    else
      complete = false;
  }
  if (all_mapped) *all_mapped = complete;
  return out;
}

// Works byte for byte, so the key is as long as the text and positions in both agree. Byte 0x90
// (É) takes index 16 of kBase, an e; byte 0x9B (¢) meets a '?' and stays itself.
std::string search_form(const std::string& cp437) {
  // The Latin letters of bytes 128-165 by their base letter; '?' marks the signs among them.
  static constexpr std::string_view kBase = "cueaaaaceeeiiiaaeaaooouuyou?????aiounn";
  std::string key;
  key.reserve(cp437.size());
  for (const char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'A' && byte <= 'Z') key += static_cast<char>(byte - 'A' + 'a');
    else if (byte >= 0x80 && byte - 0x80U < kBase.size() && kBase[byte - 0x80] != '?') key += kBase[byte - 0x80];
    else key += c;
  }
  return key;
}

}  // namespace console::cp437
