// Label effects and font failures: bold, outline, shadow and what a label
// keeps when its font cannot be had.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TextFixture.h"
#include "engine/2d/Label.h"

namespace enginetest {
namespace {

using engine::Color4B;
using engine::Label;
using engine::LabelEffect;

using LabelEffectsTest = TextTest;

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
  engine::FontAtlas* plain = label->getFontAtlas();
  label->enableOutline(Color4B(0, 0, 255, 255), 2);
  EXPECT_EQ(label->getLabelEffectType(), LabelEffect::OUTLINE);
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
  std::ofstream(notAFont) << "plain words, no glyphs";
  Label* blank = Label::createWithTTF("text", notAFont, 20);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->getLabelType(), engine::LabelType::STRING_TEXTURE);
  EXPECT_EQ(blank->getString(), "");
  EXPECT_EQ(blank->getSystemFontName(), "Helvetica");

  Label* label = Label::createWithTTF("keep", kBundleFont, 20);
  label->setString("bad \xC3\x28 text");
  EXPECT_EQ(label->getStringLength(), 4);
}

}  // namespace
}  // namespace enginetest
