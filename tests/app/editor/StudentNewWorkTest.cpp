// A student's first visit to the shipped projects: a copy of a "New work"
// template, adjusted to the player's lesson level as opening it adjusts it,
// and the samples, opened as they come. The palette offers the names the
// content-level table gives a student at that level (less the sound and pose
// blocks a character without sounds and with one pose cannot use), the Sound
// button is enabled, and the programs a project comes with show on the
// canvas's first view. A new work's character list offers the student its
// backdrop and the button that adds a character; the lessons and samples,
// which do not offer the camera, keep both from a student.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/editor/EditorSceneFixture.h"
#include "blocks/PEBlock.h"
#include "character_editor/PECharacterPickerLayer.h"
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
  // The character list shows the backdrop and the add button to a student.
  bool offersBackdropAndAdd;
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

// The character list a student meets in a shipped project.
class StudentCharacterListTest : public StudentNewWorkTest {};

TEST_P(StudentCharacterListTest, ListsTheBackdropAndTheAddButtonWhereTheWorkOffersThem) {
  const Visit& param = GetParam();
  visit(param);
  ASSERT_NE(editor, nullptr);
  PECharacterPickerLayer* list = editor->getCharacterPicker();
  ASSERT_NE(list, nullptr);
  PECharacter* backdrop = nullptr;
  for (PECharacter* character : editor->getCharacters()) {
    if (character->isBackdrop()) backdrop = character;
  }
  ASSERT_NE(backdrop, nullptr);
  ASSERT_NE(list->getCharacterNode(editor->findCharacter(param.characterId)), nullptr);
  EXPECT_EQ(list->getCharacterNode(backdrop) != nullptr, param.offersBackdropAndAdd) << "the backdrop's entry";
  EXPECT_EQ(list->isAddButtonVisible(), param.offersBackdropAndAdd) << "the add button";
  if (param.offersBackdropAndAdd) {
    // The backdrop's scripts open from its entry.
    tapInList(backdrop);
    settle();
    EXPECT_EQ(editor->getEditingState(), 1);
    EXPECT_EQ(editor->getCurrentCharacter(), backdrop);
    // The copy keeps what the template offers when it is written back.
    const std::string file = editor->serializeProject();
    EXPECT_NE(file.find("\"cameraEnabled\":1"), std::string::npos) << file;
    EXPECT_NE(file.find("\"recorderEnabled\":1"), std::string::npos) << file;
  }
  screenshot(std::string("student-list-") + param.what);
}

INSTANTIATE_TEST_SUITE_P(
    Visits, StudentNewWorkTest,
    ::testing::Values(Visit{"NewWorkLevel1", 10000300, "projects", 10000304, 1, 1, true, true},
                      Visit{"NewWorkLevel0", 10000300, "projects", 10000304, 0, 0, true, true},
                      Visit{"NewWorkLevel10", 10000300, "projects", 10000304, 10, 10, true, true},
                      Visit{"NewWorkLevel999", 10000300, "projects", 10000304, 999, 999, true, true},
                      Visit{"GameLevel5", 10000302, "projects", 10000305, 5, 5, true, true},
                      Visit{"Story", 10000301, "projects", 10000302, 1, 9, true, true},
                      Visit{"DrumBeatSample", 10000211, "samples", 10000212, 1, 4, false, false},
                      Visit{"BouncingBallsSample", 10000201, "samples", 10000202, 1, 7, false, false}),
    [](const ::testing::TestParamInfo<Visit>& info) { return std::string(info.param.what); });

INSTANTIATE_TEST_SUITE_P(
    Visits, StudentCharacterListTest,
    ::testing::Values(Visit{"NewWork", 10000300, "projects", 10000304, 1, 1, true, true},
                      Visit{"Story", 10000301, "projects", 10000302, 1, 9, true, true},
                      Visit{"Game", 10000302, "projects", 10000305, 5, 5, true, true},
                      Visit{"DrumBeatSample", 10000211, "samples", 10000212, 1, 4, false, false},
                      Visit{"FirstLesson", 10000011, "tutorial", 10000012, 1, 1, false, false},
                      Visit{"ThirdLesson", 10000031, "tutorial", 10000032, 3, 3, false, false},
                      Visit{"SharingRulesLesson", 10000002, "projects1", 10000003, 1, 1, false, false}),
    [](const ::testing::TestParamInfo<Visit>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace editortest
