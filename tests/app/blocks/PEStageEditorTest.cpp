// The backdrop editor in a real window: opening, the tools, the settings
// dialog, capture confirmation, deleting, and saving with and without a new
// image file, including writes that fail; and one flow driven by synthetic
// touches that picks a PNG through the open panel stand-in, rotates, zooms
// and saves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../ui/ScreenFixture.h"
#include "app/utils/EditorReportLog.h"
#include "app/utils/PngFiles.h"
#include "character_editor/PEImage.h"
#include "engine/2d/Label.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Sprite.h"
#include "online/PEUser.h"
#include "platform/NativeMessageQueue.h"
#include "platform/Platform.h"
#include "script/PEObject.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "stage/PEStageEditor.h"
#include "support/StandInCamera.h"
#include "support/TestEnvironment.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PESeekBar.h"

namespace {

using engine::Size;
using engine::Vec2;
using halcytest::readRgbaPng;
using halcytest::writeRgbaPng;

// Opens the file for reading, so a file that is there but cannot be read counts as absent too.
bool exists(const std::string& path) { return std::ifstream(path).good(); }

// The colour type byte of a PNG's header chunk, or -1.
int pngColourType(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A PNG starts with an 8-byte signature, then the chunk's length and type at 4 bytes each, so
  // the header data begins at byte 16. Width and height take 8 bytes and the bit depth 1, which
  // puts the colour type at 16 + 9 = 25. A file shorter than 26 bytes fails the read.
  char header[26] = {};
  if (!in.read(header, sizeof header)) return -1;
  return static_cast<unsigned char>(header[25]);
}

// Searches depth first, the node itself before its children, and returns the first match. A node
// that has the tag but is not a MenuItem is passed over, though its children are still searched.
// The tests call activate on the result without checking it, so the tag has to be in the dialog
// they pass.
engine::MenuItem* findMenuItem(engine::Node* node, int tag) {
  if (node == nullptr) return nullptr;
  if (auto* item = dynamic_cast<engine::MenuItem*>(node); item != nullptr && item->getTag() == tag) return item;
  for (engine::Node* child : node->getChildren()) {
    if (engine::MenuItem* found = findMenuItem(child, tag)) return found;
  }
  return nullptr;
}

// Gives each test a backdrop character with one pose, a temporary folder and a picture to load,
// but no editor: a test makes that itself. A test that makes several editors must remove and
// release each one and set the field to null, or TearDown releases the last one twice.
class PEStageEditorTest : public uitest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the set-up would go on with a broken screen.
    if (HasFatalFailure()) return;
    folder = halcytest::makeTemporaryFolder("backdrop");
    programEditor = std::make_unique<PEProgramEditor>();
    reports = std::make_unique<halcytest::EditorReportLog>();
    character = PECharacter::create(1, "");
    // The fixture's own reference, given back in TearDown; it keeps the character through drains
    // of the autorelease pool.
    character->retain();
    character->setBackdrop(true);
    pose = addPose(10000001);
    picture = folder + "picture.png";
    // The anchor checks divide by this size, 400 × 200, so the numbers there change with it.
    ASSERT_TRUE(halcytest::writeRedBluePng(picture, 400, 200));
  }
  void TearDown() override {
    ::unsetenv("HALCY_OPEN_PANEL");
    // The writer and the start flag are static, so a value left behind would reach the editors of
    // later tests.
    PEStageEditor::setImageWriterForTesting(nullptr);
    PEStageEditor::setWriteStartFailsForTesting(false);
    if (editor != nullptr) {
      editor->removeFromParent();
      editor->release();
    }
    frame();
    character->release();
    programEditor.reset();
    reports.reset();
    PEObject::drainAutoreleasePool();
    // The current user belongs to the application object and outlives the test, so the role and
    // the camera choice are put back by hand.
    AppDelegate::getInstance()->getCurrentUser()->forceRole(0);
    AppDelegate::getInstance()->getCurrentUser()->setUseCustomizedCamera(false);
    ScreenTest::TearDown();
  }

  // Poses share one folder argument and differ by id. The fixture takes no reference to the pose,
  // so the returned pointer is good while something else, here the character, keeps it.
  PEPoseImage* addPose(int32_t id) {
    PEPoseImage* p = PEPoseImage::createBackdrop(folder + "backdrop", id, "", true);
    character->setPoseImage(p);
    return p;
  }

  // Overwrites the editor field without releasing what was there, so a test that opens again has
  // to let the earlier editor go first. The reference taken here is the one TearDown gives back.
  PEStageEditor* open() {
    editor = PEStageEditor::create(character, pose);
    editor->retain();
    content->addChild(editor);
    editor->init(host, content, Size(kWidth, kHeight));
    frame();
    return editor;
  }

  // The editor with the picture loaded as if just picked.
  PEStageEditor* openWithPicture() {
    open();
    editor->onCameraImage(picture, false);
    // Callers use the image at once, so the frames for loading it are spent here.
    frames(10);
    return editor;
  }


  // Needs an edited editor, because saveAsync refuses when there is nothing to save. It returns
  // once the editor can close, which also happens after a failed write, so a caller that cares
  // must ask didLastSaveFail. A failed ASSERT in here ends this helper and not the calling test.
  void save() {
    ASSERT_TRUE(editor->saveAsync());
    ASSERT_TRUE(framesUntil([this] { return editor->canClose(); }));
  }

  // The world point at the middle of a button.
  static Vec2 centre(engine::Node* node) {
    // The position is in the parent's space, hence the parent's conversion. It marks the node's
    // anchor point, so the result is the middle for a node anchored at its middle.
    return node->getParent()->convertToWorldSpace(node->getPosition());
  }

  std::string folder;
  std::string picture;
  std::unique_ptr<PEProgramEditor> programEditor;
  std::unique_ptr<halcytest::EditorReportLog> reports;
  // Counts from the start of the test; tests with several saves compare it with a count taken
  // earlier.
  size_t reportedChanges() const { return reports->reportedChanges(); }
  PECharacter* character = nullptr;
  PEPoseImage* pose = nullptr;
  // Null while no editor is held; otherwise it carries one reference that must be released.
  PEStageEditor* editor = nullptr;
};

TEST_F(PEStageEditorTest, OpensEmptyWithOkAndDeleteDisabled) {
  open();
  EXPECT_EQ(editor->getImage(), nullptr);
  EXPECT_FLOAT_EQ(editor->getCanvasSprite()->getContentSize().width, 0.0f);
  EXPECT_FLOAT_EQ(editor->getBrightness(), 1.0f);
  EXPECT_FLOAT_EQ(editor->getQuality(), 1.0f);
  EXPECT_FALSE(editor->isEdited());
  EXPECT_TRUE(editor->canClose());
  EXPECT_FALSE(editor->getButton(PEStageEditor::OK_TAG)->isEnabled());
  // No delete handler is set yet. The button follows setOnDelete, as the confirmation test shows.
  EXPECT_FALSE(editor->getButton(PEStageEditor::DELETE_TAG)->isEnabled());
  EXPECT_TRUE(editor->getButton(PEStageEditor::MOVE_TAG)->isSelected());
  EXPECT_TRUE(editor->getButton(PEStageEditor::ALBUM_TAG)->isEnabled());
  // Depends on the machine the test runs on, so it is compared with the platform's answer and not
  // with a fixed value.
  EXPECT_EQ(editor->getButton(PEStageEditor::CAMERA_TAG)->isEnabled(), platform::hasCamera());
  // The canvas is the stage at 0.64: 512 × 275.
  EXPECT_FLOAT_EQ(editor->getScrollingLayer()->getContentSize().width, 512.0f);
  EXPECT_FLOAT_EQ(editor->getScrollingLayer()->getContentSize().height, 275.0f);
  // Nothing edited: nothing to save.
  EXPECT_FALSE(editor->saveAsync());
  frame();
  screenshot("backdrop_editor_empty");
}

TEST_F(PEStageEditorTest, RotationsFlipsAndBrightness) {
  openWithPicture();
  ASSERT_NE(editor->getImage(), nullptr);
  engine::Sprite* sprite = editor->getCanvasSprite();
  PEButton* rotate = editor->getButton(PEStageEditor::ROTATE_TAG);
  PEButton* flip = editor->getButton(PEStageEditor::FLIP_TAG);
  struct Step {
    PEButton* button;
    float rotation;
    bool flippedX, flippedY;
  };
  // A flip mirrors the picture left to right as seen on the screen. At 0 and 180 degrees that is
  // the sprite's own X axis; at 90 and 270 the sprite's Y axis lies across the screen, so flippedY
  // changes instead. Four flips, one at each angle, therefore switch X on, Y on, X off and Y off,
  // and the fourth rotation wraps from 270 to 0.
  const std::vector<Step> steps = {
      {flip, 0, true, false},    {rotate, 90, true, false}, {flip, 90, true, true},   {rotate, 180, true, true},
      {flip, 180, false, true},  {rotate, 270, false, true}, {flip, 270, false, false}, {rotate, 0, false, false},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    editor->onButtonTapped(steps[i].button);
    EXPECT_FLOAT_EQ(sprite->getRotation(), steps[i].rotation) << i;
    EXPECT_EQ(sprite->isFlippedX(), steps[i].flippedX) << i;
    EXPECT_EQ(sprite->isFlippedY(), steps[i].flippedY) << i;
  }
  EXPECT_TRUE(editor->isEdited());

  // Brightness is kept within 0.1 to 2.0: 0.05 is raised, 2.5 is lowered and 1.3 passes unchanged.
  for (const auto& [value, expected] : std::vector<std::pair<float, float>>{{0.05f, 0.1f}, {2.5f, 2.0f}, {1.3f, 1.3f}}) {
    editor->onBrightnessChanged(value);
    EXPECT_FLOAT_EQ(editor->getBrightness(), expected) << value;
  }
}

TEST_F(PEStageEditorTest, QualityTextsAreClampedAndAChangedQualityMarksEdited) {
  open();
  struct Case {
    const char* typed;
    const char* shown;
    float quality;
  };
  // Quality is kept within 1 to 3, and the box shows the number in its shortest form, so "1.50"
  // becomes "1.5". The last case leaves a quality other than the initial 1.0.
  for (const Case& c : {Case{"5", "3", 3.0f}, Case{"0.5", "1", 1.0f}, Case{"1.50", "1.5", 1.5f}}) {
    SCOPED_TRACE(c.typed);
    editor->beginSettingsDialog();
    ASSERT_NE(editor->getQualityBox(), nullptr);
    EXPECT_EQ(editor->getResourceBox(), nullptr) << "only developers see the resource row";
    PEInputBox* box = editor->getQualityBox();
    box->setText(c.typed);
    box->onTextChanged(box);
    // The box text is checked before OK is tapped, so the correction has to be visible once the
    // keyboard has gone.
    box->onKeyboardDismissed();
    EXPECT_EQ(box->getText(), c.shown);
    editor->getSettingsOkButton()->tap();
    EXPECT_FLOAT_EQ(editor->getQuality(), c.quality);
    frame();
    EXPECT_EQ(editor->getSettingsDialog(), nullptr);
  }
  EXPECT_TRUE(editor->isEdited());
}

TEST_F(PEStageEditorTest, ZoomBecomesScaleAndViewCentreBecomesAnchor) {
  openWithPicture();
  engine::Node* inner = editor->getScrollingLayer()->innerNode;
  // Loaded centred at the canvas zoom.
  EXPECT_FLOAT_EQ(inner->getScale(), 0.64f);
  struct Case {
    float zoom;
    Vec2 imagePointAtCentre;
    int rotations;
    double scale;
    Vec2 anchor;
    float rotation;
  };
  // The view centre is (256, 137.5); the picture is 400 × 200.
  for (const Case& c : {Case{0.64f, Vec2(200, 100), 1, 1.0, Vec2(0.5f, 0.5f), 90.0f},
                        Case{1.28f, Vec2(100, 50), 3, 2.0, Vec2(0.25f, 0.25f), 0.0f}}) {
    SCOPED_TRACE(c.zoom);
    inner->setScale(c.zoom);
    // Places the inner node so that the chosen image point falls on the view centre. Both cases
    // give the same position, (256 - 128, 137.5 - 64) = (128, 73.5), so the different anchors come
    // from the zoom alone.
    inner->setPosition(Vec2(256, 137.5f) - c.imagePointAtCentre * c.zoom);
    for (int i = 0; i < c.rotations; ++i) editor->onButtonTapped(editor->getButton(PEStageEditor::ROTATE_TAG));
    save();
    // The saved scale is the zoom divided by the canvas zoom: 0.64 / 0.64 = 1 and 1.28 / 0.64 = 2.
    EXPECT_NEAR(pose->scale, c.scale, 1e-6);
    // The anchor is the image point at the view centre as a fraction of the picture: 100 / 400 and
    // 50 / 200 both give 0.25.
    EXPECT_NEAR(pose->anchor.x, c.anchor.x, 1e-4);
    EXPECT_NEAR(pose->anchor.y, c.anchor.y, 1e-4);
    // The editor stays open between the cases, so the turns add up: one gives 90 degrees, and
    // three more give 360, stored as 0.
    EXPECT_FLOAT_EQ(pose->rotation, c.rotation);
    EXPECT_FLOAT_EQ(pose->editorRotation, c.rotation);
    EXPECT_EQ(pose->scroll, inner->getPosition());
    EXPECT_TRUE(pose->canFlipX);
    EXPECT_TRUE(pose->isBackdrop());
  }
}

TEST_F(PEStageEditorTest, SavesWriteAnImageFileOnlyForANewPicture) {
  // Only a rotation of an existing image: no file is written.
  open();
  editor->onButtonTapped(editor->getButton(PEStageEditor::ROTATE_TAG));
  save();
  EXPECT_FALSE(exists(pose->getImagePathField()));
  // There is no file and the flag is still true, so a save that writes no image does not take the
  // flag from the disk.
  EXPECT_TRUE(pose->getImageExists());
  ASSERT_EQ(reportedChanges(), 1u);
  EXPECT_TRUE(programEditor->keepReviewStatus) << "the picture is unchanged";
  EXPECT_EQ(pose->updatedAt, 0);

  // A picked picture is written as a palette PNG.
  editor->onCameraImage(picture, false);
  frames(10);
  // This is what makes the next save write a file, where the rotation alone did not.
  EXPECT_FALSE(editor->isImageUnchanged());
  int finished = 0;
  // Set after the first save, so the count covers the second one alone.
  editor->setOnSaved([&finished] { ++finished; });
  save();
  // Colour type 3 is PNG's indexed colour, where the pixels are numbers into a palette.
  EXPECT_EQ(pngColourType(pose->getImagePathField()), 3);
  EXPECT_EQ(finished, 1);
  // A successful save forgets the picked file's path; a failed one keeps it, so that it can be
  // tried again.
  EXPECT_TRUE(editor->getCapturedImagePath().empty());
  ASSERT_EQ(reportedChanges(), 2u);
  EXPECT_FALSE(programEditor->keepReviewStatus) << "a new picture";
  EXPECT_GT(pose->updatedAt, 0);
  EXPECT_FALSE(editor->isEdited());
}

TEST_F(PEStageEditorTest, ASaveReappliesThePoseToTheBackdropsShowingIt) {
  PEPoseImage* other = addPose(10000002);
  PEInstance* showing = PEInstance::create(character);
  ASSERT_NE(showing, nullptr);
  showing->retain();
  PEInstance* elsewhere = PEInstance::create(character);
  ASSERT_NE(elsewhere, nullptr);
  elsewhere->retain();
  ASSERT_TRUE(elsewhere->setPoseById(other->getId()));
  // An instance that was told nothing shows the character's first pose, the one the editor will
  // change.
  ASSERT_EQ(showing->getPose(), pose);
  ASSERT_NE(showing->getSprite(), nullptr);
  ASSERT_NE(elsewhere->getSprite(), nullptr);
  // A scale that the save would not produce, so that a reapplied pose can be told from an
  // untouched sprite.
  showing->getSprite()->setScale(0.25f);
  elsewhere->getSprite()->setScale(0.25f);

  openWithPicture();
  engine::Node* inner = editor->getScrollingLayer()->innerNode;
  // 1.28 / 0.64 makes the saved scale 2.
  inner->setScale(1.28f);
  save();
  ASSERT_NEAR(pose->scale, 2.0, 1e-6);
  // The backdrop with the edited pose shows its new scale; the other is left alone.
  EXPECT_FLOAT_EQ(showing->getSprite()->getScale(), 2.0f);
  EXPECT_FLOAT_EQ(elsewhere->getSprite()->getScale(), 0.25f);

  showing->leave();
  elsewhere->leave();
  showing->release();
  elsewhere->release();
}

TEST_F(PEStageEditorTest, DeveloperResourceSaveWritesNoFileAndUnsafeNamesAreRefused) {
  // Role 2 makes the settings dialog show the resource row; TearDown puts the role back to 0.
  AppDelegate::getInstance()->getCurrentUser()->forceRole(2);
  open();
  editor->beginSettingsDialog();
  ASSERT_NE(editor->getResourceBox(), nullptr);
  editor->getResourceBox()->setText("backdrops/sea.png");
  editor->getSettingsOkButton()->tap();
  // OK in the dialog puts the name on the pose at once, before any save.
  EXPECT_EQ(pose->getResource(), "backdrops/sea.png");
  EXPECT_TRUE(editor->isEdited());
  frame();
  save();
  EXPECT_FALSE(exists(pose->getImagePathField()));
  EXPECT_TRUE(pose->getImageExists());
  EXPECT_EQ(pose->getResource(), "backdrops/sea.png");

  // A name leaving the resources folder is refused before anything is deleted.
  platform::createDirectories(pose->getDirectory());
  std::ofstream(pose->getImagePathField()) << "old";
  // Clears the name accepted above, so that the empty name checked at the end shows that the
  // refused one was not stored.
  pose->setResource("");
  editor->beginSettingsDialog();
  ASSERT_NE(editor->getResourceBox(), nullptr);
  editor->getResourceBox()->setText("../../etc/passwd");
  editor->getSettingsOkButton()->tap();
  EXPECT_TRUE(exists(pose->getImagePathField()));
  EXPECT_EQ(pose->getResource(), "");
  EXPECT_FALSE(editor->isEdited());
}

TEST_F(PEStageEditorTest, AResourceWhoseMetadataFileCannotBeWrittenIsWrittenByTheNextSave) {
  AppDelegate::getInstance()->getCurrentUser()->forceRole(2);
  // A metadata file that names no bundle picture yet; a folder in the place
  // of its temporary file makes its writes fail.
  ASSERT_TRUE(platform::createDirectories(pose->getDirectory()));
  std::ofstream(pose->getMetadataPath()) << "{}";
  const std::string blocker = pose->getMetadataPath() + ".tmp";
  ASSERT_TRUE(platform::createDirectories(blocker));
  open();
  editor->beginSettingsDialog();
  ASSERT_NE(editor->getResourceBox(), nullptr);
  editor->getResourceBox()->setText("backdrops/sea.png");
  editor->getSettingsOkButton()->tap();
  ASSERT_TRUE(editor->isEdited());
  frame();
  // Taken before the failing save: that save must add nothing to the count, and the later one
  // exactly one.
  const size_t before = reportedChanges();
  save();
  EXPECT_TRUE(editor->didLastSaveFail());
  // Staying edited is what allows the second save, since saveAsync refuses an editor without
  // changes.
  EXPECT_TRUE(editor->isEdited());
  ASSERT_FALSE(PEDialogBox::openDialogBoxes.empty());
  EXPECT_EQ(PEDialogBox::openDialogBoxes.back()->messageLabel->getString(),
            "Could not save: The file could not be written");
  EXPECT_EQ(reportedChanges(), before);
  std::ifstream old(pose->getMetadataPath());
  // The write fails at the temporary file, so the real file still has its old content.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()), "{}");
  editor->endErrorDialog();
  // Once the file can be written, the next save writes the name.
  std::filesystem::remove(blocker);
  save();
  EXPECT_FALSE(editor->didLastSaveFail());
  EXPECT_EQ(reportedChanges(), before + 1);
  std::ifstream in(pose->getMetadataPath());
  // The writer escapes the slash, so the text is compared in that form; a JSON reader gives back a
  // plain slash.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            R"({"resource":"backdrops\/sea.png"})");
}

TEST_F(PEStageEditorTest, FailedWritesAndStartsKeepTheOldFileAndTheEditorEdited) {
  platform::createDirectories(pose->getDirectory());
  for (bool startFails : {false, true}) {
    SCOPED_TRACE(startFails ? "start fails" : "write fails");
    // Written in each pass, because the end of the pass before removed the file.
    std::ofstream(pose->getImagePathField()) << "old";
    // Set to false on purpose: when it is true after the save, the value must have come from
    // finding the old file.
    pose->setImageExists(false);
    // The writer refuses in both passes. The second pass also makes the start of the write fail,
    // and everything checked below must come out the same.
    PEStageEditor::setImageWriterForTesting([](PEImage*, const std::string&) { return false; });
    PEStageEditor::setWriteStartFailsForTesting(startFails);
    openWithPicture();
    int finished = 0;
    editor->setOnSaved([&finished] { ++finished; });
    const size_t before = reportedChanges();
    save();
    EXPECT_TRUE(editor->didLastSaveFail());
    std::ifstream in(pose->getImagePathField());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "old");
    // imageExists follows the file on disk.
    EXPECT_TRUE(pose->getImageExists());
    EXPECT_TRUE(editor->isEdited());
    EXPECT_TRUE(editor->getButton(PEStageEditor::OK_TAG)->isEnabled());
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(reportedChanges(), before) << "the program editor is told of nothing that was saved";
    ASSERT_FALSE(PEDialogBox::openDialogBoxes.empty());
    EXPECT_EQ(PEDialogBox::openDialogBoxes.back()->messageLabel->getString(),
              "Could not save: The file could not be written");
    EXPECT_FALSE(editor->getCapturedImagePath().empty());
    editor->endErrorDialog();
    // Without an old file the pose has no image.
    std::remove(pose->getImagePathField().c_str());
    // Possible without picking again, because the failed save kept both the edited state and the
    // picture's path.
    save();
    EXPECT_FALSE(pose->getImageExists());
    editor->endErrorDialog();
    editor->removeFromParent();
    editor->release();
    // Keeps TearDown from releasing this editor again after the last pass.
    editor = nullptr;
    frame();
  }
}

TEST_F(PEStageEditorTest, ConfirmationDialogsAndRefusedSaves) {
  openWithPicture();
  // Overwriting a shown picture asks first; "No" changes nothing.
  editor->startCapture(PECaptureTypeImageFile, 100, 100);
  ASSERT_FALSE(PEDialogBox::openDialogBoxes.empty());
  findMenuItem(PEDialogBox::openDialogBoxes.back(), PEStageEditor::NO_TAG)->activate();
  frame();
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
  // No loading dialog means that the capture did not begin.
  EXPECT_EQ(editor->loadingDialogBox, nullptr);

  // Delete: "No" only dismisses; "Yes" plays the sound and calls the host.
  int deleted = 0;
  editor->setOnDelete([&deleted] { ++deleted; });
  EXPECT_TRUE(editor->getButton(PEStageEditor::DELETE_TAG)->isEnabled());
  for (int tag : {PEStageEditor::NO_TAG, PEStageEditor::YES_TAG}) {
    // Empties the list of requested sounds, so what is read after the loop belongs to the last
    // pass, the "Yes" one.
    PEAudio::takeRequests();
    editor->onButtonTapped(editor->getButton(PEStageEditor::DELETE_TAG));
    ASSERT_FALSE(PEDialogBox::openDialogBoxes.empty());
    findMenuItem(PEDialogBox::openDialogBoxes.back(), tag)->activate();
    frame();
    EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
  }
  // Both answers were given, so a count of one shows that "No" did not reach the handler.
  EXPECT_EQ(deleted, 1);
  const auto sounds = PEAudio::takeRequests();
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.back().path, "se/broken.m4a");
  editor->setOnDelete(nullptr);
  EXPECT_FALSE(editor->getButton(PEStageEditor::DELETE_TAG)->isEnabled());

  // A second save while one is pending is refused.
  ASSERT_TRUE(editor->saveAsync());
  // Makes a fresh change while the save runs, so the refusal below comes from the pending save and
  // not from a lack of changes.
  editor->onBrightnessChanged(1.5f);
  EXPECT_FALSE(editor->saveAsync());
  EXPECT_FALSE(editor->canClose());
  // Lets the save finish before TearDown takes the editor away.
  ASSERT_TRUE(framesUntil([this] { return editor->canClose(); }));
}

// The customised camera does not exist here: the capture service answers it
// at once with nothing, which closes "Launching Camera".
TEST_F(PEStageEditorTest, TheCustomisedCameraIsAnsweredWithNothing) {
  AppDelegate::getInstance()->getCurrentUser()->setUseCustomizedCamera(true);
  openWithPicture();
  PEImage* before = editor->getImage();
  editor->startCapture(PECaptureTypePhoto, 100, 100);
  // A picture is already shown, so the capture asks before replacing it and has to be told to go
  // on.
  findMenuItem(PEDialogBox::openDialogBoxes.back(), PEStageEditor::YES_TAG)->activate();
  frame();
  ASSERT_NE(editor->loadingDialogBox, nullptr);
  EXPECT_EQ(editor->loadingDialogBox->messageLabel->getString(), "Launching Camera");
  // The dialog can be gone while an action still runs on the editor, so both are waited for.
  ASSERT_TRUE(framesUntil([this] {
    return editor->loadingDialogBox == nullptr && editor->getNumberOfRunningActions() == 0;
  }));
  EXPECT_FALSE(platform::hasPendingCameraRequest());
  EXPECT_EQ(editor->getImage(), before) << "the picture stays";
  EXPECT_TRUE(editor->getCapturedImagePath().empty());
}

TEST_F(PEStageEditorTest, OkClosesThePoseEditorOnlyWithOnePose) {
  for (int poses : {1, 2}) {
    SCOPED_TRACE(poses);
    if (poses == 2) addPose(10000002);
    // This scene stands in for the pose editor, on top of the fixture's own. OK with one pose must
    // pop it; with two it must stay, and the test pops it itself.
    engine::Scene* poseEditor = engine::Scene::create();
    director->pushScene(poseEditor);
    frame();
    engine::Layer* root = engine::Layer::create();
    root->setContentSize(Size(kWidth, kHeight));
    poseEditor->addChild(root);
    editor = PEStageEditor::create(character, pose);
    editor->retain();
    root->addChild(editor);
    editor->init(root, root, Size(kWidth, kHeight));
    // An edit is needed first, because OK is disabled while nothing has changed.
    editor->onButtonTapped(editor->getButton(PEStageEditor::ROTATE_TAG));
    editor->onButtonTapped(editor->getButton(PEStageEditor::OK_TAG));
    ASSERT_TRUE(framesUntil([this] { return editor->canClose(); }));
    frames(2);
    EXPECT_EQ(director->getRunningScene() == scene, poses == 1);
    if (poses == 2) {
      director->popScene();
      frames(2);
    }
    // With the scene popped, the reference taken above is what still keeps the editor valid here.
    editor->removeFromParent();
    editor->release();
    editor = nullptr;
  }
}

// The whole road by touch: the album button opens the open panel stand-in,
// which answers with the PNG; the rotate button turns it, the wheel zooms and
// OK saves it as a palette PNG whose framing is what the canvas shows.
TEST_F(PEStageEditorTest, PicksRotatesZoomsAndSavesByTouch) {
  const std::string panel = halcytest::writeStandInPanel(folder, "PANEL_ANSWER", "PANEL_STATUS");
  ::setenv("HALCY_OPEN_PANEL", panel.c_str(), 1);
  ::setenv("PANEL_ANSWER", picture.c_str(), 1);
  ::setenv("PANEL_STATUS", "0", 1);
  // With a second pose the editor stays open after OK.
  addPose(10000002);
  open();
  screenshot("backdrop_editor_opened");

  // Press and release fall in separate frames, so the button sees them one after the other as it
  // would with a finger.
  auto tapAt = [this](const Vec2& point) {
    began(point);
    frame();
    ended(point);
    frame();
  };
  tapAt(centre(editor->getButton(PEStageEditor::ALBUM_TAG)));
  ASSERT_TRUE(framesUntil([this] { return editor->getImage() != nullptr && editor->loadingDialogBox == nullptr; }));
  EXPECT_EQ(editor->getCapturedImagePath(), picture);
  EXPECT_TRUE(editor->isEdited());
  frames(2);
  screenshot("backdrop_editor_picked");

  tapAt(centre(editor->getButton(PEStageEditor::ROTATE_TAG)));
  EXPECT_FLOAT_EQ(editor->getCanvasSprite()->getRotation(), 90.0f);

  PEScrollingLayer* canvas = editor->getScrollingLayer();
  // Half of the 512 × 275 canvas. The same world point is used for the wheel and, after the save,
  // for the anchor check.
  const Vec2 canvasCentre = canvas->convertToWorldSpace(Vec2(256, 137.5f));
  const float before = canvas->innerNode->getScale();
  wheel(canvasCentre, 1);
  // Gives the zoom time to settle before the next wheel step and before the scale is read.
  frames(30);
  wheel(canvasCentre, 1);
  frames(30);
  const float zoom = canvas->innerNode->getScale();
  EXPECT_NE(zoom, before);
  screenshot("backdrop_editor_zoomed");

  tapAt(centre(editor->getButton(PEStageEditor::OK_TAG)));
  ASSERT_TRUE(framesUntil([this] { return editor->canClose() && editor->loadingDialogBox == nullptr; }));
  frames(2);
  screenshot("backdrop_editor_saved");

  EXPECT_EQ(pngColourType(pose->getImagePathField()), 3);
  int width = 0, height = 0;
  EXPECT_FALSE(readRgbaPng(pose->getImagePathField(), &width, &height).empty());
  // The size is still 400 × 200 after a quarter turn, which would make it 200 × 400 if the pixels
  // were turned. The rotation is kept in the pose instead.
  EXPECT_EQ(width, 400);
  EXPECT_EQ(height, 200);
  // The pose holds what the scene graph shows.
  engine::Sprite* sprite = editor->getCanvasSprite();
  EXPECT_NEAR(pose->scale, canvas->innerNode->getScale() / 0.64, 1e-5);
  EXPECT_FLOAT_EQ(pose->rotation, sprite->getRotation());
  // Converting into the sprite's space undoes both zoom and rotation, so dividing by the picture's
  // size gives the anchor as a fraction.
  const Vec2 shown = sprite->convertToNodeSpace(canvasCentre);
  EXPECT_NEAR(pose->anchor.x, shown.x / 400, 1e-3);
  EXPECT_NEAR(pose->anchor.y, shown.y / 200, 1e-3);
  EXPECT_EQ(pose->scroll, canvas->innerNode->getPosition());
}

}  // namespace
