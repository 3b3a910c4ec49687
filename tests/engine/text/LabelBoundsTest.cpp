// What one label may cost: however long its text, a label lays out no more
// than its window shows and draws no texture larger than the window, and a
// text it cannot show whole ends with "…". The label still holds the text.
#include <gtest/gtest.h>

#include <string>

#include "TextFixture.h"
#include "engine/2d/Label.h"
#include "engine/2d/LabelBounds.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Texture2D.h"

namespace enginetest {
namespace {

using engine::Label;

constexpr float kWindowWidth = 640.0f;
constexpr float kWindowHeight = 400.0f;

// A window of that size, for the labels to measure against.
class SizedView : public engine::GLView {};

class LabelBoundsTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    auto* view = new SizedView();
    view->setFrameSize(kWindowWidth, kWindowHeight);
    director->setOpenGLView(view);
    view->release();
  }

  static std::string repeated(const std::string& piece, size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
  }

  // The letters the label laid out, as text.
  static std::u32string laidOut(Label* label) {
    std::u32string letters;
    for (int i = 0; i < label->getStringLength(); ++i)
      letters += label->getLettersInfo()[static_cast<size_t>(i)].utf32Char;
    return letters;
  }
};

TEST_F(LabelBoundsTest, TheAreaIsTheWindowsPixels) {
  const engine::Size area = engine::shownTextArea();
  EXPECT_FLOAT_EQ(area.width, kWindowWidth);
  EXPECT_FLOAT_EQ(area.height, kWindowHeight);
}

TEST_F(LabelBoundsTest, ATextLongerThanTheWindowShowsIsCutWithAnEllipsis) {
  struct Case {
    const char* name;
    std::string text;
    float lineWidth;
  };
  // Twenty megabytes of words, one unbroken line, a thousand short lines,
  // Japanese without spaces, and letters that take no room at all.
  const std::vector<Case> cases = {
      {"wrapped words", repeated("sun cat jump ", 1600000), 300.0f},
      {"one long line", repeated("abcdefgh", 100000), 0.0f},
      {"many lines", repeated("line\n", 1000), 0.0f},
      {"japanese", repeated("\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86", 100000), 300.0f},
      {"combining marks", "a" + repeated("\xCC\x81", 1000000), 0.0f},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    Label* label = Label::createWithTTF(each.text, kBundleFont, 20);
    ASSERT_NE(label, nullptr);
    label->setMaxLineWidth(each.lineWidth);
    const engine::Size size = label->getContentSize();
    // The label keeps the whole text; what it lays out fits the window.
    EXPECT_EQ(label->getString().size(), each.text.size());
    EXPECT_LE(size.width, kWindowWidth);
    EXPECT_LE(size.height, kWindowHeight);
    EXPECT_LE(static_cast<size_t>(label->getStringLength()),
              engine::shownLetterCount(engine::shownTextArea(), 8));
    const std::u32string letters = laidOut(label);
    ASSERT_FALSE(letters.empty());
    EXPECT_EQ(letters.back(), U'\u2026');
    EXPECT_GT(letters.size(), 10u) << "the cut leaves what the window shows";
  }
}

TEST_F(LabelBoundsTest, ATextTheWindowShowsIsLaidOutWhole) {
  for (const std::string& text : {std::string("Hello"), repeated("word ", 40), repeated("line\n", 5)}) {
    SCOPED_TRACE(text);
    Label* label = Label::createWithTTF(text, kBundleFont, 20);
    label->setMaxLineWidth(300.0f);
    label->getContentSize();
    EXPECT_EQ(static_cast<size_t>(label->getStringLength()), text.size());
    EXPECT_NE(laidOut(label).back(), U'\u2026');
  }
}

TEST_F(LabelBoundsTest, ASystemFontTextMakesNoTextureLargerThanTheWindow) {
  struct Case {
    const char* name;
    std::string text;
    engine::Size box;
  };
  for (const Case& each : {Case{"wrapped words", repeated("sun cat jump ", 100000), engine::Size(500, 0)},
                           Case{"one long line", repeated("abcdefgh", 20000), engine::Size::ZERO},
                           Case{"a box larger than the window", "Hello", engine::Size(5000, 3000)}}) {
    SCOPED_TRACE(each.name);
    Label* label = Label::createWithSystemFont(each.text, "sans", 20, each.box);
    ASSERT_NE(label, nullptr);
    label->getContentSize();
    ASSERT_NE(label->getTextSprite(), nullptr);
    const engine::Texture2D* texture = label->getTextSprite()->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_LE(texture->getPixelsWide(), static_cast<int>(kWindowWidth));
    EXPECT_LE(texture->getPixelsHigh(), static_cast<int>(kWindowHeight));
    EXPECT_GT(texture->getPixelsWide(), 0);
  }
}

}  // namespace
}  // namespace enginetest
