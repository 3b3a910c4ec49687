// The label functions: rendering at the font scale factor, fitting a text
// into a box, cutting it with "..", measuring, and the choice of font.
#include <fstream>

#include "AppWindowFixture.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "ui/PELabel.h"
#include "support/BuildPaths.h"

namespace uitest {
namespace {

using engine::Label;

// Measured with PELabel::measure rather than read from the node, so heights stay comparable
// between labels rendered at different font scale factors.
float visualHeight(Label* label) { return PELabel::measure(label).height; }

using LabelTest = AppWindowTest;

// The factor is read when a label is made, so one label is created before the change and one
// after. At factor 2 a size of 20 and a width of 100 become 40 and 200 inside the label, and a
// node scale of 0.5 brings both back to what was asked for.
TEST_F(LabelTest, AtFontScaleTwoTheTextIsRenderedDoubleAndScaledToTheSameVisualSize) {
  Label* single = PELabel::createPlain("Halcy", 20, Size(100, 0), 0, 0);
  AppDelegate::getInstance()->setCurrentFontScaleFactor(2.0f);
  Label* doubled = PELabel::createPlain("Halcy", 20, Size(100, 0), 0, 0);
  EXPECT_FLOAT_EQ(doubled->getRenderingFontSize(), 40.0f);
  EXPECT_FLOAT_EQ(doubled->getScale(), 0.5f);
  // The line width may be held either as the maximum line width or as the width of the dimensions;
  // whichever is set must be the doubled 100.
  EXPECT_FLOAT_EQ(doubled->getMaxLineWidth() > 0 ? doubled->getMaxLineWidth() : doubled->getDimensions().width,
                  200.0f);
  // The PELabel getters take the factor out again, so callers see scale 1 and size 20 although the
  // node holds 0.5 and 40.
  EXPECT_FLOAT_EQ(PELabel::getScale(doubled), 1.0f);
  EXPECT_FLOAT_EQ(PELabel::getFontSize(doubled, false), 20.0f);
  const Size a = PELabel::measure(single);
  const Size b = PELabel::measure(doubled);
  EXPECT_NEAR(a.width, b.width, 2.0f);
  EXPECT_NEAR(a.height, b.height, 2.0f);

  // The setter puts the factor back in: a scale of 2 times the built-in 0.5 leaves the node at 1.
  PELabel::setScale(doubled, 2.0f);
  EXPECT_FLOAT_EQ(doubled->getScale(), 1.0f);
  EXPECT_FLOAT_EQ(PELabel::getScaleX(doubled), 2.0f);
  // 10.4 × 2 is 20.8, which is rendered as the whole size 21.
  PELabel::setFontSize(doubled, 10.4f, true);
  EXPECT_FLOAT_EQ(doubled->getRenderingFontSize(), 21.0f);

  // 15 × 1.5 is 22.5, not a whole size, yet the size read back with true must be exactly the 15
  // that went in.
  AppDelegate::getInstance()->setCurrentFontScaleFactor(1.5f);
  EXPECT_FLOAT_EQ(PELabel::getFontSize(PELabel::createPlain("x", 15, Size::ZERO, 0, 0), true), 15.0f);
}

TEST_F(LabelTest, FittingHalvesThenStepsUpToTheLargestSizeStrictlyLowerThanTheBox) {
  const std::string text = "one\ntwo\nthree";
  // Made without a box, so this is the natural height of the three lines at a given size. Box
  // heights are derived from it instead of being written as numbers, which would tie the test to
  // one font's metrics.
  auto heightAt = [&](int size) { return visualHeight(PELabel::createPlain(text, size, Size::ZERO, 0, 0)); };
  const float at20 = heightAt(20);
  ASSERT_GT(at20, 0);

  struct Case {
    const char* name;
    float boxHeight;
    int expected;
  };
  // The largest size below a box between the heights at 14 and 15 is 14; a box
  // exactly as high as the text at 20 takes 19; a roomy box keeps 20.
  const float between = (heightAt(14) + heightAt(15)) / 2;
  // For the first box 20 is too high and its half, 10, fits; stepping up then passes 11 to 14 and
  // stops before 15. The second box shows that the comparison is strict: equal height does not
  // count as fitting, so the result is 19. A box height of 0 means no limit.
  const Case cases[] = {
      {"halved then stepped up", between, 14},
      {"exactly as high", at20, 19},
      {"room enough", at20 + 10, 20},
      {"no fitting asked", 0, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Label* label = PELabel::create(text, 20, Size(0, c.boxHeight));
    EXPECT_FLOAT_EQ(label->getRenderingFontSize(), static_cast<float>(c.expected));
    // Without a limit there is nothing to compare; a height of 0 could never be undercut.
    if (c.boxHeight > 0) {
      EXPECT_LT(visualHeight(label), c.boxHeight);
    }
  }
  // An empty text is never fitted.
  EXPECT_FLOAT_EQ(PELabel::create("", 20, Size(0, 1))->getRenderingFontSize(), 20.0f);
}

// Halving 40 again and again in whole numbers would reach 0 and stay there, so size 1 is the
// floor. The label is still returned, and only its size is checked, not that it fits the box.
TEST_F(LabelTest, ABoxLowerThanTheSmallestTextGivesSizeOneInsteadOfHalvingForever) {
  Label* label = PELabel::create("tall\ntext", 40, Size(0, 0.5f));
  ASSERT_NE(label, nullptr);
  EXPECT_FLOAT_EQ(label->getRenderingFontSize(), 1.0f);
}

TEST_F(LabelTest, TruncationCutsCharactersAndEndsWithTwoDots) {
  // Widths are measured from real labels, and a small margin is added so that rounding can't
  // decide whether a text fits.
  const float wide = PELabel::measure(PELabel::create("ab", 20)).width;
  struct Case {
    const char* name;
    std::string text;
    float width;
    std::string expected;
  };
  // The cut row leaves room for exactly three letters and the dots, so a fourth letter must go.
  // With a width of 1 not even the dots fit, but they are still returned. In the multibyte row
  // each character takes three bytes, and a cut by bytes could leave part of one before the dots.
  const Case cases[] = {
      {"line break dropped when it fits", "a\nb", wide + 1, "ab"},
      {"cut", "abcdefghij", PELabel::measure(PELabel::create("abc..", 20)).width + 0.5f, "abc.."},
      {"nothing fits", "abcdef", 1.0f, ".."},
      {"multibyte", "\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\xe3\x81\x88",
       PELabel::measure(PELabel::create("\xe3\x81\x82..", 20)).width + 0.5f, "\xe3\x81\x82.."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Label* label = PELabel::createTruncated(c.text, 20, c.width);
    EXPECT_EQ(label->getString(), c.expected);
  }
}

// An empty label still takes up a line, so layouts don't collapse when a text is cleared. The
// label "x" supplies the height of one line, and the text is read after measuring to show that
// measuring left it empty.
TEST_F(LabelTest, AnEmptyLabelMeasuresZeroWideAndOneLineHigh) {
  Label* empty = PELabel::create("", 20);
  const Size size = PELabel::measure(empty);
  EXPECT_EQ(size.width, 0.0f);
  EXPECT_NEAR(size.height, PELabel::measure(PELabel::create("x", 20)).height, 1.0f);
  EXPECT_GT(size.height, 10.0f);
  EXPECT_EQ(empty->getString(), "");
}

TEST_F(LabelTest, TheChosenFontIsUsedOnlyWhenAllowedAndAFilePathOnlyWhenItExists) {
  const std::string font = std::string(HALCY_BUILD_RESOURCES_DIR) + "font/rounded-x-mplus-1p-bold.ttf";
  std::string backslashed = font;
  // Gives the path the separators a Windows user would type. The matching row expects the label to
  // hold the path with forward slashes again.
  for (char& c : backslashed) {
    if (c == '/') c = '\\';
  }
  struct Case {
    const char* name;
    bool allowed;
    std::string chosen;
    bool system;
    std::string fontFile;
  };
  // A chosen name that is no existing file is passed on as a system font name, even when it looks
  // like a path, as in the missing file row. The expected font file is compared only in rows that
  // don't end up with a system font.
  const Case cases[] = {
      {"the application font", true, "", false, PELabel::kApplicationFont},
      {"a family name", true, "DejaVu Sans", true, ""},
      {"a font file written with backslashes", true, backslashed, false, font},
      {"a missing font file", true, "C:\\fonts\\missing.ttf", true, ""},
      {"changes not allowed", false, "DejaVu Sans", false, PELabel::kApplicationFont},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both settings have to be in place before the label is made, because createPlain takes no
    // font argument and picks the font from them.
    Settings::getInstance()->setAllowChangeFont(c.allowed);
    Settings::getInstance()->setFontName(c.chosen);
    Label* label = PELabel::createPlain("font", 20, Size::ZERO, 0, 0);
    EXPECT_EQ(PELabel::isSystemFont(label), c.system);
    if (c.system) {
      EXPECT_EQ(label->getSystemFontName(), c.chosen);
    } else {
      EXPECT_EQ(label->getTTFConfig().fontFilePath, c.fontFile);
    }
  }
}

// The switch goes both ways on one label: a family name selects the system font, an empty name the
// application font. The size has to be carried over each time, since system and TTF labels keep it
// in different places.
TEST_F(LabelTest, AFontNameTurnsALabelIntoASystemFontLabelAndBackAtTheSameSize) {
  Label* label = PELabel::create("font", 18);
  PELabel::setFontName(label, "DejaVu Sans");
  EXPECT_TRUE(PELabel::isSystemFont(label));
  EXPECT_FLOAT_EQ(PELabel::getFontSize(label, true), 18.0f);
  PELabel::setFontName(label, "");
  EXPECT_FALSE(PELabel::isSystemFont(label));
  EXPECT_EQ(label->getTTFConfig().fontFilePath, PELabel::kApplicationFont);
  EXPECT_FLOAT_EQ(PELabel::getFontSize(label, true), 18.0f);
}

// The sprite is scaled, so its visible height is the content height times the scale. For the text,
// a font size of 0 makes the height of 30 serve as the size.
TEST_F(LabelTest, ImageOrTextShowsACachedFrameAtTheHeightElseTheText) {
  engine::Node* image = PELabel::createImageOrText("program_seek_circle.png", 30, "x", 12);
  ASSERT_NE(dynamic_cast<engine::Sprite*>(image), nullptr);
  EXPECT_NEAR(image->getContentSize().height * image->getScaleY(), 30.0f, 0.01f);
  auto* text = dynamic_cast<Label*>(PELabel::createImageOrText("no-such-frame.png", 30, "word", 0));
  ASSERT_NE(text, nullptr);
  EXPECT_FLOAT_EQ(text->getRenderingFontSize(), 30.0f);
}

}  // namespace
}  // namespace uitest
