// The painting editor of a 100 × 50 pose (left half red, right half blue, all
// opaque) in the test window, with a program editor to hear its saves.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../ui/ScreenFixture.h"
#include "app/utils/PngFiles.h"
#include "character_editor/PECharacterEditor.h"
#include "editor/PEProgramEditor.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "script/PEObject.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "stage/PEPoseImage.h"
#include "support/TestEnvironment.h"
#include "ui/PEScrollingLayer.h"

namespace halcytest {

using engine::Size;
using engine::Vec2;

class PaintingEditorTest : public uitest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    folder = halcytest::makeTemporaryFolder("character");
    programEditor = std::make_unique<PEProgramEditor>();
    character = PECharacter::create(1, "");
    character->retain();
    pose = PEPoseImage::create(folder + "10000001", 10000001, "", true);
    character->setPoseImage(pose);
    ASSERT_TRUE(platform::createDirectories(pose->getDirectory()));
    ASSERT_TRUE(halcytest::writeRedBluePng(pose->getImagePathField(), 100, 50));
    pose->setImageExists(true);
  }
  void TearDown() override {
    if (editor != nullptr) {
      editor->removeFromParent();
      editor->release();
    }
    frame();
    character->release();
    programEditor.reset();
    PEObject::drainAutoreleasePool();
    PEUser* user = AppDelegate::getInstance()->getCurrentUser();
    user->forceRole(0);
    user->setLessonNo(1);
    user->setUseCustomizedCamera(false);
    ScreenTest::TearDown();
  }

  PECharacterEditor* open() {
    editor = PECharacterEditor::create(character, pose);
    editor->retain();
    content->addChild(editor);
    editor->init(host, content, Size(kWidth, kHeight));
    frames(2);
    return editor;
  }


  // The picture centred at zoom 2, as a child leaves it before saving.
  void zoomTwoCentred() {
    engine::Node* inner = editor->getScrollingLayer()->innerNode;
    inner->setScale(2.0f);
    inner->setPosition(
        Vec2((PECharacterEditor::kCanvasWidth - 200) / 2, (PECharacterEditor::kCanvasHeight - 100) / 2));
  }

  // A finished touch marks the pose edited, as scrolling does.
  void touchFinished() { editor->onTouchEnded(editor->getScrollingLayer(), nullptr); }

  std::string folder;
  std::unique_ptr<PEProgramEditor> programEditor;
  PECharacter* character = nullptr;
  PEPoseImage* pose = nullptr;
  PECharacterEditor* editor = nullptr;
};

}  // namespace halcytest
