/*
 * Follows characters through a font atlas: prepareLetterDefinitions renders those it has not seen,
 * places their cells side by side on shelves of 512 by 512 pages, uploads the changed rows and
 * records a definition for each. The tests read the definitions back with
 * getLetterDefinitionForChar and compare them with the page textures, which keep the uploaded
 * pixels and a list of the upload bands. That ties together where a glyph is said to be, where its
 * ink is, and how much was sent to the texture. Further tests cover margins, outlines, scaling and
 * characters that cannot be drawn.
 */
#include "engine/2d/FontAtlas.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <vector>

#include "JapaneseGlyphs.h"
#include "TextFixture.h"
#include "engine/2d/FontCharMap.h"
#include "engine/2d/FontFreeType.h"
#include "engine/renderer/Image.h"
#include "support/BuildPaths.h"

namespace enginetest {
namespace {

using engine::FontAtlas;
using engine::FontFreeType;
using engine::FontLetterDefinition;
using engine::GlyphCollection;

// A letter's rectangle in whole page pixels, with the index of its page.
struct Cell {
  int x, y, width, height, page;
};

class FontAtlasTest : public TextTest {
 protected:
  FontFreeType* font(float size, bool distanceField = false, float outline = 0.0f) {
    return FontFreeType::create(kBundleFont, size, GlyphCollection::DYNAMIC, nullptr, distanceField, outline);
  }

  // An atlas owned by the test, as the cache would hold it.
  FontAtlas* atlasOf(engine::Font* f) {
    // The new atlas arrives with a reference that the test owns; the list lets TearDown give it
    // back.
    FontAtlas* atlas = f->createFontAtlas();
    atlases.push_back(atlas);
    return atlas;
  }

  void TearDown() override {
    for (FontAtlas* atlas : atlases) atlas->release();
    TextTest::TearDown();
  }

  // Definitions are divided by the content scale factor, so scale brings them back to page pixels:
  // a width of 6.5 at factor 2 is 13.
  static Cell cellOf(const FontLetterDefinition& d, float scale = 1.0f) {
    return {static_cast<int>(d.U * scale), static_cast<int>(d.V * scale), static_cast<int>(d.width * scale),
            static_cast<int>(d.height * scale), d.textureID};
  }

  // Counts the pixels of a cell above 64 in one channel, which leaves out faint smoothing at the
  // edges. Pixel (3, 1) has index 1 * 512 + 3 = 515, times 4 on an RGBA page. The cell must lie
  // inside the page, since nothing here clips it.
  static int inkIn(const PageTexture* page, const Cell& cell, int channel = 0) {
    const size_t bpp = page->bytesPerPixel();
    int inked = 0;
    for (int y = cell.y; y < cell.y + cell.height; ++y) {
      for (int x = cell.x; x < cell.x + cell.width; ++x) inked += page->pixels[(y * 512 + x) * bpp + channel] > 64;
    }
    return inked;
  }

  std::vector<FontAtlas*> atlases;
};

TEST_F(FontAtlasTest, HelloPageHasEveryGlyphInItsCellAndNothingElse) {
  FontAtlas* atlas = atlasOf(font(32));
  EXPECT_EQ(atlas->getTexture(0), nullptr);  // no page before the first use
  EXPECT_TRUE(atlas->prepareLetterDefinitions(U"Hello こんにちは"));
  EXPECT_EQ(atlas->_letterDefinitions.size(), 10u);  // H e l o space こ ん に ち は
  PageTexture* page = this->page(atlas, 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(atlas->getTexture(0)->getPixelFormat(), engine::Texture2D::PixelFormat::A8);
  EXPECT_EQ(atlas->getTexture(1), nullptr);
  // One call that stays on one page makes one upload, from the top and across the full width.
  ASSERT_EQ(page->bands.size(), 1u);
  EXPECT_EQ(page->bands[0].y, 0u);
  EXPECT_EQ(page->bands[0].width, 512u);

  // A space has no picture, so its cell is empty, but it still moves the pen.
  FontLetterDefinition space;
  ASSERT_TRUE(atlas->getLetterDefinitionForChar(U' ', space));
  EXPECT_EQ(space.width, 0.0f);
  EXPECT_GT(space.xAdvance, 0);

  // Holds 1 for each page pixel outside the glyph cells. The loop clears the cells it visits, and
  // what is left must be blank on the page.
  std::vector<unsigned char> outsideCells(512 * 512, 1);
  for (char32_t c : std::u32string(U"Helloこんにちは")) {
    FontLetterDefinition d;
    ASSERT_TRUE(atlas->getLetterDefinitionForChar(c, d)) << static_cast<int>(c);
    const Cell cell = cellOf(d);
    EXPECT_EQ(cell.page, 0);
    EXPECT_LE(cell.x + cell.width, 512);
    // A glyph covers a fair part of its cell: at least a tenth, less than all.
    const int ink = inkIn(page, cell);
    EXPECT_GT(ink, cell.width * cell.height / 10) << static_cast<int>(c);
    EXPECT_LT(ink, cell.width * cell.height) << static_cast<int>(c);
    // The margin of one pixel around the glyph stays empty.
    for (int x = cell.x; x < cell.x + cell.width; ++x) EXPECT_EQ(page->pixels[cell.y * 512 + x], 0);
    for (int y = cell.y; y < cell.y + cell.height; ++y) {
      for (int x = cell.x; x < cell.x + cell.width; ++x) outsideCells[y * 512 + x] = 0;
    }
  }
  for (size_t i = 0; i < outsideCells.size(); ++i) {
    if (outsideCells[i]) {
      ASSERT_EQ(page->pixels[i], 0) << "ink outside the cells at " << i;
    }
  }

  // The page as a picture: dark ink on white, kept for a look by eye.
  std::vector<unsigned char> rgba(512 * 512 * 4);
  for (size_t i = 0; i < 512 * 512; ++i) {
    // Full coverage of 255 becomes black and 0 becomes white.
    const unsigned char shade = static_cast<unsigned char>(255 - page->pixels[i]);
    rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = shade;
    rgba[4 * i + 3] = 255;
  }
  mkdir(HALCY_ARTIFACT_DIR, 0755);
  auto* image = new engine::Image();
  ASSERT_TRUE(image->initWithRawData(rgba.data(), static_cast<int64_t>(rgba.size()), 512, 512, 8));
  EXPECT_TRUE(image->saveToFile(std::string(HALCY_ARTIFACT_DIR) + "/font-atlas-hello.png"));
  image->release();

  // Nothing is new the second time, so nothing is rendered or uploaded.
  EXPECT_FALSE(atlas->prepareLetterDefinitions(U"Hello こんにちは"));
  // The band count shows that the second call sent nothing to the texture.
  EXPECT_EQ(page->bands.size(), 1u);
}

TEST_F(FontAtlasTest, RepeatedNewCharactersRenderOnce) {
  FontAtlas* atlas = atlasOf(font(24));
  // Four copies of one new character must take one cell. Its U of 0 shows that it sits in the
  // first place of the shelf and not after earlier copies.
  EXPECT_TRUE(atlas->prepareLetterDefinitions(U"ああああ"));
  EXPECT_EQ(atlas->_letterDefinitions.size(), 1u);
  FontLetterDefinition d;
  ASSERT_TRUE(atlas->getLetterDefinitionForChar(U'あ', d));
  EXPECT_EQ(d.U, 0.0f);
  // One known and one new character: the result is true because something was rendered, and just
  // the new one is added.
  EXPECT_TRUE(atlas->prepareLetterDefinitions(U"あい"));
  EXPECT_EQ(atlas->_letterDefinitions.size(), 2u);
  FontLetterDefinition i;
  ASSERT_TRUE(atlas->getLetterDefinitionForChar(U'い', i));
  // One empty pixel separates neighbouring cells.
  EXPECT_EQ(i.U, d.U + d.width + 1);
}

TEST_F(FontAtlasTest, TwoThousandGlyphsFillPagesWithoutOverlap) {
  // The characters must be distinct. A repeated one would have the same cell twice, and the
  // overlap check below would report it.
  const std::u32string text =
      halcytest::japaneseGlyphs(std::string(HALCY_BUILD_RESOURCES_DIR) + kBundleFont, 2000);
  ASSERT_EQ(text.size(), 2000u);
  FontAtlas* atlas = atlasOf(font(24));
  ASSERT_TRUE(atlas->prepareLetterDefinitions(text));
  const int padding = 2;  // the empty margin of TrueType cells

  std::vector<Cell> cells;
  int pages = 0;
  for (char32_t c : text) {
    FontLetterDefinition d;
    ASSERT_TRUE(atlas->getLetterDefinitionForChar(c, d));
    const Cell cell = cellOf(d);
    ASSERT_GE(cell.x, 0);
    ASSERT_LE(cell.x + cell.width, 512);
    ASSERT_LE(cell.y + cell.height, 512);
    // A shelf opens only where the line height and margin still fit.
    ASSERT_LT(static_cast<float>(cell.y) + atlas->getLineHeight() + padding, 512.0f);
    pages = std::max(pages, cell.page + 1);
    cells.push_back(cell);
  }
  // Three pages mean that the atlas had to turn to a new page at least twice.
  EXPECT_GE(pages, 3);
  for (int p = 0; p < pages; ++p) {
    PageTexture* texture = page(atlas, p);
    ASSERT_NE(texture, nullptr) << "page " << p;
    // Each page was uploaded from its top, after it was made.
    ASSERT_FALSE(texture->bands.empty());
    EXPECT_EQ(texture->bands.front().y, 0u);
  }
  // Pages are numbered without gaps, and none is made beyond the last one in use.
  EXPECT_EQ(atlas->getTexture(pages), nullptr);

  for (size_t a = 0; a < cells.size(); ++a) {
    EXPECT_GT(inkIn(page(atlas, cells[a].page), cells[a]), 0) << "glyph " << a << " missing from its page";
    // Each pair is compared once, about two million pairs for 2000 glyphs. Cells on different
    // pages cannot collide and are skipped.
    for (size_t b = a + 1; b < cells.size(); ++b) {
      const Cell& p = cells[a];
      const Cell& q = cells[b];
      if (p.page != q.page) continue;
      // Two cells are apart when one ends at or before the start of the other on either axis.
      // Cells that merely touch are allowed.
      const bool apart = p.x + p.width <= q.x || q.x + q.width <= p.x || p.y + p.height <= q.y ||
                         q.y + q.height <= p.y;
      ASSERT_TRUE(apart) << "cells " << a << " and " << b << " overlap";
    }
  }

  // A later call that starts on the last page uploads from its current shelf.
  PageTexture* last = page(atlas, pages - 1);
  const size_t bands = last->bands.size();
  // One more character adds exactly one band, because it still fits on the last page.
  ASSERT_TRUE(atlas->prepareLetterDefinitions(U"A"));
  ASSERT_EQ(last->bands.size(), bands + 1);
}

TEST_F(FontAtlasTest, ShelvesOfGlyphsTallerThanTheLineAreCutAtThePageBottom) {
  // At this size some of these glyphs stand taller than the font's line, and one
  // of them lands on a shelf that the line height still let open near the
  // page's bottom: its cell runs past the page.
  std::u32string text;
  // The range stops well below the surrogates at 0xD800, so each value is a valid character.
  for (char32_t c = 0x20; c < 0x2800; ++c) text += c;
  FontAtlas* atlas = atlasOf(FontFreeType::create(kKerningFont, 42, GlyphCollection::DYNAMIC, nullptr));
  ASSERT_TRUE(atlas->prepareLetterDefinitions(text));
  int overhanging = 0;
  for (const auto& [letter, d] : atlas->_letterDefinitions) overhanging += d.V + d.height > 512;
  // Makes sure the case really occurs. Without a cell that crosses the bottom edge, the check on
  // the bands would pass without proving anything.
  ASSERT_GT(overhanging, 0);
  // No upload reaches below the page, so none reads past the page buffer.
  for (int p = 0; page(atlas, p) != nullptr; ++p) {
    for (const SubUpload& band : page(atlas, p)->bands) EXPECT_LE(band.y + band.height, 512u) << "page " << p;
  }
}

TEST_F(FontAtlasTest, DistanceFieldAndPlainCellsGrowByTheirMargins) {
  // The margin lies on both sides: 1 pixel for plain cells, so they grow by 2 and shift by 1, and
  // 4 pixels for distance fields, so 8 and 4. A glyph 10 pixels wide gets a cell of 12 or 18.
  struct Case {
    bool distanceField;
    int grow, shift;
  } cases[] = {{false, 2, 1}, {true, 8, 4}};
  for (const Case& c : cases) {
    FontFreeType* f = font(24, c.distanceField);
    FontAtlas* atlas = atlasOf(f);
    ASSERT_TRUE(atlas->prepareLetterDefinitions(U"g"));
    long w = 0, h = 0;
    engine::Rect rect;
    int advance = 0;
    // Asks the font for the glyph again, to get its box without any margin as the reference.
    ASSERT_NE(f->getGlyphBitmap(U'g', w, h, rect, advance), nullptr);
    FontLetterDefinition d;
    ASSERT_TRUE(atlas->getLetterDefinitionForChar(U'g', d));
    EXPECT_EQ(d.width, rect.size.width + c.grow);
    EXPECT_EQ(d.height, rect.size.height + c.grow);
    EXPECT_EQ(d.offsetX, rect.origin.x - c.shift);
    // The offset is measured down from the top of the line, so the ascender is added to the
    // glyph's origin. The margin then moves the cell up, which keeps the glyph itself in place.
    EXPECT_EQ(d.offsetY, f->getFontAscender() + rect.origin.y - c.shift);
    EXPECT_EQ(d.xAdvance, advance);
    if (c.distanceField) {
      // The field reaches its middle value at the contour, so the cell is mostly
      // above zero around the glyph.
      EXPECT_GT(inkIn(page(atlas, 0), cellOf(d)), d.width * d.height / 3);
    }
  }
}

TEST_F(FontAtlasTest, OutlinedPagesAreRgbaWithOutlineInRedAndGlyphInAlpha) {
  FontFreeType* f = font(24, false, 2.0f);
  FontAtlas* atlas = atlasOf(f);
  // An outline of 2 needs room above and below the line, so the height grows by 4.
  EXPECT_EQ(atlas->getLineHeight(), static_cast<float>(f->getFontMaxHeight()) + 4.0f);
  ASSERT_TRUE(atlas->prepareLetterDefinitions(U"Ok "));
  FontLetterDefinition space;
  EXPECT_TRUE(atlas->getLetterDefinitionForChar(U' ', space));
  EXPECT_EQ(space.width, 0.0f);
  ASSERT_EQ(atlas->getTexture(0)->getPixelFormat(), engine::Texture2D::PixelFormat::RGBA8888);
  PageTexture* page = this->page(atlas, 0);
  ASSERT_EQ(page->bytesPerPixel(), 4u);
  int outlineOnly = 0, glyph = 0;
  for (size_t i = 0; i < 512 * 512; ++i) {
    const unsigned char* p = &page->pixels[4 * i];
    ASSERT_EQ(p[1], 0);
    ASSERT_EQ(p[2], 0);
    // Strong red with no alpha is the ring outside the glyph. Counting it apart from the opaque
    // pixels shows that the two channels hold different shapes.
    outlineOnly += p[0] > 200 && p[3] == 0;
    glyph += p[3] > 200;
  }
  EXPECT_GT(outlineOnly, 100);
  EXPECT_GT(glyph, 100);
}

TEST_F(FontAtlasTest, UndrawableCharactersAreRecordedAsInvalid) {
  FontAtlas* atlas = atlasOf(font(24));
  // The call succeeds because of the "a". U+FE0F is a variation selector with no picture of its
  // own, and it is recorded all the same.
  ASSERT_TRUE(atlas->prepareLetterDefinitions(U"a\uFE0F"));
  FontLetterDefinition d;
  d.xAdvance = 99;
  EXPECT_FALSE(atlas->getLetterDefinitionForChar(U'\uFE0F', d));
  EXPECT_EQ(d.xAdvance, 0);  // copied, though not valid
  // The invalid record counts as known, so the character is not tried again.
  EXPECT_FALSE(atlas->prepareLetterDefinitions(U"\uFE0F"));

  // A character that was not prepared has no record at all, so the output keeps its old value,
  // unlike the invalid one above.
  FontLetterDefinition untouched;
  untouched.xAdvance = 5;
  EXPECT_FALSE(atlas->getLetterDefinitionForChar(U'z', untouched));
  EXPECT_EQ(untouched.xAdvance, 5);
}

TEST_F(FontAtlasTest, ContentScaleDividesCellsButNotOffsets) {
  director->setContentScaleFactor(2.0f);
  FontFreeType* f = font(12);
  FontAtlas* atlas = atlasOf(f);
  ASSERT_TRUE(atlas->prepareLetterDefinitions(U"xy"));
  long w = 0, h = 0;
  engine::Rect rect;
  int advance = 0;
  f->getGlyphBitmap(U'y', w, h, rect, advance);
  FontLetterDefinition d;
  ASSERT_TRUE(atlas->getLetterDefinitionForChar(U'y', d));
  // The cell includes its margin before it is divided: 11 pixels of glyph make a cell of 13 and a
  // width of 6.5. The offset and the advance stay in pixels.
  EXPECT_EQ(d.width, (rect.size.width + 2) / 2);
  EXPECT_EQ(d.offsetX, rect.origin.x - 1);
  EXPECT_EQ(d.xAdvance, advance);
  // The page itself is in pixels, so the cell has to be multiplied by 2 before it can be looked up
  // there.
  EXPECT_GT(inkIn(page(atlas, 0), cellOf(d, 2.0f)), 0);
}

TEST_F(FontAtlasTest, ScalingDefinitionsTruncatesAdvancesAndKeepsPositions) {
  FontAtlas* atlas = atlasOf(font(24));
  FontLetterDefinition d;
  d.U = 3;
  d.V = 4;
  d.width = 10;
  d.height = 20;
  d.offsetX = -2;
  d.offsetY = 6;
  d.xAdvance = 15;
  d.validDefinition = true;
  // Adding the definition by hand gives exact numbers to scale, with no rendering involved.
  atlas->addLetterDefinition(U'q', d);
  atlas->scaleFontLetterDefinition(0.5f);
  FontLetterDefinition s;
  ASSERT_TRUE(atlas->getLetterDefinitionForChar(U'q', s));
  // Advances are whole numbers, so 15 * 0.5 = 7.5 becomes 7. U and V say where the glyph sits in
  // the texture, which does not move, while sizes and offsets are halved.
  EXPECT_EQ(s.xAdvance, 7);
  EXPECT_EQ(s.U, 3.0f);
  EXPECT_EQ(s.V, 4.0f);
  EXPECT_EQ(s.width, 5.0f);
  EXPECT_EQ(s.height, 10.0f);
  EXPECT_EQ(s.offsetX, -1.0f);
  EXPECT_EQ(s.offsetY, 3.0f);
}

TEST_F(FontAtlasTest, NamesTrueTypeAtlasesByTheirFile) {
  EXPECT_EQ(atlasOf(font(24))->getFontName(), "rounded-x-mplus-1p-bold.ttf");
  // A character map has no font file to be named after. The 8 by 8 texture holds four cells of 4
  // by 4, for a to d, so the x, y and z asked for below are not in it.
  FontAtlas* charMap = atlasOf(engine::FontCharMap::create(whiteTexture(8, 8), 4, 4, 'a'));
  EXPECT_EQ(charMap->getFontName(), "");
  // Fixed atlases never render on demand.
  EXPECT_FALSE(charMap->prepareLetterDefinitions(U"xyz"));
}

}  // namespace
}  // namespace enginetest
