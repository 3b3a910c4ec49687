// The character list on an 80 × 300 white strip in a real window, over a
// headless program editor, with a recording delegate, a project folder of
// its own and poses drawn as coloured squares.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/AppWindowFixture.h"
#include "app/utils/PngFiles.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "character_editor/PECharacterPickerLayerDelegate.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/LayerColor.h"
#include "online/PEUser.h"
#include "script/PEObject.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "stage/PEPoseImage.h"
#include "support/TestEnvironment.h"
#include "ui/PEDialogBox.h"

namespace listtest {

using engine::Vec2;

// Every call of the list's delegate, in order.
class RecordingDelegate : public PECharacterPickerLayerDelegate {
 public:
  // The point is filled only for "drop"; "drag" and "select" leave it at zero, so a test should
  // not read a position from those.
  struct Call {
    std::string what;
    PECharacter* character;
    Vec2 point;
  };
  void onCharacterDragStarted(PECharacter* character) override { calls.push_back({"drag", character, {}}); }
  void onCharacterDropped(PECharacter* character, const Vec2& worldPoint, const Vec2& /*startPoint*/) override {
    calls.push_back({"drop", character, worldPoint});
  }
  void onCharacterSelected(PECharacter* character) override { calls.push_back({"select", character, {}}); }
  // Scroll reports go into a list of their own, so a check on calls sees only drags, drops and
  // selections, however often the list scrolled in between.
  void onCharacterListScrolled(PECharacter* selected) override { scrolls.push_back(selected); }

  std::vector<Call> calls;
  std::vector<PECharacter*> scrolls;
};

// The list needs two parents: root, handed over at creation, and stageParent, which holds the
// strip the list sits on. Tests send touches in window coordinates and read the outcome from
// recorder. The layer and character pointers are borrowed, and only the program editor is owned
// here.
class CharacterListTest : public uitest::AppWindowTest {
 protected:
  static constexpr float kWidth = 80;
  static constexpr float kHeight = 300;
  static constexpr float kStripY = 100;

  void SetUp() override {
    AppWindowTest::SetUp();
    setRole(0);
    editor = std::make_unique<PEProgramEditor>();
    // The folder text is used as a plain prefix: makeCharacter appends the id to it without adding
    // a separator.
    folder = halcytest::makeTemporaryFolder("project");
    editor->projectFolder = folder;
    root = engine::Layer::create();
    root->setContentSize(engine::Size(kWidth * 10, 431));
    stageParent = engine::Layer::create();
    stageParent->setContentSize(engine::Size(800, 431));
    scene->addChild(stageParent);
    scene->addChild(root, 10);
    strip = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), kWidth, kHeight);
    strip->setPosition(Vec2(0, kStripY));
    stageParent->addChild(strip, 2);
    list = PECharacterPickerLayer::create(root, stageParent, kWidth, kHeight, 15);
    // The list gets a plain pointer to a member of the fixture. That holds because TearDown takes
    // the list's parents out of the scene before the members are destroyed.
    list->delegate = &recorder;
    strip->addChild(list);
  }

  // The order matters: the layers leave the scene and a frame runs while the editor still exists,
  // then the editor goes, and only then is the object pool drained. The role and the export clock
  // outlive a test, so both are put back for the next one.
  void TearDown() override {
    stageParent->removeFromParent();
    root->removeFromParent();
    frame();
    editor.reset();
    PEObject::drainAutoreleasePool();
    setRole(0);
    PECharacterPickerLayer::exportClock = nullptr;
    AppWindowTest::TearDown();
  }

  static void setRole(int role) { AppDelegate::getInstance()->getCurrentUser()->forceRole(role); }

  // A character with one pose: a square of the colour in its own folder.
  PECharacter* makeCharacter(int32_t id, const std::string& name, uint8_t r, uint8_t g, uint8_t b,
                             bool backdrop = false, bool protectedPose = false) {
    PECharacter* made = PECharacter::create(id, name);
    made->setBackdrop(backdrop);
    const std::string directory = folder + std::to_string(id);
    std::filesystem::create_directories(directory);
    std::vector<uint8_t> pixels(100 * 100 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = r;
      pixels[i + 1] = g;
      pixels[i + 2] = b;
      pixels[i + 3] = 255;
    }
    halcytest::writeRgbaPng(directory + "/image.png", 100, 100, pixels);
    // The pose id comes from the character's: 10000001 gives 100000011. Ids above 214748364 would
    // overflow the 32-bit product. The picture is already on disk here, so refreshImageExists can
    // find it.
    PEPoseImage* pose = PEPoseImage::create(directory, id * 10 + 1, "pose", true);
    pose->isProtected = protectedPose;
    pose->refreshImageExists();
    made->setPoseImage(pose);
    return made;
  }

  // The fixture project: a backdrop, three sprites, the third hidden for students.
  void loadFixture() {
    backdrop = makeCharacter(PECharacter::kBackdropId, "Stage", 120, 180, 240, true);
    cat = makeCharacter(10000001, "Cat", 240, 140, 40);
    dog = makeCharacter(10000002, "Dog", 90, 60, 40);
    ghost = makeCharacter(10000003, "Ghost", 200, 200, 200);
    ghost->invisibleOnPalet = true;
    // Entries are added in the order backdrop, cat, dog, ghost, and only the ghost passes true as
    // the second argument.
    for (PECharacter* character : {backdrop, cat, dog, ghost}) list->addCharacter(character, character == ghost);
    list->setAddButtonVisible(true);
    list->setEnabled(true);
    frames(2);
  }

  // The entry's centre in window coordinates.
  Vec2 entryAt(PECharacter* character) const { return list->getCharacterWorldPosition(character); }

  // Down at from, moved to `to` in equal steps with a frame after each, then up.
  void drag(const Vec2& from, const Vec2& to, int steps = 8) {
    began(from);
    frame();
    for (int i = 1; i <= steps; ++i) {
      // From x = 0 to x = 80 in 8 steps the finger stops at 10, 20 and so on up to 80, so the last
      // move already lies on the point of release. With steps at 0 there is no move at all.
      moved(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      frame();
    }
    ended(to);
    frame();
  }
  void tapAt(const Vec2& at) {
    began(at);
    step();
    ended(at);
    frame();
  }

  std::unique_ptr<PEProgramEditor> editor;
  std::string folder;
  engine::Layer* root = nullptr;
  engine::Layer* stageParent = nullptr;
  engine::LayerColor* strip = nullptr;
  PECharacterPickerLayer* list = nullptr;
  RecordingDelegate recorder;
  PECharacter* backdrop = nullptr;
  PECharacter* cat = nullptr;
  PECharacter* dog = nullptr;
  PECharacter* ghost = nullptr;
};

}  // namespace listtest
