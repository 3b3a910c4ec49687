// Label effects and font failures: bold, outline, shadow and what a label
// keeps when its font cannot be had.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TextFixture.h"
#include "engine/2d/FontAtlas.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/renderer/TextureAtlas.h"

namespace enginetest {
namespace {

using engine::Color4B;
using engine::Label;
using engine::LabelEffect;

using LabelEffectsTest = TextTest;

// Bold is made of a shadow shifted by 0.9 and one extra unit of kerning. A second enableBold must
// not add another unit, or a single disableEffect could not bring the kerning back to 0.
TEST_F(LabelEffectsTest, BoldAddsKerningOnceAndTakesItsShadowAwayAgain) {
  Label* label = Label::createWithTTF("bold", kBundleFont, 20);
  ASSERT_NE(label, nullptr);
  label->enableBold();
  label->enableBold();
  EXPECT_FLOAT_EQ(label->getAdditionalKerning(), 1.0f);
  EXPECT_TRUE(label->isShadowEnabled());
  EXPECT_EQ(label->getShadowOffset(), engine::Size(0.9f, 0));
  label->disableEffect(LabelEffect::BOLD);
  EXPECT_FLOAT_EQ(label->getAdditionalKerning(), 0.0f);
  EXPECT_FALSE(label->isShadowEnabled());
}

TEST_F(LabelEffectsTest, OutlineNeedsASizeAndRebuildsTheTrueTypeAtlas) {
  Label* label = Label::createWithTTF("edge", kBundleFont, 20);
  label->enableOutline(Color4B(0, 0, 255, 255), 0);
  EXPECT_EQ(label->getLabelEffectType(), LabelEffect::NORMAL);
  // Kept only to compare addresses; it is not dereferenced after the outline is enabled, when the
  // label has moved to another atlas.
  engine::FontAtlas* plain = label->getFontAtlas();
  label->enableOutline(Color4B(0, 0, 255, 255), 2);
  EXPECT_EQ(label->getLabelEffectType(), LabelEffect::OUTLINE);
  // The outline size is part of the font configuration, so changing it calls for different glyphs
  // and thus a different atlas.
  EXPECT_EQ(label->getTTFConfig().outlineSize, 2);
  EXPECT_NE(label->getFontAtlas(), plain);
  label->disableEffect(LabelEffect::OUTLINE);
  EXPECT_EQ(label->getLabelEffectType(), LabelEffect::NORMAL);
  EXPECT_EQ(label->getTTFConfig().outlineSize, 0);

  // A system-font label keeps the colour but draws no outline.
  Label* system = Label::createWithSystemFont("edge", "Helvetica", 20);
  system->enableOutline(Color4B(0, 0, 255, 255), 2);
  EXPECT_EQ(system->getLabelEffectType(), LabelEffect::OUTLINE);
  EXPECT_FLOAT_EQ(system->getOutlineSize(), 2.0f);
  EXPECT_GT(system->getContentSize().width, 0);
}

TEST_F(LabelEffectsTest, AFontThatCannotBeHadLeavesTheLabelReset) {
  // An existing file that is no font: the label exists but shows nothing.
  const std::string notAFont = std::string(::testing::TempDir()) + "/not-a-font.ttf";
  // The temporary stream closes at the end of this statement, so the words are on disk before the
  // label opens the file.
  std::ofstream(notAFont) << "plain words, no glyphs";
  Label* blank = Label::createWithTTF("text", notAFont, 20);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->getLabelType(), engine::LabelType::STRING_TEXTURE);
  EXPECT_EQ(blank->getString(), "");
  EXPECT_EQ(blank->getSystemFontName(), "Helvetica");

  Label* label = Label::createWithTTF("keep", kBundleFont, 20);
  // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 cannot continue it. The text fails to decode
  // and the label keeps the 4 letters of "keep".
  label->setString("bad \xC3\x28 text");
  EXPECT_EQ(label->getStringLength(), 4);
}

TEST_F(LabelEffectsTest, LetterSpritesMoveAndHideTheirQuadsInThePage) {
  Label* label = Label::createWithTTF("a\nbc", kBundleFont, 20);
  // Letter indexes count every character, the newline included: a is 0, the newline 1, b 2 and c
  // 3.
  EXPECT_EQ(label->getLetter(1), nullptr);  // the newline has no glyph
  EXPECT_EQ(label->getLetter(9), nullptr);
  engine::Sprite* b = label->getLetter(2);
  ASSERT_NE(b, nullptr);
  // Asking again returns the same sprite, so changes made through it are not lost to a second
  // copy.
  EXPECT_EQ(label->getLetter(2), b);
  EXPECT_EQ(b->getParent(), label);

  engine::TextureAtlas* page = label->getBatchNodes()[0]->getTextureAtlas();
  // The quad's place in the page is looked up, not taken from the text index, since the newline
  // takes up an index without having a glyph.
  const int index = label->getLettersInfo()[2].atlasIndex;
  const float before = page->getQuads()[index].bl.vertices.x;
  b->setPosition(b->getPosition() + engine::Vec2(10, 0));
  // The quad is compared after this call, which carries the sprite's new position into the page's
  // vertices.
  b->updateTransform();
  EXPECT_FLOAT_EQ(page->getQuads()[index].bl.vertices.x, before + 10);
  b->setVisible(false);
  EXPECT_FALSE(b->isVisible());
  // Hiding leaves the quad at its index and sets its alpha to 0.
  EXPECT_EQ(page->getQuads()[index].bl.colors.a, 0);

  // A shorter text drops letters past its end.
  label->setString("a");
  // Called for its side effect: the label lays out the new text here, and the sprite for index 2
  // is let go.
  label->getContentSize();
  EXPECT_EQ(b->getReferenceCount(), 1u);  // held only by this test's pool now
  EXPECT_EQ(Label::createWithSystemFont("abc", "Helvetica", 12)->getLetter(0), nullptr);
}

TEST_F(LabelEffectsTest, APurgedAtlasIsReplacedAndTheLettersComeBack) {
  Label* label = Label::createWithTTF("abc", kBundleFont, 20);
  // A second label keeps the atlas alive through the purge, as on screen.
  Label* other = Label::createWithTTF("xyz", kBundleFont, 20);
  // Creates a letter sprite before the purge, so the label has one to bring back afterwards.
  ASSERT_NE(label->getLetter(1), nullptr);
  engine::FontAtlas* atlas = label->getFontAtlas();
  // Labels with the same font file and size share one atlas, which is what lets the second label
  // keep it alive.
  ASSERT_EQ(other->getFontAtlas(), atlas);
  const engine::Size size = label->getContentSize();
  atlas->purgeTexturesAtlas();
  ASSERT_NE(label->getFontAtlas(), nullptr);
  EXPECT_EQ(label->getLabelType(), engine::LabelType::TTF);
  EXPECT_EQ(label->getContentSize(), size);
  EXPECT_NE(label->getLetter(1), nullptr);
  // Still a single batch node: the new atlas's page takes the place of the old one instead of
  // being added to it.
  EXPECT_EQ(label->getBatchNodes().size(), 1u);
}

}  // namespace
}  // namespace enginetest
