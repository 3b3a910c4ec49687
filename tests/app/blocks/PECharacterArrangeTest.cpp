// Aligning a character's programs in a column, scattering them into pieces,
// and the placeholders left in argument slots.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "app/utils/SystemLogCapture.h"
#include "blocks/PEBlock.h"
#include "script/PEValue.h"
#include "stage/PECharacter.h"
#include "utils/PELog.h"
#include "utils/PERandom.h"

namespace {

// Fixture with known text sizes and a seeded random generator, so that the results of
// rearrangePrograms and scrapPrograms can be checked against measured blocks. Scattered pieces
// land in random order, and the checks accept either order.
class PECharacterArrangeTest : public blocktest::CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    // Fixed text sizes keep the figures independent of the font.
    auto& sizes = PEBlock::getTextSizeCache();
    for (const char* text : {"when started", "move", "say", "forever", "if", "else", "+", "print"}) {
      sizes[text] = engine::Size(30, 14);
    }
    for (const char* text : {"10", "20", "Hi", "1", "2", "x"}) sizes[text] = engine::Size(8, 14);
    seedRandom(7u);
  }
  void TearDown() override {
    // The sizes written in SetUp sit in a static cache; without this they would reach later tests.
    PEBlock::clearSizeCaches();
    CharacterTest::TearDown();
  }

  // Measures the block before it joins the character, because the expected positions are built
  // from getWidth and getHeight. Values of y grow upwards: a program at 300 lies above one at 100.
  PEBlock* program(const std::string& entry, float x, float y) {
    PEBlock* block = read(entry);
    block->measure();
    block->setPosition(engine::Vec2(x, y));
    character->addProgram(block);
    return block;
  }

  // A started program whose one command takes the sum of 1 and 2.
  PEBlock* programWithSum(const std::string& command) {
    return program(R"({"attributes":{},"program":[{"call":"~onStart"},{"call":")" + command +
                       R"(","callArgs":[{"call":"@add","callArgs":["1","2"]}]}]})",
                   0, 0);
  }

  // Counts from 0 along the argument line, labels included, so the first slot of say is number 1.
  // The walk does not look for the end, so n must lie within the line.
  static PEBlock* nthArgument(PEBlock* block, int n) {
    PEBlock* part = block->getArgumentLine();
    for (int i = 0; i < n; ++i) part = part->getNext();
    return part;
  }
};

// Programs are stacked by their y, not in the order they were added: upper comes second but starts
// at 300, so it takes the top place at (20, -20). The next one starts 20 below the bottom of that
// chain's last block. The height returned is the y where another program would start, hence
// negative, and -20 with no programs. The width leaves out the left margin.
TEST_F(PECharacterArrangeTest, RearrangeStacksProgramsFromTheHighest) {
  engine::Rect empty = character->rearrangePrograms();
  EXPECT_EQ(empty.size.width, 0);
  EXPECT_EQ(empty.size.height, -20);

  PEBlock* lower = program(R"({"attributes":{},"program":[{"call":"@forward","callArgs":["10"]}]})", 0, 100);
  PEBlock* upper = program(
      R"({"attributes":{},"program":[{"call":"~onStart"},{"call":"@forward","callArgs":["10"]},{"call":"@say","callArgs":["Hi"]}]})",
      0, 300);
  engine::Rect canvas = character->rearrangePrograms();
  EXPECT_EQ(upper->getX(), 20);
  EXPECT_EQ(upper->getY(), -20);
  PEBlock* last = upper->getLastInChain();
  EXPECT_EQ(lower->getX(), 20);
  EXPECT_EQ(lower->getY(), last->getY() - last->getHeight() - 20);
  EXPECT_EQ(canvas.size.height, lower->getY() - lower->getHeight() - 20);
  EXPECT_EQ(canvas.size.width, std::max({upper->getWidth(), last->getWidth(), lower->getWidth()}));
  // The second program lies above the first: its depth starts past the first's.
  EXPECT_GT(lower->getDepth(), upper->getDepth());
}

// Three pieces come back, the hat and two statements, but the character gains two programs, as the
// hat was one already. The hat stays at (40, -60); the row starts at its x, 5 below its bottom
// edge, with 5 between the pieces.
TEST_F(PECharacterArrangeTest, ScrapBreaksAListenerIntoRowsOfTwoBelowItsHat) {
  PEBlock* hat = program(
      R"({"attributes":{},"program":[{"call":"~onStart"},{"call":"@forward","callArgs":["10"]},{"call":"@say","callArgs":["Hi"]}]})",
      40, -60);
  PEBlock* first = hat->getNext();
  PEBlock* second = first->getNext();
  const size_t programs = character->getPrograms().size();
  EXPECT_EQ(character->scrapPrograms(), 3u);
  EXPECT_EQ(hat->getNext(), nullptr);
  EXPECT_EQ(first->getNext(), nullptr);
  EXPECT_EQ(first->getPrevious(), nullptr);
  EXPECT_EQ(character->getPrograms().size(), programs + 2);
  EXPECT_EQ(hat->getX(), 40);
  EXPECT_EQ(hat->getY(), -60);
  // The two statements share the row below the hat, in random order.
  PEBlock* left = first->getX() < second->getX() ? first : second;
  PEBlock* right = left == first ? second : first;
  EXPECT_EQ(left->getX(), 40);
  EXPECT_EQ(left->getY(), -60 - hat->getHeight() - 5);
  EXPECT_EQ(right->getX(), 40 + left->getWidth() + 5);
  EXPECT_EQ(right->getY(), left->getY());
}

TEST_F(PECharacterArrangeTest, ScrapLogsTheCharacterAndThenTheNumberOfPiecesItReturns) {
  program(
      R"({"attributes":{},"program":[{"call":"~onStart"},{"call":"@forward","callArgs":["10"]},{"call":"@say","callArgs":["Hi"]}]})",
      0, 0);
  program(R"({"attributes":{},"program":[{"call":"~onStart"},{"call":"@forward","callArgs":["10"]}]})", 0, -200);
  halcytest::SystemLogCapture log;
  PELog_SetEnabled(true);
  const uint32_t pieces = character->scrapPrograms();
  PELog_SetEnabled(false);
  // The first program gives three pieces and the second two.
  EXPECT_EQ(pieces, 5u);
  const std::string text = log.text();
  const size_t named = text.find("scrapPrograms: " + character->getName());
  const size_t counted = text.find("5 pieces");
  // Both texts must be found before their positions are compared: npos is the largest size_t, so a
  // missing count would pass the comparison below.
  ASSERT_NE(named, std::string::npos) << text;
  ASSERT_NE(counted, std::string::npos) << text;
  EXPECT_LT(named, counted);

  // A character kept off the palette is not taken apart and says nothing.
  halcytest::SystemLogCapture quiet;
  PELog_SetEnabled(true);
  character->invisibleOnPalet = true;
  EXPECT_EQ(character->scrapPrograms(), 0u);
  PELog_SetEnabled(false);
  EXPECT_EQ(quiet.text().find("pieces"), std::string::npos);
}

TEST_F(PECharacterArrangeTest, ScrapSkipsInseparableAndHiddenProgramsAndInvisibleCharacters) {
  PEBlock* kept = program(R"({"attributes":{},"program":[{"call":"~onStart"},{"call":"@forward","callArgs":["10"]}]})", 0, 0);
  kept->setInseparable(true);
  PEBlock* hidden = program(R"({"attributes":{},"program":[{"call":"~onStart"},{"call":"@say","callArgs":["Hi"]}]})", 0, 0);
  hidden->setHideLevel(1);
  EXPECT_EQ(character->scrapPrograms(), 0u);
  EXPECT_NE(kept->getNext(), nullptr);
  EXPECT_NE(hidden->getNext(), nullptr);
  // With this program separable again, the flag on the character is the one thing left that holds
  // it together.
  kept->setInseparable(false);
  character->invisibleOnPalet = true;
  EXPECT_EQ(character->scrapPrograms(), 0u);
  EXPECT_NE(kept->getNext(), nullptr);
}

// The three pieces are the hat, the command and the reporter taken out of its slot. The slot does
// not stay empty: it receives a value with the default from say's definition, Hi, and not one of
// the reporter's operands. The reporter becomes a program of its own, without a parent.
TEST_F(PECharacterArrangeTest, ScrapLeavesTheDefinitionsDefaultWhereAReporterWas) {
  PEBlock* hat = programWithSum("@say");
  PEBlock* say = hat->getNext();
  PEBlock* reporter = nthArgument(say, 1);
  ASSERT_TRUE(reporter->is(PEBlockKind::FUNCTION));
  EXPECT_EQ(character->scrapPrograms(), 3u);
  PEBlock* placeholder = nthArgument(say, 1);
  ASSERT_TRUE(placeholder->is(PEBlockKind::VALUE));
  EXPECT_EQ(placeholder->getValue()->getText(), "Hi");
  EXPECT_EQ(reporter->getParent(), nullptr);
  EXPECT_EQ(character->getPrograms().count(reporter), 1u);
}

TEST_F(PECharacterArrangeTest, SlotPlaceholdersInsideAndAfterAnOpenArgumentList) {
  PEBlock* hat = programWithSum("@forward");
  PEBlock* forward = hat->getNext();
  PEBlock* reporter = nthArgument(forward, 1);
  // In a reporter's call line: the definition's slot at the same place.
  PEBlock* second = reporter->getChildren()->getNext()->getNext();
  PEBlock* copy = character->createSlotPlaceholder(second);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getValue()->getText(), "2");
  // In a command's argument line.
  copy = character->createSlotPlaceholder(reporter);
  ASSERT_NE(copy, nullptr);
  // The program was written with a sum in this slot, so 10 can come from the definition alone.
  EXPECT_EQ(copy->getValue()->getText(), "10");
  EXPECT_FALSE(copy->isDeleteMode());
  // A block outside any line, or in a line of an unknown block, has none.
  EXPECT_EQ(character->createSlotPlaceholder(hat), nullptr);

  PEBlock* print = program(R"({"attributes":{},"program":[{"call":"@print","callArgs":["x"]}]})", 0, 0);
  PEBlock* open = print->getArgumentLine();
  while (open != nullptr && !open->is(PEBlockKind::ADD_VALUE)) open = open->getNext();
  ASSERT_NE(open, nullptr) << PEBlock::toText(print, true);
  PEBlock* extra = PEBlock::create(PEBlockKind::VALUE, PEBlock::INTERNAL);
  extra->setValue(PEValue::create());
  // The extra value goes behind the ADD_VALUE marker, where the definition has no slot to copy.
  // The placeholder is then a new empty text value in delete mode, unlike the copy made for the
  // command's slot.
  open->insertNext(extra);
  PEBlock* fresh = character->createSlotPlaceholder(extra);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->is(PEBlockKind::VALUE));
  EXPECT_EQ(fresh->getValue()->getText(), "");
  EXPECT_EQ(fresh->getValue()->getInputType(), PEInputType::TEXT);
  EXPECT_TRUE(fresh->isDeleteMode());
}

}  // namespace
