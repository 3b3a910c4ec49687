// A student's first visit to the shipped projects: a copy of a "New work"
// template, adjusted to the player's lesson level as opening it adjusts it,
// and the samples, opened as they come. The palette offers the names the
// content-level table gives a student at that level (less the sound and pose
// blocks a character without sounds and with one pose cannot use), the Sound
// button is enabled, and the programs a project comes with show on the
// canvas's first view.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/editor/EditorSceneFixture.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "settings/Settings.h"
#include "ui/PEButton.h"
#include "ui/PEScrollingLayer.h"

namespace editortest {
namespace {

struct Visit {
  const char* what;
  int shippedId;
  const char* list;
  int characterId;
  // The player's lesson level.
  int lessonNo;
  // The level whose names the palette offers.
  int offeredLevel;
  // Opened as a copy in the player's own works, as "New work" opens it.
  bool copy;
};

void PrintTo(const Visit& visit, std::ostream* out) { *out << visit.what; }

class StudentNewWorkTest : public ShippedLibrarySceneTest, public ::testing::WithParamInterface<Visit> {
 protected:
  void SetUp() override {
    ShippedLibrarySceneTest::SetUp();
    useFreshPlayer(std::string("student-") + std::to_string(GetParam().shippedId) + "-" +
                   std::to_string(GetParam().lessonNo));
    Settings::destroyInstance();
    setRole(0);
    AppDelegate::getInstance()->getCurrentUser()->setLessonNo(GetParam().lessonNo);
  }

  void TearDown() override {
    ShippedLibrarySceneTest::TearDown();
    Settings::destroyInstance();
  }

  void visit(const Visit& visit) { openShippedProject(visit.shippedId, visit.list, visit.copy); }
};

TEST_P(StudentNewWorkTest, ThePaletteOffersTheLevelsNamesAndTheProgramsShow) {
  const Visit& param = GetParam();
  visit(param);
  ASSERT_NE(editor, nullptr);
  PECharacter* character = editor->findCharacter(param.characterId);
  ASSERT_NE(character, nullptr);
  // The character's entry in the list, tapped as a child taps it.
  tapInList(character);
  settle();
  ASSERT_EQ(editor->getEditingState(), 1);
  frames(2);

  // What the table offers, as the palette finds each name, without the
  // sound and pose blocks this character cannot use.
  std::vector<std::string> expected;
  for (const std::string& name : Settings::getAllowedNames(param.offeredLevel, 0)) {
    const PEBlock* definition = character->findDefinition(name);
    const std::string block = definition != nullptr ? definition->getName() : "@" + name;
    if (block.find("Sound") != std::string::npos || block.find("pose") != std::string::npos ||
        block.find("Pose") != std::string::npos)
      continue;
    expected.push_back(block);
  }
  ASSERT_GE(expected.size(), 15u);
  PEBlockPickerLayer* palette = editor->getBlockPicker();
  ASSERT_NE(palette, nullptr);
  std::multiset<std::string> offered;
  for (PEBlock* block : palette->getShownSet()) offered.insert(block->getName());
  EXPECT_EQ(offered, std::multiset<std::string>(expected.begin(), expected.end()));
  EXPECT_FALSE(palette->getShownList().empty());

  // The palette names sound blocks, so the student may record one.
  ASSERT_NE(editor->getSoundButton(), nullptr);
  EXPECT_TRUE(editor->getSoundButton()->isEnabled());

  // Every program the project brings lies inside the canvas's first view.
  const engine::Rect canvas = worldBox(editor->getScriptsCanvas());
  for (PEBlock* program : character->getPrograms()) {
    if (program->getHideLevel() != 0) continue;
    engine::Node* frame = program->getSprite(PEBlock::FRAME_SPRITE);
    ASSERT_NE(frame, nullptr);
    const engine::Rect box = worldBox(frame);
    EXPECT_TRUE(canvas.containsPoint(box.origin) &&
                canvas.containsPoint(engine::Vec2(box.getMinX(), box.getMaxY())))
        << program->getName() << " at (" << box.origin.x << ", " << box.origin.y << ") outside the canvas";
  }
  screenshot(std::string("student-") + param.what);
}

INSTANTIATE_TEST_SUITE_P(
    Visits, StudentNewWorkTest,
    ::testing::Values(Visit{"NewWorkLevel1", 10000300, "projects", 10000304, 1, 1, true},
                      Visit{"NewWorkLevel0", 10000300, "projects", 10000304, 0, 0, true},
                      Visit{"NewWorkLevel10", 10000300, "projects", 10000304, 10, 10, true},
                      Visit{"NewWorkLevel999", 10000300, "projects", 10000304, 999, 999, true},
                      Visit{"GameLevel5", 10000302, "projects", 10000305, 5, 5, true},
                      Visit{"Story", 10000301, "projects", 10000302, 1, 9, true},
                      Visit{"DrumBeatSample", 10000211, "samples", 10000212, 1, 4, false},
                      Visit{"BouncingBallsSample", 10000201, "samples", 10000202, 1, 7, false}),
    [](const ::testing::TestParamInfo<Visit>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace editortest
