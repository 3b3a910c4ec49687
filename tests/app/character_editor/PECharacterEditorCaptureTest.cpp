// A new picture for the painting editor and its pose settings: captured
// pictures scaled to the quality's budget, the question before overwriting,
// a cancelled or unreadable capture keeping the picture, the flip hint for
// young users only, the customised camera's kinds, and the settings dialog's
// quality texts, rotation styles, collision shapes and resource row.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "PaintingEditorFixture.h"
#include "character_editor/PEImage.h"
#include "character_editor/PEPoseEditorParts.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/MenuItem.h"
#include "engine/ui/Scale9Sprite.h"
#include "platform/Capture.h"
#include "platform/NativeMessageQueue.h"
#include "support/StandInCamera.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PEMenu.h"

namespace {

using engine::Size;
using engine::Vec2;

// Tests hand a picture straight to onCameraImage, or go the whole way through startCapture, the
// overwrite question and the file panel. Either way the result arrives some frames later, so they
// wait with framesUntil and loaded() before looking at the working image. Settings go through
// settle(), which opens a fresh dialog each time. Tests that open more than one editor remove,
// release and null the old one first, because the fixture has a single editor pointer.
class PECharacterEditorCaptureTest : public halcytest::PaintingEditorTest {
 protected:
  // A width × height photo, green above and grey below, all opaque.
  std::string writePhoto(int width, int height) {
    // Every byte starts at 255 and the loop writes only the three colour bytes, which is what
    // leaves the alpha opaque.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 255);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        // For a height of 80, rows 0 to 39 are green and 40 to 79 grey; with an odd height the
        // extra row is grey.
        p[0] = y < height / 2 ? 30 : 128;
        p[1] = y < height / 2 ? 200 : 128;
        p[2] = y < height / 2 ? 60 : 128;
      }
    }
    // The size is part of the name, so photos of different sizes stand side by side, while a
    // second one of the same size replaces the first.
    const std::string path = folder + "photo" + std::to_string(width) + "x" + std::to_string(height) + ".png";
    EXPECT_TRUE(halcytest::writeRgbaPng(path, width, height, rgba));
    return path;
  }

  // An editor on a pose without a picture.
  void openEmpty() {
    // Both the file and the pose's flag have to go before open(), since the canvas is filled while
    // the editor opens.
    std::remove(pose->getImagePathField().c_str());
    pose->setImageExists(false);
    open();
    ASSERT_EQ(editor->getCanvasSprite(), nullptr);
  }

  // This is also true before a capture has begun. A caller therefore starts the capture first, and
  // where the old picture could be mistaken for the new one it checks the picture as well.
  bool loaded() { return editor->loadingDialogBox == nullptr && editor->getNumberOfRunningActions() == 0; }

  // Reads the newest open dialog. An empty answer means either that no dialog is open or that the
  // newest has no message label.
  std::string dialogMessage() const {
    if (PEDialogBox::openDialogBoxes.empty()) return "";
    engine::Label* label = PEDialogBox::openDialogBoxes.back()->messageLabel;
    return label != nullptr ? label->getString() : "";
  }
  std::string loadingText() const {
    if (editor->loadingDialogBox == nullptr || editor->loadingDialogBox->messageLabel == nullptr) return "";
    return editor->loadingDialogBox->messageLabel->getString();
  }
  // Activates the item with this tag in the newest dialog's menu, as a tap would, and runs one
  // frame. In the overwrite question 1322 is Yes and 1323 is No. A failed assertion leaves only
  // this helper, so the calling test goes on.
  void answer(int tag) {
    ASSERT_FALSE(PEDialogBox::openDialogBoxes.empty());
    PEDialogBox* box = PEDialogBox::openDialogBoxes.back();
    auto* item = dynamic_cast<engine::MenuItem*>(box->menu->getChildByTag(tag));
    ASSERT_NE(item, nullptr);
    item->activate();
    frame();
  }

  // Opens the settings, lets the change act on the boxes and taps OK.
  void settle(const std::function<void(const PECharacterEditor::SettingsDialog&)>& change) {
    editor->beginSettingsDialog();
    // This is a copy of the dialog's pointers, so it still names the boxes after the editor has
    // cleared its own record. The boxes may be used only until OK closes the dialog.
    const PECharacterEditor::SettingsDialog dialog = editor->getSettingsDialog();
    ASSERT_NE(dialog.box, nullptr);
    change(dialog);
    dialog.ok->onTap(dialog.ok);
    frame();
    EXPECT_EQ(editor->getSettingsDialog().box, nullptr);
  }
};

TEST_F(PECharacterEditorCaptureTest, CapturedPicturesFitTheQualityBudget) {
  // At quality 1 a 1280 × 960 photo is brought to 300 wide, and 960 × 300 / 1280 gives 225 high.
  // At quality 2 the limit doubles to 600 × 450 and the zoom halves, so both cover 300 × 225 on
  // the canvas. The 100 × 80 photo is under the limit and is not enlarged.
  struct Case {
    int width, height;
    const char* quality;
    int expectedWidth, expectedHeight;
    float zoom;
  };
  // The longer side is brought down to the smaller of the two limits.
  for (const Case& c : {Case{1280, 960, "1", 300, 225, 1.0f}, Case{1280, 960, "2", 600, 450, 0.5f},
                        Case{960, 1280, "1", 225, 300, 1.0f}, Case{100, 80, "1", 100, 80, 1.0f}}) {
    SCOPED_TRACE(std::to_string(c.width) + " at quality " + c.quality);
    openEmpty();
    // The quality has to be set before the photo arrives, because the photo is scaled to it on
    // loading.
    settle([&c](const PECharacterEditor::SettingsDialog& d) { d.quality->setText(c.quality); });
    editor->onCameraImage(writePhoto(c.width, c.height), false);
    EXPECT_EQ(loadingText(), "Loading");
    ASSERT_TRUE(framesUntil([this] { return loaded(); }));
    ASSERT_NE(editor->getWorkingImage(), nullptr);
    EXPECT_EQ(editor->getWorkingImage()->getWidth(), c.expectedWidth);
    EXPECT_EQ(editor->getWorkingImage()->getHeight(), c.expectedHeight);
    EXPECT_FLOAT_EQ(editor->getScrollingLayer()->innerNode->getScale(), c.zoom);
    // The zoom limits follow the starting zoom: 0.3 to 4 at quality 1, but 0.15 to 2 at quality 2,
    // which leaves the same range of sizes on the screen.
    EXPECT_FLOAT_EQ(editor->getScrollingLayer()->minScale, 0.3f * c.zoom);
    EXPECT_FLOAT_EQ(editor->getScrollingLayer()->maxScale, 4.0f * c.zoom);
    // Shown centred in the window.
    const Vec2 at = editor->getScrollingLayer()->innerNode->getPosition();
    EXPECT_FLOAT_EQ(at.x, (PECharacterEditor::kCanvasWidth - c.expectedWidth * c.zoom) / 2);
    EXPECT_FLOAT_EQ(at.y, (PECharacterEditor::kCanvasHeight - c.expectedHeight * c.zoom) / 2);
    EXPECT_TRUE(editor->isEdited());
    EXPECT_FALSE(editor->isPictureUnchanged());
    EXPECT_TRUE(editor->getButton(PECharacterEditor::OK_TAG)->isEnabled());
    EXPECT_EQ(editor->getEditorRotation(), 0.0f);
    editor->removeFromParent();
    editor->release();
    editor = nullptr;
    frame();
  }
}

// Brightness and rotation belong to the picture being edited. Both are moved away from their
// defaults first, so the values of 1 and 0 afterwards can only come from loading the photo.
TEST_F(PECharacterEditorCaptureTest, ANewPictureResetsBrightnessAndRotation) {
  open();
  editor->onBrightnessChanged(1.6f);
  editor->onButtonTapped(editor->getButton(PECharacterEditor::ROTATE_TAG));
  ASSERT_EQ(editor->getEditorRotation(), 90.0f);
  editor->onCameraImage(writePhoto(100, 80), false);
  ASSERT_TRUE(framesUntil([this] { return loaded(); }));
  EXPECT_EQ(editor->getBrightness(), 1.0f);
  EXPECT_EQ(editor->getEditorRotation(), 0.0f);
  EXPECT_EQ(editor->getCanvasSprite()->getRotation(), 0.0f);
  EXPECT_EQ(editor->getWorkingImage()->getWidth(), 100);
}

TEST_F(PECharacterEditorCaptureTest, OverwritingAPictureAsksFirst) {
  // An empty canvas asks nothing.
  openEmpty();
  editor->startCapture(PECaptureTypeImageFile);
  // Passes when no dialog is open or when the newest one says something else, so a loading box
  // that is already up does not fail it.
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty() ||
              dialogMessage() != "Are you sure you want to overwrite this pose?");
  EXPECT_EQ(loadingText(), "Launching Album");
  // This part does not wait for an answer: the loading box is closed and the editor's running
  // actions are stopped before the editor is removed.
  editor->endLoadingDialog();
  editor->stopAllActions();
  editor->removeFromParent();
  editor->release();
  editor = nullptr;
  frame();

  // Over a picture: No leaves everything as it was.
  pose->setImageExists(true);
  // openEmpty() deleted the pose's file, so a white 100 × 50 picture is written in its place
  // before the next editor opens.
  std::vector<uint8_t> rgba(100 * 50 * 4, 255);
  ASSERT_TRUE(halcytest::writeRgbaPng(pose->getImagePathField(), 100, 50, rgba));
  open();
  editor->startCapture(PECaptureTypePhoto);
  EXPECT_EQ(dialogMessage(), "Are you sure you want to overwrite this pose?");
  frame();
  screenshot("painting_editor_overwrite_question");
  answer(PECharacterEditor::Tag(1323));
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
  EXPECT_EQ(editor->loadingDialogBox, nullptr);
  // No keeps the picture and starts no loading, yet the kind of capture that was asked for stays
  // recorded.
  EXPECT_EQ(editor->getCaptureType(), PECaptureTypePhoto);

  // Yes takes the picture the file panel answers.
  const std::string photo = writePhoto(200, 120);
  // The panel is given the names of the two variables that carry its answer and its status; they
  // are set just below, before the capture starts.
  const std::string panel = halcytest::writeStandInPanel(folder, "PANEL_ANSWER", "PANEL_STATUS");
  ::setenv("HALCY_OPEN_PANEL", panel.c_str(), 1);
  ::setenv("PANEL_ANSWER", photo.c_str(), 1);
  ::setenv("PANEL_STATUS", "0", 1);
  editor->startCapture(PECaptureTypeImageFile);
  answer(PECharacterEditor::Tag(1322));
  EXPECT_EQ(loadingText(), "Launching Album");
  // The old picture is 100 wide, so a width of 200 marks the arrival of the new one; loaded()
  // alone would not tell the two apart.
  ASSERT_TRUE(framesUntil([this] { return editor->getWorkingImage()->getWidth() == 200 && loaded(); }));
  EXPECT_EQ(editor->getWorkingImage()->getHeight(), 120);
  EXPECT_TRUE(editor->isEdited());
  ::unsetenv("HALCY_OPEN_PANEL");
}

// The child leaves the pose editor (and the programming scene under it)
// while the album's panel is up: the panel's later answer reaches no editor,
// and the next editor's album opens as usual.
TEST_F(PECharacterEditorCaptureTest, AnEditorLeftWhileItsAlbumWasOpenIsNotReachedByItsAnswer) {
  const std::string photo = writePhoto(200, 120);
  ::setenv("HALCY_OPEN_PANEL", halcytest::writeStandInPanel(folder, "PANEL_ANSWER", "PANEL_STATUS").c_str(),
           1);
  ::setenv("PANEL_ANSWER", photo.c_str(), 1);
  ::setenv("PANEL_STATUS", "0", 1);
  openEmpty();
  editor->startCapture(PECaptureTypeImageFile);
  // The editor may leave only once the request is really pending. Removed any earlier, it would
  // not be leaving while the panel is up, which is the case under test.
  ASSERT_TRUE(framesUntil([] { return platform::hasPendingCameraRequest(); }));
  editor->removeFromParent();
  editor->release();
  editor = nullptr;
  // Waits until the panel's answer has been taken, then runs five more frames, so that a late call
  // into the released editor would happen here and not in the second half.
  ASSERT_TRUE(framesUntil([] { return !platform::hasPendingCameraRequest(); }));
  frames(5);

  openEmpty();
  editor->startCapture(PECaptureTypeImageFile);
  // The canvas began empty, so there is no working image until the photo arrives; the null test
  // must come first to keep loaded() from ending the wait too early.
  ASSERT_TRUE(framesUntil([this] { return editor->getWorkingImage() != nullptr && loaded(); }));
  EXPECT_EQ(editor->getWorkingImage()->getWidth(), 200);
  ::unsetenv("HALCY_OPEN_PANEL");
}

TEST_F(PECharacterEditorCaptureTest, ACancelledOrUnreadableCaptureKeepsThePicture) {
  // The file opens with the eight signature bytes of a PNG and goes on with plain text, so it
  // passes for a PNG at first sight but cannot be decoded.
  std::ofstream(folder + "corrupt.png") << "\x89PNG\r\n\x1a\n not a picture at all";
  struct Case {
    const char* name;
    std::string path;
  };
  for (const Case& c : {Case{"cancelled", ""}, Case{"missing", folder + "absent.png"},
                        Case{"corrupt", folder + "corrupt.png"}}) {
    SCOPED_TRACE(c.name);
    open();
    // The quarter turn gives the editor an unsaved change, so the test can tell whether a capture
    // that brings nothing also touches the edits made before it.
    editor->onButtonTapped(editor->getButton(PECharacterEditor::ROTATE_TAG));
    ASSERT_TRUE(editor->isEdited());
    PEImage* before = editor->getWorkingImage();
    // onCameraImage is called directly here, without startCapture, so the loading box it has to
    // close is opened by hand.
    editor->beginLoadingDialog("Launching Camera");
    editor->onCameraImage(c.path, false);
    ASSERT_TRUE(framesUntil([this] { return loaded(); }));
    // The same object is expected, not merely a picture of equal size: none of the three cases may
    // replace the working image.
    EXPECT_EQ(editor->getWorkingImage(), before);
    EXPECT_EQ(editor->getWorkingImage()->getWidth(), 100);
    EXPECT_NE(editor->getCanvasSprite(), nullptr);
    // The cases part here. An empty path or an absent file leaves the turn and the edited flag
    // alone, while a file that exists but cannot be read clears the flag.
    if (std::string(c.name) == "corrupt") {
      // The capture ran and failed: nothing new to save.
      EXPECT_FALSE(editor->isEdited());
      EXPECT_TRUE(editor->isPictureUnchanged());
    } else {
      EXPECT_TRUE(editor->isEdited());
      EXPECT_EQ(editor->getEditorRotation(), 90.0f);
    }
    editor->removeFromParent();
    editor->release();
    editor = nullptr;
    frame();
  }
}

TEST_F(PECharacterEditorCaptureTest, TheFlipHintShowsBelowLesson20) {
  struct Case {
    int lesson;
    bool hint;
  };
  // Lessons 19 and 20 are the two sides of the limit: the hint still shows at 19 and no longer at
  // 20.
  for (const Case& c : {Case{1, true}, Case{19, true}, Case{20, false}, Case{25, false}}) {
    SCOPED_TRACE(c.lesson);
    AppDelegate::getInstance()->getCurrentUser()->setLessonNo(c.lesson);
    openEmpty();
    editor->onCameraImage(writePhoto(120, 100), false);
    ASSERT_TRUE(framesUntil([this] { return loaded(); }));
    EXPECT_EQ(editor->getFlipHighlight()->isVisible(), c.hint);
    // The hint has two parts, the highlight and a speech child found by its name, and they have to
    // come and go together.
    EXPECT_EQ(editor->getFlipHighlight()->getChildByName(PECharacterEditor::kSpeechName) != nullptr, c.hint);
    if (c.lesson == 1) {
      frame();
      screenshot("painting_editor_flip_hint");
      // It leaves by itself.
      frames(6 * 60 + 10);
      // By now 370 frames have passed without a touch, so the highlight was hidden and its speech
      // child removed by the editor itself.
      EXPECT_FALSE(editor->getFlipHighlight()->isVisible());
      EXPECT_EQ(editor->getFlipHighlight()->getChildByName(PECharacterEditor::kSpeechName), nullptr);
    }
    editor->removeFromParent();
    editor->release();
    editor = nullptr;
    frame();
  }
}

TEST_F(PECharacterEditorCaptureTest, TheCustomisedCameraIsAskedForWhenChosen) {
  struct Case {
    const char* setting;
    int type, kind;
  };
  // With the customised camera on, type 1 becomes kind 7 and type 3 becomes kind 8. Type 2 stays 2
  // either way, and with the setting off each type is its own kind.
  for (const Case& c : {Case{"", 1, 1}, Case{"", 3, 3}, Case{"", 2, 2}, Case{"1", 1, 7}, Case{"1", 3, 8},
                        Case{"1", 2, 2}, Case{"0", 1, 1}}) {
    // Only "1" turns the setting on; the empty text and "0" both turn it off.
    AppDelegate::getInstance()->getCurrentUser()->setUseCustomizedCamera(std::string(c.setting) == "1");
    EXPECT_EQ(PEPoseEditorParts::captureKindFor(c.type), c.kind) << c.setting << " " << c.type;
  }
  // The capture service answers the customised camera at once with nothing,
  // which closes "Launching Camera" and keeps the picture.
  AppDelegate::getInstance()->getCurrentUser()->setUseCustomizedCamera(true);
  open();
  editor->startCapture(PECaptureTypePhoto);
  // The pose already has a picture, so the overwrite question comes first and has to be answered
  // with Yes before the camera is launched.
  answer(PECharacterEditor::Tag(1322));
  EXPECT_EQ(loadingText(), "Launching Camera");
  ASSERT_TRUE(framesUntil([this] { return loaded(); }));
  EXPECT_FALSE(platform::hasPendingCameraRequest());
  EXPECT_EQ(editor->getWorkingImage()->getWidth(), 100);
  EXPECT_FALSE(editor->isEdited());
}

TEST_F(PECharacterEditorCaptureTest, CaptureButtonsFollowTheCameraAndTheProtection) {
  for (bool isProtected : {false, true}) {
    pose->isProtected = isProtected;
    open();
    // Whether there is a camera depends on the machine running the test, so the expected state is
    // computed. The album button depends on the protection alone, and the settings stay open even
    // for a protected pose.
    EXPECT_EQ(editor->getButton(PECharacterEditor::CAMERA_TAG)->isEnabled(),
              !isProtected && platform::hasCamera());
    EXPECT_EQ(editor->getButton(PECharacterEditor::PICTURE_TAG)->isEnabled(), !isProtected);
    EXPECT_TRUE(editor->getButton(PECharacterEditor::SETTINGS_TAG)->isEnabled());
    editor->removeFromParent();
    editor->release();
    editor = nullptr;
    frame();
  }
  pose->isProtected = false;
}

// ---- Pose settings ---------------------------------------------------------------------------

TEST_F(PECharacterEditorCaptureTest, QualityTextsAreClampedAndTidied) {
  struct Case {
    const char* typed;
    const char* shown;
    float quality;
  };
  open();
  // One editor serves all the cases, so each starts from the quality the last one left. "abc"
  // follows "7", which left 3, and still gives 1: unreadable text falls back to 1 and does not
  // keep the earlier value.
  for (const Case& c : {Case{"0.5", "1", 1.0f}, Case{"2.50", "2.5", 2.5f}, Case{"7", "3", 3.0f},
                        Case{"abc", "1", 1.0f}, Case{"1.25", "1.25", 1.25f}}) {
    settle([&c](const PECharacterEditor::SettingsDialog& d) {
      d.quality->setText(c.typed);
      d.quality->onKeyboardDismissed();
      EXPECT_EQ(d.quality->getText(), c.shown) << c.typed;
      // Closing the keyboard has already tidied the text in the box. The raw text is put back so
      // that OK has to do its own reading and clamping: "7" must give 3 here too.
      d.quality->setText(c.typed);
    });
    EXPECT_FLOAT_EQ(editor->getQuality(), c.quality) << c.typed;
  }
}

TEST_F(PECharacterEditorCaptureTest, RotationStylesMapToTheTwoFlags) {
  struct Case {
    bool canFlipX, autoRotate;
    const char* shown;
    const char* chosen;
    bool flipAfter, rotateAfter, edited;
  };
  // Flipping wins when both flags are set: the dialog shows "left-right", and choosing that again
  // turns autoRotate off, which counts as a change. A text that matches no style clears both
  // flags, just like "don't rotate".
  for (const Case& c : {Case{true, false, "left-right", "all around", false, true, true},
                        Case{true, true, "left-right", "left-right", true, false, true},
                        Case{false, true, "all around", "don't rotate", false, false, true},
                        Case{false, false, "don't rotate", "don't rotate", false, false, false},
                        Case{false, true, "all around", "something stale", false, false, true}}) {
    SCOPED_TRACE(std::string(c.shown) + " -> " + c.chosen);
    // The flags are set before open() because the editor works on its own copies, which reach the
    // pose again only with a save.
    pose->canFlipX = c.canFlipX;
    pose->autoRotate = c.autoRotate;
    open();
    settle([&c](const PECharacterEditor::SettingsDialog& d) {
      EXPECT_EQ(d.rotation->getText(), c.shown);
      d.rotation->setText(c.chosen);
    });
    EXPECT_EQ(editor->getCanFlipX(), c.flipAfter);
    EXPECT_EQ(editor->getAutoRotate(), c.rotateAfter);
    EXPECT_EQ(editor->isEdited(), c.edited);
    // A save hands the flags to the pose.
    if (c.edited) {
      ASSERT_TRUE(editor->saveAsync());
      ASSERT_TRUE(framesUntil([this] { return editor->canClose(); }));
      EXPECT_EQ(pose->canFlipX, c.flipAfter);
      EXPECT_EQ(pose->autoRotate, c.rotateAfter);
    }
    editor->removeFromParent();
    editor->release();
    editor = nullptr;
    frame();
  }
}

TEST_F(PECharacterEditorCaptureTest, CollisionShapesAndTheirOutline) {
  open();
  settle([](const PECharacterEditor::SettingsDialog& d) {
    EXPECT_EQ(d.shape->getText(), "Rectangle");
    d.shape->setText("Triangle 2");
  });
  // The shapes are stored as numbers, and "Triangle 2" is 3. The stored number does not change
  // with rotation; only the outline drawn for it does.
  EXPECT_EQ(editor->getHitShape(), 3);
  EXPECT_TRUE(editor->isEdited());
  // An unknown text leaves the shape.
  settle([](const PECharacterEditor::SettingsDialog& d) { d.shape->setText("Hexagon"); });
  EXPECT_EQ(editor->getHitShape(), 3);

  // The triangles turn with the editor's rotation; the other shapes stay.
  struct Case {
    int shape;
    float rotation;
    int drawn;
  };
  // Each quarter turn moves a triangle one place along the ring 2, 5, 3, 4 and back to 2. Shape 5
  // at 270 degrees takes three steps, over 3 and 4 to 2. Shapes 0 and 1 are not in the ring and
  // are drawn as they are.
  for (const Case& c : {Case{0, 90, 0}, Case{1, 180, 1}, Case{2, 0, 2}, Case{2, 90, 5}, Case{2, 180, 3},
                        Case{2, 270, 4}, Case{3, 0, 3}, Case{3, 90, 4}, Case{3, 180, 2}, Case{4, 0, 4},
                        Case{4, 90, 2}, Case{5, 0, 5}, Case{5, 90, 3}, Case{5, 270, 2}}) {
    EXPECT_EQ(PECharacterEditor::outlineShapeFor(c.shape, c.rotation), c.drawn)
        << c.shape << " at " << c.rotation;
  }
  frame();
  screenshot("painting_editor_triangle_outline");
}

TEST_F(PECharacterEditorCaptureTest, OkWithoutAChangeLeavesTheEditedFlag) {
  open();
  // OK compares the choices with the present values, so confirming an untouched dialog must not
  // enable saving.
  settle([](const PECharacterEditor::SettingsDialog&) {});
  EXPECT_FALSE(editor->isEdited());
  EXPECT_FALSE(editor->getButton(PECharacterEditor::OK_TAG)->isEnabled());
  EXPECT_EQ(editor->getSettingsDialog().resource, nullptr);
}

TEST_F(PECharacterEditorCaptureTest, ADeveloperClearingTheResourceMarksThePoseEdited) {
  // The resource row is there for this role, so the role is set before the settings are opened.
  AppDelegate::getInstance()->getCurrentUser()->forceRole(2);
  pose->setResource("custom/cat.png");
  open();
  editor->beginSettingsDialog();
  ASSERT_NE(editor->getSettingsDialog().resource, nullptr);
  EXPECT_EQ(editor->getSettingsDialog().resource->getText(), "custom/cat.png");
  frame();
  screenshot("painting_editor_settings_developer");
  // The first dialog is closed without OK, because settle() opens one of its own.
  PEDialogBox::dismissLatest(0);
  frame();
  settle([](const PECharacterEditor::SettingsDialog& d) { d.resource->setText(""); });
  // The resource goes to the pose as soon as OK is tapped, unlike the rotation flags, which wait
  // for a save.
  EXPECT_TRUE(pose->getResource().empty());
  EXPECT_TRUE(editor->isEdited());
}

TEST_F(PECharacterEditorCaptureTest, TheCloseButtonDiscardsEveryChoice) {
  open();
  editor->beginSettingsDialog();
  const PECharacterEditor::SettingsDialog dialog = editor->getSettingsDialog();
  dialog.shape->setText("Circle");
  dialog.quality->setText("3");
  frame();
  screenshot("painting_editor_settings");
  // The choices live only in the dialog's boxes until OK reads them. Closing the box directly
  // therefore leaves the shape at 0 and the quality at 1.
  dialog.box->dismiss(0);
  frame();
  EXPECT_EQ(editor->getHitShape(), 0);
  EXPECT_EQ(editor->getQuality(), 1.0f);
  EXPECT_FALSE(editor->isEdited());
}

}  // namespace
