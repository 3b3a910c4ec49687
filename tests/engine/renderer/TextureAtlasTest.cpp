/*
 * Exercises an array of quads with a matching index buffer by giving quads one-letter names and
 * reading the array back as a string. An edit such as an insertion, move or removal is then one
 * row with a string before and a string after. The remaining tests cover the index pattern,
 * changes of capacity and the reference the atlas holds on its texture. The atlas is built on a
 * recording upload device, which must exist before the texture does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UploadRecorder.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"

namespace {

using engine::TextureAtlas;
using engine::V3F_C4B_T2F_Quad;

// A quad recognisable by its letter, kept in the top-left x.
V3F_C4B_T2F_Quad quad(char name) {
  V3F_C4B_T2F_Quad q{};
  q.tl.vertices.x = static_cast<float>(name);
  // A second non-zero mark. It lets the resize test tell a quad that was cleared from one that
  // merely kept old data.
  q.br.texCoords.v = 1.0f;
  return q;
}

std::string namesOf(TextureAtlas& atlas) {
  std::string names;
  const V3F_C4B_T2F_Quad* quads = atlas.getQuads();
  // Stops at the total, not the capacity, so quads left behind past the end do not show up in the
  // string.
  for (int64_t i = 0; i < atlas.getTotalQuads(); ++i) {
    const float x = quads[i].tl.vertices.x;
    // A zeroed quad has x = 0, which would be an unprintable character; it is shown as the digit
    // 0.
    names += x == 0.0f ? '0' : static_cast<char>(x);
  }
  return names;
}

class TextureAtlasTest : public ::testing::Test {
 protected:
  // An atlas of the given capacity holding quads named by the letters.
  TextureAtlas& atlasWith(const std::string& letters, int64_t capacity = 8) {
    EXPECT_TRUE(atlas.initWithTexture(texture, capacity));
    // Writing at index i raises the total to i + 1, so filling from the front leaves the total
    // equal to the number of letters. The capacity must be at least that number.
    for (size_t i = 0; i < letters.size(); ++i) {
      const auto q = quad(letters[i]);
      atlas.updateQuad(&q, static_cast<int64_t>(i));
    }
    return atlas;
  }

  // Declaration order matters: the device is set up before the texture is created, and is
  // destroyed after the atlas and texture are gone.
  enginetest::ScopedUploadDevice scoped;
  engine::Texture2D* texture = new engine::Texture2D();
  TextureAtlas atlas;

  // Gives up the test's own reference. An atlas still holding the texture keeps it alive until the
  // member is destroyed just afterwards.
  ~TextureAtlasTest() override { texture->release(); }
};

TEST_F(TextureAtlasTest, IndicesCoverTheWholeCapacity) {
  ASSERT_TRUE(atlas.initWithTexture(texture, 2));
  const std::vector<uint16_t> indices(atlas.getIndices(), atlas.getIndices() + 12);
  // Six indices make two triangles that share an edge: 0, 1, 2 and 3, 2, 1. The second quad
  // repeats the pattern with 4 added.
  EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5}));
  EXPECT_EQ(atlas.getTotalQuads(), 0);
  EXPECT_TRUE(atlas.isDirty());
  EXPECT_EQ(texture->getReferenceCount(), 2u);
  TextureAtlas empty;
  EXPECT_TRUE(empty.initWithTexture(texture, 0));
}

TEST_F(TextureAtlasTest, UpdateGrowsTheTotalToTheIndex) {
  atlasWith("", 10);
  const auto q = quad('Q');
  // Skipping straight to index 5 makes the total 6, and the five quads before it count as empty
  // ones.
  atlas.updateQuad(&q, 5);
  EXPECT_EQ(atlas.getTotalQuads(), 6);
  EXPECT_EQ(namesOf(atlas), "00000Q");
  EXPECT_EQ(atlas.getDescription(), "<TextureAtlas | totalQuads = 6>");
}

// The edit is a plain function pointer, so the lambdas in the table cannot capture anything.
struct Edit {
  const char* name;
  const char* start;
  void (*apply)(TextureAtlas&);
  const char* expected;
};

// The three-argument move takes the old index, the amount and the new index: (0, 2, 2) carries AB
// past CD. The two-argument move shifts the whole tail and leaves the total alone: (2, 1) copies
// CD onto index 1, and the old D remains as the fourth quad, giving ACDD. Filling with empty quads
// also keeps the total, whereas removing lowers it.
const Edit kEdits[] = {
    {"InsertInside", "ABC",
     [](TextureAtlas& a) {
       const auto x = quad('X');
       a.insertQuad(&x, 1);
     },
     "AXBC"},
    {"InsertAtEnd", "ABC",
     [](TextureAtlas& a) {
       const auto x = quad('X');
       a.insertQuad(&x, 3);
     },
     "ABCX"},
    {"InsertMany", "ABC",
     [](TextureAtlas& a) {
       const V3F_C4B_T2F_Quad xy[] = {quad('X'), quad('Y')};
       a.insertQuads(xy, 1, 2);
     },
     "AXYBC"},
    {"InsertFromBackToFront", "ABCD", [](TextureAtlas& a) { a.insertQuadFromIndex(3, 0); }, "DABC"},
    {"InsertFromFrontToBack", "ABCD", [](TextureAtlas& a) { a.insertQuadFromIndex(0, 3); }, "BCDA"},
    {"InsertFromSamePlace", "ABCD", [](TextureAtlas& a) { a.insertQuadFromIndex(2, 2); }, "ABCD"},
    {"MoveOneDown", "ABCD", [](TextureAtlas& a) { a.moveQuadsFromIndex(2, 1, 0); }, "CABD"},
    {"MoveTwoUp", "ABCD", [](TextureAtlas& a) { a.moveQuadsFromIndex(0, 2, 2); }, "CDAB"},
    {"MoveTailBlock", "ABCD", [](TextureAtlas& a) { a.moveQuadsFromIndex(2, 1); }, "ACDD"},
    {"RemoveOne", "ABCD", [](TextureAtlas& a) { a.removeQuadAtIndex(1); }, "ACD"},
    {"RemoveTwo", "ABCDE", [](TextureAtlas& a) { a.removeQuadsAtIndex(1, 2); }, "ADE"},
    {"RemoveLast", "ABCD", [](TextureAtlas& a) { a.removeQuadAtIndex(3); }, "ABC"},
    {"RemoveAll", "ABCD", [](TextureAtlas& a) { a.removeAllQuads(); }, ""},
    {"FillEmpty", "ABCD", [](TextureAtlas& a) { a.fillWithEmptyQuadsFromIndex(1, 2); }, "A00D"},
    {"FillNothing", "ABCD", [](TextureAtlas& a) { a.fillWithEmptyQuadsFromIndex(1, 0); }, "ABCD"},
    {"IncreaseTotal", "AB", [](TextureAtlas& a) { a.increaseTotalQuadsWith(2); }, "AB00"},
};

class TextureAtlasEdits : public TextureAtlasTest, public ::testing::WithParamInterface<Edit> {};

TEST_P(TextureAtlasEdits, ReorderQuads) {
  const Edit& edit = GetParam();
  TextureAtlas& a = atlasWith(edit.start);
  edit.apply(a);
  EXPECT_EQ(namesOf(a), edit.expected);
}

INSTANTIATE_TEST_SUITE_P(TextureAtlas, TextureAtlasEdits, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextureAtlasTest, ResizeKeepsQuadsAndRefillsIndices) {
  atlasWith("ABCD", 4);
  // Shrinking below the total cuts it to the new capacity, so C and D are lost and do not return
  // when the atlas grows again.
  ASSERT_TRUE(atlas.resizeCapacity(2));
  EXPECT_EQ(atlas.getTotalQuads(), 2);
  EXPECT_EQ(atlas.getCapacity(), 2);
  ASSERT_TRUE(atlas.resizeCapacity(4));
  EXPECT_EQ(namesOf(atlas), "AB");
  atlas.increaseTotalQuadsWith(2);
  // The grown tail is zero-filled, not left over from before.
  EXPECT_EQ(namesOf(atlas), "AB00");
  EXPECT_EQ(atlas.getQuads()[3].br.texCoords.v, 0.0f);
  // Index 18 is where the fourth quad starts, at 3 x 6, and its vertices start at 3 x 4 = 12.
  const std::vector<uint16_t> tail(atlas.getIndices() + 18, atlas.getIndices() + 24);
  EXPECT_EQ(tail, (std::vector<uint16_t>{12, 13, 14, 15, 14, 13}));
  EXPECT_TRUE(atlas.resizeCapacity(4));
  // Capacity 0 is allowed, and growing again from there has to rebuild the indices from the
  // beginning.
  ASSERT_TRUE(atlas.resizeCapacity(0));
  EXPECT_EQ(atlas.getTotalQuads(), 0);
  ASSERT_TRUE(atlas.resizeCapacity(1));
  EXPECT_EQ(std::vector<uint16_t>(atlas.getIndices(), atlas.getIndices() + 6),
            (std::vector<uint16_t>{0, 1, 2, 3, 2, 1}));
}

TEST_F(TextureAtlasTest, TextureIsRetainedWhileHeld) {
  {
    TextureAtlas held;
    ASSERT_TRUE(held.initWithTexture(texture, 1));
    auto* other = new engine::Texture2D();
    // The atlas retains the new texture and releases the old one, so the first is back to the
    // test's single reference.
    held.setTexture(other);
    EXPECT_EQ(other->getReferenceCount(), 2u);
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    other->release();
  }
  auto* made = TextureAtlas::createWithTexture(texture, 3);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getCapacity(), 3);
  // The created atlas is autoreleased, so clearing the pool destroys it and with it the reference
  // it held on the texture. The pointer must not be used after this.
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  EXPECT_EQ(texture->getReferenceCount(), 1u);
}

TEST_F(TextureAtlasTest, CreateFromAMissingFileGivesNull) {
  EXPECT_EQ(TextureAtlas::create("/no/such/file.png", 4), nullptr);
}

}  // namespace
