// Character-map labels: which cell each byte takes, the size, the quad count
// as the text changes, and the description.
#include <gtest/gtest.h>

#include "TextFixture.h"
#include "engine/2d/LabelAtlas.h"
#include "engine/renderer/TextureAtlas.h"

namespace enginetest {
namespace {

using engine::LabelAtlas;

// The maps are blank textures of known size, so a cell follows from the byte alone: index = byte -
// first character, column = index % 10, row = index / 10.
class LabelAtlasTest : public TextTest {
 protected:
  // A map of ten 10 × 10 cells in one row, the digits from '0' on.
  LabelAtlas* digits(const std::string& text) {
    LabelAtlas* label = LabelAtlas::create();
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(label->initWithString(text, whiteTexture(100, 10), 10, 10, '0'));
    return label;
  }
};

TEST_F(LabelAtlasTest, EachByteTakesItsCellAndTheLabelIsOneRowOfCells) {
  LabelAtlas* label = digits("1234");
  EXPECT_EQ(label->getContentSize(), engine::Size(40, 10));
  EXPECT_EQ(label->getQuadsToDraw(), 4);
  const engine::V3F_C4B_T2F_Quad* quads = label->getTextureAtlas()->getQuads();
  struct Expected {
    float left, x0;
  };
  // '1' is cell 1, so its left edge is 10 / 100 = 0.1 in the texture, while its quad starts at x =
  // 0 as the first letter. With a single row of cells, v spans the whole height.
  const Expected expected[] = {{0.1f, 0}, {0.2f, 10}, {0.3f, 20}, {0.4f, 30}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(quads[i].tl.texCoords.u, expected[i].left);
    EXPECT_FLOAT_EQ(quads[i].br.texCoords.u, expected[i].left + 0.1f);
    EXPECT_FLOAT_EQ(quads[i].tl.texCoords.v, 0.0f);
    EXPECT_FLOAT_EQ(quads[i].br.texCoords.v, 1.0f);
    EXPECT_FLOAT_EQ(quads[i].bl.vertices.x, expected[i].x0);
    EXPECT_FLOAT_EQ(quads[i].tr.vertices.x, expected[i].x0 + 10);
    EXPECT_FLOAT_EQ(quads[i].tr.vertices.y, 10);
  }
}

TEST_F(LabelAtlasTest, TheTextGrowsTheAtlasAndAShorterTextDrawsOnlyItsOwnQuads) {
  LabelAtlas* label = digits("1");
  label->setString("123456789");
  // Only a lower bound, as the atlas may reserve more room than the text needs. What limits
  // drawing is the quad count, which has to fall again with a shorter text.
  EXPECT_GE(label->getTextureAtlas()->getCapacity(), 9);
  EXPECT_EQ(label->getQuadsToDraw(), 9);
  label->setString("12");
  EXPECT_EQ(label->getQuadsToDraw(), 2);
  EXPECT_EQ(label->getContentSize().width, 20);
  label->setString("");
  EXPECT_EQ(label->getQuadsToDraw(), 0);
  EXPECT_EQ(label->getContentSize().width, 0);
}

TEST_F(LabelAtlasTest, BytesBeforeTheFirstCharacterWrapRoundAndTheDescriptionNamesTagAndText) {
  // '/' is one below '0': cell 255, row 25 of a ten-wide map.
  LabelAtlas* label = LabelAtlas::create();
  // 47 - 48 is -1, which as an unsigned byte is 255. 255 % 10 gives column 5, so u = 50 / 100, and
  // the height of 260 makes row 25 the last one in the texture.
  ASSERT_TRUE(label->initWithString("/", whiteTexture(100, 260), 10, 10, '0'));
  const engine::V3F_C4B_T2F_Quad& quad = label->getTextureAtlas()->getQuads()[0];
  EXPECT_FLOAT_EQ(quad.tl.texCoords.u, 0.5f);
  EXPECT_FLOAT_EQ(quad.tl.texCoords.v, 250.0f / 260.0f);

  LabelAtlas* tagged = digits("42");
  tagged->setTag(3);
  EXPECT_EQ(tagged->getDescription(), "<LabelAtlas | Tag = 3, Label = '42'>");
  EXPECT_EQ(LabelAtlas::create("1", "missing-map.png", 10, 10, '0'), nullptr);
}

}  // namespace
}  // namespace enginetest
