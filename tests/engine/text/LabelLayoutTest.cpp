// Letter layout of TrueType labels: line breaks, trailing spaces, CJK
// breaking, alignment, clipping and the overflow modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextFixture.h"
#include "engine/2d/FontAtlas.h"
#include "engine/2d/Label.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/renderer/TextureAtlas.h"

namespace enginetest {
namespace {

using engine::Label;
using engine::TextHAlignment;
using engine::TextVAlignment;

// Expected widths are built from the advances of a probe label's letters, so the tests hold no
// pixel widths of their own. A probe is laid out first, by calling getContentSize() and often
// dropping its result, and its advances then set the wrap width or box of the label under test.
// Line counts, letter positions and quads are read from that label afterwards.
class LabelLayoutTest : public TextTest {
 protected:
  // A null label is recorded as a failure but still returned, because gtest's ASSERT macros can't
  // be used in a function that returns a value.
  Label* label(const std::string& text, float size = 20.0f) {
    Label* made = Label::createWithTTF(text, kBundleFont, size);
    EXPECT_NE(made, nullptr);
    return made;
  }

  // The pen advance of one character in points, as the layout uses it.
  static float advance(Label* of, char32_t ch) {
    // The lookup's result is not checked, so ch must already be in the atlas. Callers therefore
    // lay out a label that contains the character first.
    engine::FontLetterDefinition definition;
    of->getFontAtlas()->getLetterDefinitionForChar(ch, definition);
    return static_cast<float>(definition.xAdvance);
  }

  // Sums the quads over all batch nodes, since a label can have more than one. A letter that gets
  // no quad lowers the count, which is how the clamp test sees clipping.
  static int quadCount(Label* of) {
    int count = 0;
    for (engine::SpriteBatchNode* node : of->getBatchNodes()) {
      count += static_cast<int>(node->getTextureAtlas()->getTotalQuads());
    }
    return count;
  }
};

TEST_F(LabelLayoutTest, AWordThatDoesNotFitMovesToTheNextLineWithoutTheTrailingSpace) {
  Label* probe = label("a b");
  probe->getContentSize();
  const float a = advance(probe, U'a');
  const float space = advance(probe, U' ');
  const float b = advance(probe, U'b');

  for (TextHAlignment alignment : {TextHAlignment::LEFT, TextHAlignment::CENTER, TextHAlignment::RIGHT}) {
    SCOPED_TRACE(static_cast<int>(alignment));
    Label* wrapped = label("a b");
    wrapped->setAlignment(alignment);
    // Room for "a " and half of the b, so the b has to wrap. With advances of 10, 5 and 12 the
    // limit is 21 while the text needs 27; the lines are then 10 and 12 wide and the content 12.
    wrapped->setMaxLineWidth(a + space + b * 0.5f);
    EXPECT_EQ(wrapped->getStringNumLines(), 2);
    ASSERT_EQ(wrapped->getLinesWidth().size(), 2u);
    EXPECT_FLOAT_EQ(wrapped->getLinesWidth()[0], a);
    EXPECT_FLOAT_EQ(wrapped->getLinesWidth()[1], b);
    const float contentWidth = wrapped->getContentSize().width;
    EXPECT_FLOAT_EQ(contentWidth, b > a ? b : a);
    // The offset is the slack left beside the first line. With an a of 10 in a content width of 12
    // it is 0, 1 or 2. Were the space counted in the line, centre and right would shift the a too
    // far left.
    const float expectedOffset = alignment == TextHAlignment::LEFT     ? 0.0f
                                 : alignment == TextHAlignment::CENTER ? (contentWidth - a) * 0.5f
                                                                       : contentWidth - a;
    EXPECT_FLOAT_EQ(wrapped->getLinesOffsetX()[0], expectedOffset);
    // The b starts the second line at the left edge of its line.
    EXPECT_EQ(wrapped->getLettersInfo()[2].lineIndex, 1);
    EXPECT_LT(wrapped->getLettersInfo()[2].positionX, b * 0.5f);
  }
}

TEST_F(LabelLayoutTest, ASingleLineKeepsItsTrailingSpacesInItsWidth) {
  Label* plain = label("ab");
  Label* spaced = label("ab  ");
  spaced->getContentSize();
  const float space = advance(spaced, U' ');
  // Only a space at a wrap is dropped. Here nothing wraps, so an "ab" of 20 with two spaces of 5
  // measures 30.
  EXPECT_FLOAT_EQ(spaced->getContentSize().width, plain->getContentSize().width + 2 * space);
  EXPECT_EQ(spaced->getStringNumLines(), 1);
}

TEST_F(LabelLayoutTest, ALongWordIsCutAfterTheLastLetterThatFits) {
  Label* probe = label("abcdef");
  probe->getContentSize();
  // The extra 2 points keep "abc" clear of the limit without making room for a d.
  const float width = advance(probe, U'a') + advance(probe, U'b') + advance(probe, U'c') + 2;

  struct Case {
    const char* text;
    bool breakWithoutSpace;
    int lines;
    // An index into getLettersInfo(), where spaces count too: 3 is the d of "abcdef" but the c of
    // "ab cd".
    int firstOnSecondLine;
  };
  // Both modes split "ab cd" at the same place for different reasons. By word, "cd" is too wide
  // for the rest of the line. By character, "ab c" is wider than the limit, which was measured
  // without a space.
  for (const Case& each : {Case{"abcdef", false, 2, 3}, Case{"abcdef", true, 2, 3}, Case{"ab cd", true, 2, 3},
                           Case{"ab cd", false, 2, 3}}) {
    SCOPED_TRACE(each.text);
    Label* cut = label(each.text);
    cut->setLineBreakWithoutSpace(each.breakWithoutSpace);
    cut->setMaxLineWidth(width);
    EXPECT_EQ(cut->getStringNumLines(), each.lines);
    EXPECT_EQ(cut->getLettersInfo()[static_cast<size_t>(each.firstOnSecondLine)].lineIndex, 1);
  }
}

TEST_F(LabelLayoutTest, CjkTextBreaksBetweenAnyTwoCharactersAndANoBreakSpaceJoinsWords) {
  // 日本語のテキスト: eight characters without spaces.
  const std::string japanese =
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88";
  Label* probe = label(japanese);
  probe->getContentSize();
  const float one = advance(probe, U'\u65E5');
  Label* wrapped = label(japanese);
  // Three characters fit and a fourth does not, so eight split into 3, 3 and 2, and the second and
  // third lines start at indices 3 and 6. The added 1 is slack for rounding.
  wrapped->setMaxLineWidth(one * 3 + 1);
  EXPECT_EQ(wrapped->getStringNumLines(), 3);
  EXPECT_EQ(wrapped->getLettersInfo()[3].lineIndex, 1);
  EXPECT_EQ(wrapped->getLettersInfo()[6].lineIndex, 2);

  // "ab\u00A0cd ef" with room for "ab cd" keeps ab and cd together.
  Label* joined = label(
      "ab\xC2\xA0"
      "cd ef");
  // The literal is in two pieces because a \x escape takes in every hex digit after it, and the c
  // and d of "cd" are hex digits.
  joined->getContentSize();
  // The ordinary space's advance stands in for the no-break space. In the letters the no-break
  // space is index 2, d is 4, the ordinary space is 5 and e is 6.
  const float joinedWidth = advance(joined, U'a') + advance(joined, U'b') + advance(joined, U' ') +
                            advance(joined, U'c') + advance(joined, U'd') + 1;
  joined->setMaxLineWidth(joinedWidth);
  EXPECT_EQ(joined->getStringNumLines(), 2);
  EXPECT_EQ(joined->getLettersInfo()[4].lineIndex, 0);
  EXPECT_EQ(joined->getLettersInfo()[6].lineIndex, 1);
  // Takes off the 1 point of slack. The ordinary space after the d falls at the wrap and adds no
  // width.
  EXPECT_FLOAT_EQ(joined->getLinesWidth()[0], joinedWidth - 1);
}

// The lines of a wrapped label, as the letters were placed.
std::vector<std::u32string> linesOf(Label* wrapped) {
  // Rebuilds each line from the letters' own line indices. Letters that are invalid or lie outside
  // the line count are skipped, so a misplaced letter shows up as missing text in the comparison.
  std::vector<std::u32string> lines(static_cast<size_t>(wrapped->getStringNumLines()));
  for (const Label::LetterInfo& info : wrapped->getLettersInfo()) {
    if (info.valid && info.lineIndex >= 0 && static_cast<size_t>(info.lineIndex) < lines.size()) {
      lines[static_cast<size_t>(info.lineIndex)] += info.utf32Char;
    }
  }
  return lines;
}

TEST_F(LabelLayoutTest, JapaneseLinesNeverStartWithAClosingMarkNorEndWithAnOpeningBracket) {
  Label* probe = label("\xE3\x81\x82");
  probe->getContentSize();
  // Kana and ideographs share one advance in this face.
  const float one = advance(probe, U'\u3042');
  struct Case {
    const char* text;
    // The fraction leaves room for the whole number of letters and no more: 6.5 fits six, 6.05
    // fits six with barely any slack.
    float letters;  // the line's width, in letters
    bool byCharacter;
    std::vector<std::u32string> lines;
  };
  // When the natural break would put a closing mark first, the letter before it moves down as
  // well. At 6.5 the first six of コンピューター fit, but the last ー would start a line, so タ goes with
  // it. At 5.5 the line あいうえ「 would end in a bracket, so the bracket moves down to お.
  const std::vector<Case> cases = {
      // The long-vowel mark and small kana stay with the letter before them.
      {"コンピューター", 6.5f, false, {U"コンピュー", U"ター"}},
      {"コンピューター", 6.5f, true, {U"コンピュー", U"ター"}},
      {"あきゃ", 2.5f, false, {U"あ", U"きゃ"}},
      {"がっこうです。", 6.05f, false, {U"がっこうで", U"す。"}},
      // So do the stops, commas and marks that end a phrase.
      {"あいうえおか！", 6.05f, false, {U"あいうえお", U"か！"}},
      {"あいうえおか!", 6.05f, false, {U"あいうえお", U"か!"}},
      {"あいうえおか、き", 6.05f, false, {U"あいうえお", U"か、き"}},
      {"あいうえおか・き", 6.05f, true, {U"あいうえお", U"か・き"}},
      {"あいうえおか…", 6.05f, false, {U"あいうえお", U"か…"}},
      {"あいうえお」か", 5.5f, false, {U"あいうえ", U"お」か"}},
      // An opening bracket goes with what follows it, a whole word included.
      {"あいうえ「お」", 5.5f, false, {U"あいうえ", U"「お」"}},
      {"あいうえ「ok」", 5.5f, false, {U"あいうえ", U"「ok」"}},
      // Every other break stays: any two Japanese letters.
      {"あいうえおかき", 3.5f, false, {U"あいう", U"えおか", U"き"}},
      {"あいうえおかき", 3.5f, true, {U"あいう", U"えおか", U"き"}},
      // A run wider than a line breaks where it must.
      {"っっっ", 1.5f, false, {U"っ", U"っ", U"っ"}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(std::string(each.text) + " at " + std::to_string(each.letters) +
                 (each.byCharacter ? " by character" : " by word"));
    Label* wrapped = label(each.text);
    wrapped->setLineBreakWithoutSpace(each.byCharacter);
    wrapped->setMaxLineWidth(one * each.letters);
    EXPECT_EQ(linesOf(wrapped), each.lines);
  }
}

TEST_F(LabelLayoutTest, EnglishBreaksAsBeforeBesideTheJapaneseRules) {
  Label* probe = label("a");
  probe->getContentSize();
  // Four a's fit and a fifth does not. In "aaaa!aa" the ! therefore starts the second line, where
  // a Japanese mark would have pulled the letter before it down.
  const float width = advance(probe, U'a') * 4 + 1;
  struct Case {
    const char* text;
    bool byCharacter;
    std::vector<std::u32string> lines;
  };
  // By character any letter may start a line; a word too long for a line is
  // cut after its last letter that fits, whatever follows.
  for (const Case& each : {Case{"aaaa!aa", true, {U"aaaa", U"!aa"}}, Case{"aaa(aaa", true, {U"aaa(", U"aaa"}},
                           Case{"aaaa.", false, {U"aaaa", U"."}}, Case{"aaaa)", false, {U"aaaa", U")"}}}) {
    SCOPED_TRACE(each.text);
    Label* wrapped = label(each.text);
    wrapped->setLineBreakWithoutSpace(each.byCharacter);
    wrapped->setMaxLineWidth(width);
    EXPECT_EQ(linesOf(wrapped), each.lines);
  }
}

TEST_F(LabelLayoutTest, VerticalAlignmentPlacesTheBlockInTheBox) {
  struct Case {
    TextVAlignment alignment;
    // The expected top of the text, measured up from the bottom of the box. For a box of 100 and
    // text 24 high it is 100 at the top, 62 centred and 24 at the bottom.
    float expected(float box, float text) const {
      return alignment == TextVAlignment::TOP      ? box
             : alignment == TextVAlignment::CENTER ? (box + text) * 0.5f
                                                   : text;
    }
  };
  for (Case each : {Case{TextVAlignment::TOP}, Case{TextVAlignment::CENTER}, Case{TextVAlignment::BOTTOM}}) {
    Label* boxed = Label::createWithTTF("ab", kBundleFont, 20, engine::Size(200, 100), TextHAlignment::LEFT,
                                        each.alignment);
    boxed->setAlignment(TextHAlignment::LEFT, each.alignment);
    // With dimensions set, the content size is the box and not the size of the text.
    EXPECT_EQ(boxed->getContentSize(), engine::Size(200, 100));
    EXPECT_FLOAT_EQ(boxed->getLetterOffsetY(), each.expected(100, boxed->getTextDesiredHeight()));
  }
}

TEST_F(LabelLayoutTest, ClampHidesLettersWhoseCentreLeavesTheBox) {
  Label* probe = label("abcdef");
  probe->getContentSize();
  const float width = advance(probe, U'a') + advance(probe, U'b') + advance(probe, U'c');
  Label* clamped = label("abcdef");
  // With wrapping on, the letters past the width would move to a second line instead of being
  // clipped.
  clamped->enableWrap(false);
  clamped->setDimensions(width, 0);
  clamped->setOverflow(Label::Overflow::CLAMP);
  clamped->getContentSize();
  // A letter stays while its centre is inside. With advances of 10 the box is 30 wide: a, b and c
  // have centres near 5, 15 and 25, and d near 35 is hidden.
  EXPECT_EQ(quadCount(clamped), 3);
  // Without clamping every letter keeps its quad.
  clamped->setOverflow(Label::Overflow::NONE);
  clamped->getContentSize();
  EXPECT_EQ(quadCount(clamped), 6);
}

TEST_F(LabelLayoutTest, ShrinkReducesTheFontUntilTheTextFitsAndNewDimensionsRestoreIt) {
  const std::string text = "shrink me";
  Label* small = label(text, 15);
  const engine::Size needed = small->getContentSize();

  Label* shrinking = label(text, 20);
  // The box is the size of the 15-point text plus 1 point of slack. If that text is 90 wide the
  // box is 91, and 16 points would need about 96.
  shrinking->setDimensions(needed.width + 1, needed.height + 1);
  shrinking->setOverflow(Label::Overflow::SHRINK);
  shrinking->getContentSize();
  EXPECT_FLOAT_EQ(shrinking->getRenderingFontSize(), 15.0f);
  // The text has to fit by getting smaller, not by wrapping at its space.
  EXPECT_EQ(shrinking->getStringNumLines(), 1);

  shrinking->setDimensions(400, 200);
  // Read before and after a layout pass: the new dimensions bring back the size of 20, and laying
  // out in the larger box must not shrink it again.
  EXPECT_FLOAT_EQ(shrinking->getRenderingFontSize(), 20.0f);
  shrinking->getContentSize();
  EXPECT_FLOAT_EQ(shrinking->getRenderingFontSize(), 20.0f);
}

TEST_F(LabelLayoutTest, ResizeHeightFollowsTheTextAndKeepsWrappingOn) {
  Label* probe = label("ab");
  const float oneLine = probe->getContentSize().height;
  Label* resizing = label("ab ab ab");
  // One "ab" fits but "ab ab" does not, so each word gets its own line. The height of 5 is there
  // to be discarded: the mode resets it to 0.
  resizing->setDimensions(probe->getContentSize().width + 2, 5);
  resizing->setOverflow(Label::Overflow::RESIZE_HEIGHT);
  EXPECT_FLOAT_EQ(resizing->getDimensions().height, 0.0f);
  // This mode needs wrapping to work out its height, so the request to turn it off has no effect.
  resizing->enableWrap(false);
  EXPECT_TRUE(resizing->isWrapEnabled());
  EXPECT_EQ(resizing->getStringNumLines(), 3);
  EXPECT_FLOAT_EQ(resizing->getContentSize().height, 3 * oneLine);
}

TEST_F(LabelLayoutTest, EmptyTextBackspaceAndMissingGlyphsTakeNoRoom) {
  Label* empty = label("");
  EXPECT_EQ(empty->getContentSize(), engine::Size::ZERO);
  EXPECT_EQ(quadCount(empty), 0);

  Label* backspaced = label("a\bbc");
  backspaced->getContentSize();
  const auto& letters = backspaced->getLettersInfo();
  // The backspace is invalid but keeps its place in the list, so b is at index 2 and c at 3.
  EXPECT_FALSE(letters[1].valid);
  // The pen does not move past the b, so the c starts where the b does
  // (apart from the two glyphs' own small left bearings).
  EXPECT_NEAR(letters[3].positionX, letters[2].positionX, 2.0f);
  // The a still moves the pen; only the b's advance is taken back.
  EXPECT_GT(letters[2].positionX, letters[0].positionX + advance(backspaced, U'a') * 0.5f);

  Label* lines = Label::createWithSystemFont("a\nb", "Helvetica", 12);
  EXPECT_EQ(lines->getStringNumLines(), 2);
}

TEST_F(LabelLayoutTest, DescriptionNamesTagAndText) {
  Label* described = label("hi");
  described->setTag(7);
  EXPECT_EQ(described->getDescription(), "<Label | Tag = 7, Label = >hi");
  // A font that can't be loaded gives null instead of an empty label. The call bypasses label(),
  // which would record the null as a failure.
  EXPECT_EQ(Label::createWithTTF("x", "font/missing.ttf", 12), nullptr);
}

}  // namespace
}  // namespace enginetest
