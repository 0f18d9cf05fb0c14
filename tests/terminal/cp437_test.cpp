// Code page 437 <-> Unicode: the glyph table, its inverse and the UTF-8 edge.
#include "console/cp437.h"
#include "console/markup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace console::cp437 {
namespace {

// Takes ints because codes above 127 do not fit a signed char in a braced list, and builds the
// string from a list so that a zero byte counts as content. From a plain literal, bytes({0, 'x',
// 0}) would end before its first character.
std::string bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s.push_back(static_cast<char>(c));
  return s;
}

// Starts at 1 because byte 0 shares its glyph, the blank, with byte 32 and so cannot come back as
// itself.
TEST(Cp437, EveryByteButZeroComesBackFromItsGlyph) {
  std::set<char32_t> glyphs;
  // The counter is an int: an unsigned char would wrap from 255 to 0 and the loop would never end.
  for (int c = 1; c <= 255; ++c) {
    const char32_t glyph = to_unicode(static_cast<unsigned char>(c));
    glyphs.insert(glyph);
    const auto back = from_unicode(glyph);
    // ASSERT rather than EXPECT, because the next line dereferences the optional.
    ASSERT_TRUE(back.has_value()) << "byte " << c;
    EXPECT_EQ(*back, c) << "byte " << c << " glyph U+" << std::hex << static_cast<unsigned>(glyph);
  }
  // The set collapses equal glyphs, so 255 entries after 255 insertions mean that no two of these
  // bytes look alike.
  EXPECT_EQ(glyphs.size(), 255u) << "two bytes share one glyph";
}

// Two bytes show as a blank, so the inverse has to choose one: 0 becomes U+0020, and U+0020 goes
// back to 32.
TEST(Cp437, ByteZeroShowsAsBlankAndBlankIsByte32) {
  EXPECT_EQ(to_unicode(0), U' ');
  EXPECT_EQ(from_unicode(U' '), 32);
}

// Checks against literal glyphs. The round trip above would still pass if two entries of the table
// were swapped.
TEST(Cp437, GlyphsOfTheControlCodesAndTheHighHalf) {
  struct Case {
    int byte;
    char32_t glyph;
  };
  const Case cases[] = {
      {1, U'☺'},   {2, U'☻'},    {3, U'♥'},   {7, U'•'},    {10, U'◙'},  {15, U'☼'},  {16, U'►'},
      {19, U'‼'},  {20, U'¶'},   {21, U'§'},  {24, U'↑'},   {27, U'←'},  {28, U'∟'},  {31, U'▼'},
      {65, U'A'},  {126, U'~'},  {127, U'⌂'}, {128, U'Ç'},  {158, U'₧'}, {169, U'⌐'}, {176, U'░'},
      {179, U'│'}, {196, U'─'},  {201, U'╔'}, {205, U'═'},  {219, U'█'}, {224, U'α'}, {225, U'ß'},
      {230, U'µ'}, {237, U'φ'},  {249, U'∙'}, {250, U'·'},  {254, U'■'}, {255, U'\u00A0'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(to_unicode(static_cast<unsigned char>(c.byte)), c.glyph) << "byte " << c.byte;
}

TEST(Cp437, OnlyGlyphsAndPrintableAsciiHaveAByte) {
  // A control code is not the glyph of the byte with the same number: byte 1 shows as ☺, so U+263A
  // maps back to 1 while U+0001 maps to nothing.
  for (char32_t control : {U'\0', U'\x01', U'\t', U'\n', U'\r', U'\x1b', U'\x1f', U'\x7f'})
    EXPECT_FALSE(from_unicode(control).has_value()) << "U+" << std::hex << static_cast<unsigned>(control);
  // U+0080 and U+00A9 would fit in a byte by value, so they catch a lookup that passes small codes
  // straight through.
  for (char32_t foreign : {U'€', U'ő', U'ж', U'中', U'😀', U'\u0080', U'\u00A9', U'\U0010FFFF'})
    EXPECT_FALSE(from_unicode(foreign).has_value()) << "U+" << std::hex << static_cast<unsigned>(foreign);
}

// These mappings run one way. Byte 0xE1 shows as ß and comes back from ß, but the Greek β is
// accepted for it as well.
TEST(Cp437, LookAlikeLettersGiveTheByteThatShowedThem) {
  EXPECT_EQ(from_unicode(U'β'), 0xE1);
  EXPECT_EQ(from_unicode(U'μ'), 0xE6);
  EXPECT_EQ(from_unicode(U'\u2126'), 0xEA);  // the ohm sign
  EXPECT_EQ(from_unicode(U'\u03A9'), 0xEA);  // Greek capital omega
}

TEST(Cp437, BoxDrawingToUtf8) {
  EXPECT_EQ(to_utf8(bytes({201, 205, 205, 187})), "╔══╗");
  EXPECT_EQ(to_utf8(bytes({186, 'A', 'n', 'n', 'a', 186})), "║Anna║");
  EXPECT_EQ(to_utf8(bytes({192, 196, 194, 196, 217})), "└─┬─┘");
  EXPECT_EQ(to_utf8(bytes({0, 'x', 0})), " x ");
  EXPECT_EQ(to_utf8(""), "");
}

// Byte 0 is left out here too, since it would return as 32.
TEST(Cp437, AllBytesSurviveUtf8BothWays) {
  std::string all;
  for (int c = 1; c <= 255; ++c) all.push_back(static_cast<char>(c));
  // Starts as false so that the last check proves from_utf8 sets it.
  bool all_mapped = false;
  EXPECT_EQ(from_utf8(to_utf8(all), &all_mapped), all);
  EXPECT_TRUE(all_mapped);
}

TEST(Cp437, FromUtf8DropsWhatItCannotShowAndSaysSo) {
  struct Case {
    std::string utf8;
    std::string cp437;
    bool all_mapped;
  };
  // The broken sequences are followed by a good character where possible, to show that decoding
  // picks up again at once: in the last row E2 94 is dropped, x survives, and E2 94 80 then gives
  // 196.
  const Case cases[] = {
      {"Lind, Anna", "Lind, Anna", true},
      {"Gödel ╚═╝", bytes({'G', 148, 'd', 'e', 'l', ' ', 200, 205, 188}), true},
      {"price 5€", "price 5", false},
      {"a😀b", "ab", false},
      {"tab\there", "tabhere", false},             // control characters have no glyph
      {"x\xC3", "x", false},                       // sequence cut short at the end
      {"x\x80y", "xy", false},                     // stray continuation byte
      {"\xC0\xAF!", "!", false},                   // overlong form of '/'
      {"\xED\xA0\x80z", "z", false},               // UTF-16 surrogate
      {"\xF4\x90\x80\x80q", "q", false},           // past U+10FFFF
      {"\xE2\x94x\xE2\x94\x80", bytes({'x', 196}), false},  // cut short, then a whole one
  };
  for (const Case& c : cases) {
    // Preset to the opposite of the expected value, so a call that leaves the flag untouched fails
    // in every row.
    bool all_mapped = !c.all_mapped;
    EXPECT_EQ(from_utf8(c.utf8, &all_mapped), c.cp437) << c.utf8;
    EXPECT_EQ(all_mapped, c.all_mapped) << c.utf8;
  }
  EXPECT_EQ(from_utf8("ok€"), "ok");  // the flag may be left out
}

TEST(Cp437, SearchFormIsSmallLettersWithoutAccentsAndLeavesEverythingElse) {
  // Every accented Latin letter of the code page, capital and small, against its base letter.
  EXPECT_EQ(search_form(from_utf8("ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜáíóúñÑ")), "cueaaaaceeeiiiaaeaaooouuyouaiounn");
  EXPECT_EQ(search_form(from_utf8("Ingrid SJÖBERG")), "ingrid sjoberg");
  // Signs, lines, Greek letters and controls are not letters with an accent: they stay.
  const std::string others = bytes({0x9B, 0x9C, 0x9F, 0xA6, 0xC9, 0xE1, 0x07, '1', '-', ' '});
  // 0xE1 shows as ß, which has no accent to remove and therefore keeps its byte.
  EXPECT_EQ(search_form(others), others);
}

TEST(Cp437, MarkupEscapedInOnePassAsUtf8ThenEscaped) {
  std::string every_byte;
  // Byte 0 is included here, as nothing is converted back. Doubling the string also puts byte 0
  // right after byte 255.
  for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
  std::string converted_first;
  console::append_escaped_markup(converted_first, to_utf8(every_byte + every_byte));
  std::string one_pass;
  console::append_escaped_cp437(one_pass, every_byte + every_byte);
  EXPECT_EQ(one_pass, converted_first);
  // Starts with text in it to show that the function appends instead of replacing. The zero byte
  // comes out as the blank after &amp;.
  std::string mixed = "kept: ";
  console::append_escaped_cp437(mixed, bytes({'<', 'b', '>', 148, '&', 0, '"', '\'', 200}));
  EXPECT_EQ(mixed, "kept: &lt;b&gt;ö&amp; &quot;&#39;╚");
}

}  // namespace
}  // namespace console::cp437
