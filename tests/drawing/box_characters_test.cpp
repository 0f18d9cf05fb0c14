// Line characters drawn into their cells meet at the cell edges, so frames of the text pages
// join up without gaps, and ordinary characters are left to the font.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "drawing/box_characters.h"
#include "drawing/cairo_output.h"

namespace kinroll_test {
namespace {

constexpr int kCellWidth = 12, kCellHeight = 20;

// The cells' ink as '#' and '.', one string per pixel row, for `text` drawn cell by cell.
std::vector<std::string> ink_of(const std::string& text) {
  const int width = kCellWidth * static_cast<int>(text.size());
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, kCellHeight);
  cairo_t* cr = cairo_create(surface);
  for (std::size_t i = 0; i < text.size(); ++i)
    EXPECT_TRUE(drawing::draw_box_character(cr, static_cast<unsigned char>(text[i]), static_cast<double>(i) * kCellWidth, 0,
                                            kCellWidth, kCellHeight));
  cairo_surface_flush(surface);
  std::vector<std::string> rows;
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < kCellHeight; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) row += data[y * stride + x] > 64 ? '#' : '.';
    rows.push_back(row);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return rows;
}

TEST(BoxCharacters, LinesRunToTheCellEdgesAndJoin) {
  // ─ ─ ─ : the middle row inked from the first pixel to the last.
  const auto horizontal = ink_of("\xc4\xc4\xc4");
  EXPECT_EQ(horizontal[kCellHeight / 2], std::string(3 * kCellWidth, '#'));
  EXPECT_EQ(horizontal[0], std::string(3 * kCellWidth, '.'));
  // │ : the middle column from the top row to the bottom row.
  const auto vertical = ink_of("\xb3");
  for (const std::string& row : vertical) EXPECT_EQ(row[kCellWidth / 2], '#');
  // ┌ : right and down from the middle, nothing up or left of it.
  const auto corner = ink_of("\xda");
  EXPECT_EQ(corner[kCellHeight / 2].back(), '#');
  EXPECT_EQ(corner[kCellHeight - 1][kCellWidth / 2], '#');
  EXPECT_EQ(corner[0][kCellWidth / 2], '.');
  EXPECT_EQ(corner[kCellHeight / 2][0], '.');
  // ═ : two rows of ink, apart.
  const auto twice = ink_of("\xcd");
  int inked_rows = 0;
  for (const std::string& row : twice) inked_rows += row == std::string(kCellWidth, '#');
  EXPECT_GE(inked_rows, 2);
  EXPECT_EQ(twice[kCellHeight / 2], std::string(kCellWidth, '.'));
  // █ fills the cell.
  for (const std::string& row : ink_of("\xdb")) EXPECT_EQ(row, std::string(kCellWidth, '#'));
}

TEST(BoxCharacters, OrdinaryCharactersAreLeftToTheFont) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 10, 10);
  cairo_t* cr = cairo_create(surface);
  for (unsigned char c : std::string("A|-+=\x94\x81"))
    EXPECT_FALSE(drawing::draw_box_character(cr, c, 0, 0, 10, 10)) << static_cast<int>(c);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace
}  // namespace kinroll_test
