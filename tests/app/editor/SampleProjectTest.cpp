// The tests' sample project opens in the editor with its backdrop, both
// characters and their drawn poses, its programs move both characters, and a
// visit without edits leaves the file as it was.
#include <gtest/gtest.h>

#include <string>

#include "EditorProjectFixture.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockKind.h"
#include "interpreter/PEInterpreterPass.h"
#include "interpreter/PEProcessor.h"
#include "script/PEListenerManager.h"
#include "script/PEValue.h"
#include "stage/PEPoseImage.h"
#include "support/SampleProject.h"

namespace editortest {
namespace {

// Drives the sample project with interpreter passes called directly, without a window or the Play
// and Stop buttons. A test installs the sample, opens it, starts listener programs with startAll
// and advances them with runPasses, then reads positions and variables from the instances. The
// processors that startAll creates stay with PEProcessor until destroyAll, so the fixture clears
// them after each test.
class SampleProjectTest : public EditorProjectTest {
 protected:
  void SetUp() override {
    PEProcessor::initInternalFunctions();
    EditorProjectTest::SetUp();
  }

  void TearDown() override {
    // Processors are created on the project's instances and blocks, so they go before the base
    // fixture takes its own state down.
    PEProcessor::destroyAll();
    EditorProjectTest::TearDown();
    PEListenerManager::destroyInstance();
  }

  // The character's own listener program of the event.
  static PEBlock* listener(PECharacter* character, const std::string& event) {
    // Both the kind and the name must match, and the first match wins. Null means the character
    // has no such listener, which startAll treats as nothing to run.
    for (PEBlock* block : character->getPrograms()) {
      if (block->is(PEBlockKind::LISTENER) && block->getName() == event) return block;
    }
    return nullptr;
  }

  // Null stands for no instance as well as for several, so one null check in a test rules out
  // both.
  static PEInstance* onlyInstance(PECharacter* character) {
    return character->getInstances().size() == 1 ? *character->getInstances().begin() : nullptr;
  }

  // Starts the event's program on every instance that has one, as Play does.
  void startAll(const std::string& event) {
    for (PECharacter* character : editor->getCharacters()) {
      PEBlock* program = listener(character, event);
      if (program == nullptr) continue;
      for (PEInstance* instance : character->getInstances()) PEProcessor::create(instance, program, {});
    }
  }

  // The clock steps by one each time a pass reads it, not once per pass, so the programs' time
  // doesn't depend on the machine's speed.
  void runPasses(int passes) {
    for (int i = 0; i < passes; ++i) PEInterpreterPass::run([this] { return ++clock; });
  }

  // Kept across runPasses calls, so a second batch continues from the first one's time instead of
  // starting at zero again.
  int64_t clock = 0;
};

TEST_F(SampleProjectTest, OpensWithItsBackdropCharactersPosesAndInstances) {
  const std::string folder = halcytest::installSampleProject();
  ASSERT_FALSE(folder.empty());
  PEProjectRef* sample = project(halcytest::kSampleProjectId);
  ASSERT_TRUE(open(sample));
  EXPECT_EQ(sample->getName("en"), "Sample");
  EXPECT_EQ(editor->description, "Two characters cross the stage until Stop.");

  ASSERT_NE(editor->background, nullptr);
  ASSERT_EQ(editor->getCharacters().size(), 3u);
  // The backdrop takes index 0, which puts Ball at 1 and Box at 2 here and in the next test.
  EXPECT_EQ(editor->getCharacters()[0], editor->background.get());
  EXPECT_EQ(stage->getBackdropInstance(), onlyInstance(editor->background.get()));
  PECharacter* ball = editor->getCharacters()[1];
  PECharacter* box = editor->getCharacters()[2];
  EXPECT_EQ(ball->getName(), "Ball");
  EXPECT_EQ(box->getName(), "Box");
  for (PECharacter* character : editor->getCharacters()) {
    SCOPED_TRACE(character->getName());
    ASSERT_FALSE(character->getPoseImages().empty());
    for (PEPoseImage* pose : character->getPoseImages()) EXPECT_TRUE(pose->getImageExists()) << pose->getId();
  }
  EXPECT_EQ(ball->getPoseImages().size(), 2u);
  EXPECT_NE(listener(ball, "~onStart"), nullptr);
  EXPECT_NE(listener(box, "~onStop"), nullptr);
  ASSERT_NE(onlyInstance(ball), nullptr);
  EXPECT_EQ(onlyInstance(ball)->getX(), 200);
  EXPECT_EQ(onlyInstance(box)->getY(), 100);

  // Opening and leaving without edits writes nothing.
  const std::string before = readFile(editor->projectJsonPath);
  // False means no save took place; comparing the text also shows that the file kept its contents.
  EXPECT_FALSE(editor->saveProject());
  EXPECT_EQ(readFile(editor->projectJsonPath), before);
}

TEST_F(SampleProjectTest, ItsProgramsMoveBothCharactersUntilStopAndStopSetsTheirMark) {
  ASSERT_FALSE(halcytest::installSampleProject().empty());
  ASSERT_TRUE(open(project(halcytest::kSampleProjectId)));
  PEInstance* ball = onlyInstance(editor->getCharacters()[1]);
  PEInstance* box = onlyInstance(editor->getCharacters()[2]);
  ASSERT_TRUE(ball && box);

  startAll("~onStart");
  runPasses(5);
  EXPECT_GT(ball->getX(), 200);
  EXPECT_EQ(ball->getY(), 300);
  EXPECT_EQ(box->getX(), 500);
  EXPECT_GT(box->getY(), 100);

  // Ends the "~onStart" programs first, since the next passes would otherwise run them alongside
  // "~onStop".
  PEProcessor::destroyAll();
  startAll("~onStop");
  runPasses(2);
  EXPECT_EQ(ball->getVariableValue("stops")->getText(), "1");
  EXPECT_EQ(box->getVariableValue("stops")->getText(), "1");
}

}  // namespace
}  // namespace editortest
