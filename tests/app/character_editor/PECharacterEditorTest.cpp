// The painting editor in a real window: a pose opens centred on the
// checkerboard under the crosshair; the eraser paints through real touches;
// saving writes the stage picture at zoom × quality for rotations 0 and 90,
// the editable and loaded pictures and the pose's fields, refuses a second
// save while writing, keeps the old files when a write fails, and writes a
// developer's captured picture for a pose that stood for a bundle picture.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PaintingEditorFixture.h"
#include "app/utils/PngFiles.h"
#include "character_editor/PECharacterEditor.h"
#include "character_editor/PEImage.h"
#include "character_editor/PEPoseEditorParts.h"
#include "character_editor/PEPoseWriter.h"
#include "ui/PEInputBox.h"
#include "editor/PEProgramEditor.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "script/PEObject.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "stage/PEPoseImage.h"
#include "support/TestEnvironment.h"
#include "ui/PEButton.h"
#include "ui/PEScrollingLayer.h"

namespace {

using engine::Size;
using engine::Vec2;

// True for folders as well as files, which the failed-write test relies on when it looks for the
// folder it made.
bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// In a PNG the signature takes 8 bytes and the first chunk's length and type another 8; width and
// height follow up to byte 23, the bit depth is byte 24 and the colour type byte 25. That is why
// 26 bytes are read. Type 3 is a palette picture and 6 is RGBA; a missing or shorter file gives
// -1.
int pngColourType(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char header[26] = {};
  if (!in.read(header, sizeof header)) return -1;
  return static_cast<unsigned char>(header[25]);
}

Size pngSize(const std::string& path) {
  // Both start at 0, so a file whose size the reader does not report compares as 0 × 0 and fails
  // the check instead of giving a random size.
  int width = 0, height = 0;
  halcytest::readRgbaPng(path, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

using PECharacterEditorTest = halcytest::PaintingEditorTest;

TEST_F(PECharacterEditorTest, OpensCentredOnTheCheckerboardUnderTheCrosshair) {
  open();
  ASSERT_NE(editor->getCanvasSprite(), nullptr);
  EXPECT_EQ(editor->getTool(), PEPaintingStroke::MOVE);
  EXPECT_FALSE(editor->isEdited());
  EXPECT_TRUE(editor->canClose());
  // The box holds the first and last pixel on each side, so the 100 × 50 picture gives 99 and 49,
  // not its width and height.
  EXPECT_EQ(editor->getBox(), (PEPixelTools::Box{0, 0, 99, 49}));
  frame();
  screenshot("character_editor_open");
  // The canvas window is centred; the name box sits above it.
  const int cx = kWidth / 2;
  const int cy = static_cast<int>(kHeight / 2 - 22);
  // At a zoom of 1 the picture reaches 50 points to either side of the centre, so 25 points left
  // and right fall in the middle of its red and blue halves.
  const uitest::Rgb red = pixel(cx - 25, cy);
  const uitest::Rgb blue = pixel(cx + 25, cy);
  EXPECT_GT(red.r, 150) << red;
  EXPECT_LT(red.b, 80) << red;
  EXPECT_GT(blue.b, 150) << blue;
  EXPECT_LT(blue.r, 80) << blue;
  // The checkerboard around the picture is light; the crosshair darkens it.
  const uitest::Rgb board = pixel(cx - 100, cy + 80);
  EXPECT_GT(board.r, 150) << board;
  EXPECT_EQ(board.r, board.b) << board;
  // The one-point line may fall on either side of the middle pixel.
  int crossGreen = 255;
  // Takes the darkest of four neighbouring pixels, so the thin line is found on whichever side of
  // the middle it was drawn.
  for (int x = cx - 2; x <= cx + 1; ++x) crossGreen = std::min(crossGreen, pixel(x, cy + 80).g);
  EXPECT_LT(crossGreen, 200);
}

TEST_F(PECharacterEditorTest, EraserTouchesClearTheWorkingPicture) {
  open();
  editor->onButtonTapped(editor->getButton(PECharacterEditor::ERASER_TAG));
  EXPECT_EQ(editor->getTool(), PEPaintingStroke::ERASER);
  const Vec2 picture(kWidth / 2.0f + 40, kHeight / 2.0f - 22);  // near the right edge of the picture
  began(picture);
  frame();
  ended(picture);
  frame();
  PEImage* working = editor->getWorkingImage();
  // The touch lies 40 points right of the centre, and the centre is column 50, row 25 of the
  // picture, so the eraser lands on (90, 25). Column 5 is far from it and has to stay opaque.
  EXPECT_EQ(working->pixelAt(90, 25).a, 0);
  EXPECT_EQ(working->pixelAt(5, 25).a, 255);
  EXPECT_EQ(editor->getReferenceImage()->pixelAt(90, 25).a, 255) << "the reference keeps the picture";
  EXPECT_TRUE(editor->isEdited());
  EXPECT_EQ(editor->getTool(), PEPaintingStroke::ERASER);
}

// GLFW on X11 has no multi-touch: the second finger goes straight into the
// engine's touch dispatch.
TEST_F(PECharacterEditorTest, ASecondFingerUndoesTheStrokeAndTheEraserReturnsOnRelease) {
  open();
  // The bytes are copied because the eraser changes the working picture's own buffer; a kept
  // pointer would show the erased state on both sides of the comparison.
  const std::vector<uint8_t> before(
      editor->getWorkingImage()->getData(),
      editor->getWorkingImage()->getData() + editor->getWorkingImage()->getDataLen());
  editor->onButtonTapped(editor->getButton(PECharacterEditor::ERASER_TAG));
  const Vec2 picture(kWidth / 2.0f + 40, kHeight / 2.0f - 22);
  began(picture, 0);
  step();
  moved(picture + Vec2(-10, 0), 0);
  step();
  EXPECT_EQ(editor->getWorkingImage()->pixelAt(80, 25).a, 0);
  // The second finger turns the touch into a pinch. The stroke so far is taken back, byte for
  // byte, and the tool switches to MOVE for as long as the pinch lasts.
  began(picture + Vec2(-100, 60), 1);
  step();
  EXPECT_EQ(
      std::vector<uint8_t>(editor->getWorkingImage()->getData(),
                           editor->getWorkingImage()->getData() + editor->getWorkingImage()->getDataLen()),
      before);
  EXPECT_EQ(editor->getTool(), PEPaintingStroke::MOVE);
  EXPECT_EQ(editor->getScrollingLayer()->getState(), PEScrollingLayer::PINCHING);
  ended(picture + Vec2(-100, 60), 1);
  ended(picture + Vec2(-10, 0), 0);
  frame();
  EXPECT_EQ(editor->getTool(), PEPaintingStroke::ERASER);
}

TEST_F(PECharacterEditorTest, ASecondFingerAfterAStartOutsideThePictureKeepsTheErasing) {
  open();
  editor->onButtonTapped(editor->getButton(PECharacterEditor::ERASER_TAG));
  // 120 points from the centre is well past the picture's edge at 50. The stroke therefore begins
  // without a snapshot, and what is erased after moving in cannot be taken back when the second
  // finger comes down.
  const Vec2 outside(kWidth / 2.0f + 120, kHeight / 2.0f - 22);  // on the canvas, right of the picture
  began(outside, 0);
  step();
  moved(Vec2(kWidth / 2.0f + 40, kHeight / 2.0f - 22), 0);
  step();
  EXPECT_EQ(editor->getWorkingImage()->pixelAt(90, 25).a, 0) << "moving in erases";
  began(outside + Vec2(-200, 60), 1);
  step();
  EXPECT_EQ(editor->getWorkingImage()->pixelAt(90, 25).a, 0) << "no snapshot to restore";
  EXPECT_EQ(editor->getTool(), PEPaintingStroke::MOVE);
  ended(outside + Vec2(-200, 60), 1);
  ended(outside, 0);
  frame();
}

TEST_F(PECharacterEditorTest, SavingWritesTheFilesAtZoomTimesQuality) {
  struct Case {
    int rotateTaps;
    Size image;
  };
  // The stage picture is 100 × 50 times zoom 2 times quality 1.5, so 300 × 150, and a quarter turn
  // swaps the sides. The rotation is kept in the pose, so the unturned case has to run first for
  // 90 × rotateTaps to hold.
  for (const Case& c : {Case{0, Size(300, 150)}, Case{1, Size(150, 300)}}) {
    pose->quality = 1.5f;
    open();
    zoomTwoCentred();
    for (int i = 0; i < c.rotateTaps; ++i)
      editor->onButtonTapped(editor->getButton(PECharacterEditor::ROTATE_TAG));
    touchFinished();
    ASSERT_TRUE(editor->saveAsync());
    // The edited flag drops as soon as the save starts, not when the files are written. canClose()
    // is what tells that the writing is over.
    EXPECT_FALSE(editor->isEdited());
    EXPECT_FALSE(editor->saveAsync()) << "a second save while the first is running";
    EXPECT_FALSE(editor->canClose());
    ASSERT_TRUE(framesUntil([this] { return editor->canClose(); }));
    EXPECT_EQ(pngSize(pose->getImagePathField()), c.image) << c.rotateTaps;
    // The stage picture is stored with a palette, while the editable one keeps full RGBA. The
    // editable and the loaded picture stay at 100 × 50, untouched by zoom, quality or turn.
    EXPECT_EQ(pngColourType(pose->getImagePathField()), 3);
    EXPECT_EQ(pngSize(pose->getEditedPath()), Size(100, 50));
    EXPECT_EQ(pngColourType(pose->getEditedPath()), 6);
    EXPECT_EQ(pngSize(pose->getOriginalPath()), Size(100, 50));
    EXPECT_FLOAT_EQ(pose->scale, 2.0f);
    EXPECT_FLOAT_EQ(pose->editorRotation, 90.0f * c.rotateTaps);
    EXPECT_FLOAT_EQ(pose->quality, 1.5f);
    EXPECT_EQ(pose->size, Size(100, 50));
    EXPECT_NEAR(pose->anchor.x, 0.5f, 0.02f);
    EXPECT_NEAR(pose->anchor.y, 0.5f, 0.02f);
    EXPECT_TRUE(pose->getImageExists());
    editor->removeFromParent();
    editor->release();
    editor = nullptr;
  }
}

TEST_F(PECharacterEditorTest, AReopenedPoseShowsAsItWasSaved) {
  // The second round opens the pose the first one saved. It was saved unturned, so one tap makes
  // exactly 90 degrees; in the other order the turns would add up.
  for (int rotateTaps : {0, 1}) {
    SCOPED_TRACE(rotateTaps);
    open();
    for (int i = 0; i < rotateTaps; ++i) editor->onButtonTapped(editor->getButton(PECharacterEditor::ROTATE_TAG));
    touchFinished();
    ASSERT_TRUE(editor->saveAsync());
    ASSERT_TRUE(framesUntil([this] { return editor->canClose(); }));
    engine::Node* inner = editor->getScrollingLayer()->innerNode;
    const Vec2 position = inner->getPosition();
    const float scale = inner->getScale();
    const Vec2 centre = editor->getCanvasSprite()->convertToWorldSpace(
        Vec2(editor->getCanvasSprite()->getContentSize().width / 2, editor->getCanvasSprite()->getContentSize().height / 2));
    const engine::Vec2 anchor = pose->anchor;
    editor->removeFromParent();
    editor->release();
    editor = nullptr;

    open();
    // The old inner node went with the released editor, so the pointer has to be fetched again
    // from the new one.
    inner = editor->getScrollingLayer()->innerNode;
    EXPECT_FLOAT_EQ(editor->getCanvasSprite()->getRotation(), 90.0f * rotateTaps);
    EXPECT_EQ(inner->getPosition(), position);
    EXPECT_FLOAT_EQ(inner->getScale(), scale);
    const Vec2 again = editor->getCanvasSprite()->convertToWorldSpace(
        Vec2(editor->getCanvasSprite()->getContentSize().width / 2, editor->getCanvasSprite()->getContentSize().height / 2));
    EXPECT_NEAR(again.x, centre.x, 0.01);
    EXPECT_NEAR(again.y, centre.y, 0.01);
    // Saved again untouched, the anchor stays where it was.
    touchFinished();
    ASSERT_TRUE(editor->saveAsync());
    ASSERT_TRUE(framesUntil([this] { return editor->canClose(); }));
    // An anchor that shifted a little at each opening and saving would make the pose creep across
    // the stage; this round changes nothing and must give the same anchor back.
    EXPECT_NEAR(pose->anchor.x, anchor.x, 0.001);
    EXPECT_NEAR(pose->anchor.y, anchor.y, 0.001);
    editor->removeFromParent();
    editor->release();
    editor = nullptr;
  }
}

TEST_F(PECharacterEditorTest, AFailedWriteKeepsTheOldPicture) {
  open();
  zoomTwoCentred();
  touchFinished();
  // Even root cannot write a file where a folder stands.
  const std::string temporary = PEPoseWriter::temporaryPathFor(pose->getImagePathField());
  // A folder on the temporary path makes the write fail before the real picture is touched.
  ASSERT_EQ(::mkdir(temporary.c_str(), 0755), 0);
  ASSERT_TRUE(editor->saveAsync());
  ASSERT_TRUE(framesUntil([this] { return editor->canClose(); }));
  // A picture written at zoom 2 would be larger than 100 × 50, so this size shows the old file is
  // still there. The editor can close after a failure too, and the folder on the temporary path is
  // gone afterwards.
  EXPECT_EQ(pngSize(pose->getImagePathField()), Size(100, 50)) << "the old picture stays";
  EXPECT_FALSE(exists(temporary));
}

TEST_F(PECharacterEditorTest, ADeveloperSavesACapturedPictureOfABundlePose) {
  struct Case {
    bool captured;
    bool written;
  };
  // Without a captured picture the pose goes on standing for its bundle picture: no editable file
  // is written, the resource stays and the anchor is the exact centre. With one, the file is
  // written and the resource is cleared.
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    AppDelegate::getInstance()->getCurrentUser()->forceRole(2);
    pose->setResource("custom/cat.png");
    // The editable file is removed in each round, so finding it afterwards proves that this save
    // wrote it.
    std::remove(pose->getEditedPath().c_str());
    open();
    if (c.captured) editor->setCapturedPath(pose->getImagePathField());
    touchFinished();
    ASSERT_TRUE(editor->saveAsync());
    ASSERT_TRUE(framesUntil([this] { return editor->canClose(); }));
    EXPECT_EQ(exists(pose->getEditedPath()), c.written) << c.captured;
    EXPECT_EQ(pose->getResource().empty(), c.captured) << c.captured;
    if (!c.captured) {
      EXPECT_EQ(pose->anchor, Vec2(0.5f, 0.5f));
    }
    editor->removeFromParent();
    editor->release();
    editor = nullptr;
  }
}

}  // namespace

namespace {

TEST_F(PECharacterEditorTest, TheNameBoxNamesThePoseAndAnUnnamedCharacter) {
  struct Case {
    const char* typed;
    bool firstPose;
    const char* characterName;  // "" keeps the default name
    const char* poseAfter;      // "" means the default pose name
    bool characterRenamed;
  };
  // The character takes the pose's name only if the pose is its first, the character has no name
  // of its own and the typed text is not like a default pose name. "Pose 7" therefore names the
  // pose but not the character, and an empty text gives the pose its default name.
  for (const Case& c : {Case{"Tiger", true, "", "Tiger", true}, Case{"Pose 7", true, "", "Pose 7", false},
                        Case{"Tiger", false, "", "Tiger", false}, Case{"Tiger", true, "Cat", "Tiger", false},
                        Case{"", true, "", "", false}}) {
    SCOPED_TRACE(c.typed);
    PECharacter* owner = PECharacter::create(7, c.characterName);
    PEPoseImage* first = PEPoseImage::create(folder + "first", 10000011, "", true);
    PEPoseImage* second = PEPoseImage::create(folder + "second", 10000012, "", true);
    owner->setPoseImage(first);
    owner->setPoseImage(second);
    // Read before the commit, so that a character that is not renamed can be compared with its
    // name at that point, default or given.
    const std::string before = owner->getName();
    PEPoseImage* named = c.firstPose ? first : second;
    PEPoseEditorParts::commitPoseName(named, owner, c.typed);
    // Looks at the first character of the expected text: an empty text starts with the closing
    // zero, which selects the default name.
    EXPECT_EQ(named->getName(), *c.poseAfter ? std::string(c.poseAfter) : named->defaultName());
    EXPECT_EQ(owner->getName(), c.characterRenamed ? std::string(c.typed) : before);
  }
}

TEST_F(PECharacterEditorTest, TheNameIsTakenWhenTheKeyboardCloses) {
  open();
  PEInputBox* box = editor->getNameBox();
  box->setText("");
  // Putting text in the box changes nothing yet; closing the keyboard takes the name. The empty
  // text falls back to the default, which also appears in the box, and leaves the character
  // unnamed, so "Runner" can still name it below.
  box->onKeyboardDismissed();
  EXPECT_EQ(pose->getName(), pose->defaultName());
  EXPECT_EQ(box->getText(), pose->defaultName());
  box->setText("Runner");
  box->onKeyboardDismissed();
  EXPECT_EQ(pose->getName(), "Runner");
  EXPECT_EQ(character->getName(), "Runner") << "the only pose names the unnamed character";
}

}  // namespace
