/*
 * Lets the user frame a picture as a backdrop pose: take it from the camera or album, move, zoom,
 * turn, mirror and brighten it, then save it. A picture reaches the canvas through
 * loadCanvasImage, and the tools change only the canvas sprite and its scrolling node. The pose
 * takes those values in finishCountUp_, which also writes the metadata and hands a new picture to
 * a worker thread. Every save ends on the main thread in countDown_, which either publishes the
 * pose or puts its old fields back. The save steps share `pendingWrites`, `saveError` and
 * `capturedImagePath`, and create must be followed by init before the editor is used.
 */
#include "stage/PEStageEditor.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "character_editor/PEImage.h"
#include "character_editor/PEPoseEditorParts.h"
#include "character_editor/PEPoseWriter.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/Label.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "engine/base/AsyncTaskPool.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "online/PEUser.h"
#include "platform/AtomicFile.h"
#include "platform/Platform.h"
#include "settings/SettingSceneAbout.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "stage/PEPoseMetadata.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PESeekBar.h"
#include "utils/PEImageLevels.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Color3B kDark(30, 40, 34);
const engine::Color3B kGreen(2, 182, 135);
const engine::Color3B kRed(255, 0, 0);
constexpr float kDelay = 0.1f;
constexpr int kDeveloperRole = 2;

// The canvas: the design size at 0.64, fractions dropped.
int canvasWidth() { return static_cast<int>(Settings::getDesignSize().width * PEStageEditor::kCanvasScale); }
// Derived from the width after its fraction is dropped, so that the canvas keeps the design's
// proportions: a design of 1001 × 600 gives a width of 640 and a height of 600 * 640 / 1001 = 383.
int canvasHeight() {
  const engine::Size design = Settings::getDesignSize();
  return static_cast<int>(design.height * static_cast<float>(canvasWidth()) / design.width);
}

bool fileExists(const std::string& path) {
  return !path.empty() && engine::FileUtils::getInstance()->isFileExist(path);
}

// The saved picture goes to a file beside the target first, so that a failed
// write leaves the previous image in place.
bool writeImageFile(PEImage* image, const std::string& path) {
  const std::string temporary = PEPoseWriter::temporaryPathFor(path);
  auto* picture = new engine::Image();
  bool written = picture->initWithRawData(image->getData(), image->getDataLen(), image->getWidth(),
                                          image->getHeight(), 8, false) &&
                 picture->saveToFile(temporary, false);
  picture->release();
  // Runs on the temporary file, so the target path only ever receives the finished picture. Its
  // outcome does not decide whether the write counts as done.
  if (written && engine::FileUtils::getInstance()->getFileExtension(path) == ".png") quantizePng(temporary);
  if (written && platform::moveIntoPlace(temporary, path)) return true;
  // The caller tells why the write failed: the removal of a temporary file
  // that was never made must not replace the reason.
  const int error = errno;
  std::remove(temporary.c_str());
  errno = error;
  return false;
}

// Guards the replaceable writer, which is set through setImageWriterForTesting and read by the
// worker thread of a save.
std::mutex& writerMutex() {
  static std::mutex mutex;
  return mutex;
}
PEStageEditor::ImageWriter& imageWriter() {
  static PEStageEditor::ImageWriter writer;
  return writer;
}
// Needs no lock: finishCountUp_ reads it before a task is queued, and the worker does not look at
// it.
bool writeStartFails = false;

}  // namespace

// An empty writer brings writeImageFile back, since the worker falls back to it when the copy it
// took is empty.
void PEStageEditor::setImageWriterForTesting(ImageWriter writer) {
  std::lock_guard<std::mutex> lock(writerMutex());
  imageWriter() = std::move(writer);
}

void PEStageEditor::setWriteStartFailsForTesting(bool fails) { writeStartFails = fails; }

// Runs only the base layer's init, named in full because this class has an init of its own. That
// one builds the canvas and the buttons and has to be called separately. The caller gets an
// autoreleased editor and must retain it or add it to a parent to keep it.
PEStageEditor* PEStageEditor::create(PECharacter* character, PEPoseImage* pose) {
  auto* editor = new PEStageEditor(character, pose);
  if (!editor->engine::Layer::init()) {
    delete editor;
    return nullptr;
  }
  editor->autorelease();
  return editor;
}

PEStageEditor::PEStageEditor(PECharacter* character, PEPoseImage* pose) : character(character), pose(pose) {
  // The settings dialog may go with its layer undismissed; its boxes go with it.
  PEDialogBox::watchPointer(&settingsDialog, [this] {
    qualityBox = nullptr;
    resourceBox = nullptr;
    settingsOkButton = nullptr;
  });
}

PEStageEditor::~PEStageEditor() {
  if (canvasSprite != nullptr) canvasSprite->removeFromParent();
  // The dialog can outlive the editor, and its callback captures `this`, so it is taken away
  // before the editor goes.
  if (settingsDialog != nullptr) settingsDialog->onDismiss = nullptr;
  // The watch set up in the constructor refers to this member and to the editor, so it must end
  // with them.
  PEDialogBox::unwatchPointer(&settingsDialog);
  if (image != nullptr) image->release();
  onDelete = nullptr;
  onSaved = nullptr;
}

// ---- Building the screen ------------------------------------------------------------

void PEStageEditor::init(engine::Layer* root, engine::Layer* content, const engine::Size& size) {
  // The order matters: initToolButtons ends in placeNodes, which measures the canvas node, and
  // applyProtection looks up the buttons by tag and uses the brightness bar. The canvas sprite
  // needs the scrolling layer that initCanvas supplies.
  rootLayer = root;
  contentLayer = content;
  setContentSize(size);
  initCanvas();
  initMenuButtons();
  initCaptureButtons();
  initToolButtons();
  applyProtection(pose->isProtected);
  setEdited(false);

  canvasSprite = engine::Sprite::create();
  scrollingLayer->innerNode->addChild(canvasSprite);

  if (pose->getImageExists()) {
    // Both values are set before the load, which uses the quality for the size limit and the first
    // zoom, and the brightness for the shader.
    brightness = pose->brightness;
    quality = pose->quality;
    brightnessBar->setValue(brightness);
    const std::string& original = pose->getOriginalPath();
    loadCanvasImage(fileExists(original) ? original : pose->getImagePath(), false, false);
    canvasSprite->setRotation(pose->rotation);
    canvasSprite->setFlippedX(pose->isFlippedX);
    canvasSprite->setFlippedY(pose->isFlippedY);
    // loadCanvasImage has just centred the picture at its default zoom, so the stored framing can
    // only be applied after it. The stored scale is free of the canvas factor: 1.5 becomes 1.5 *
    // 0.64 = 0.96 here, and finishCountUp_ divides by the same factor.
    scrollingLayer->innerNode->setScale(static_cast<float>(pose->scale * kCanvasScale));
    scrollingLayer->innerNode->setPosition(pose->scroll);
  }
  // Starts in move mode by the same path as a tap, which also turns on scrolling in both
  // directions.
  onButtonTapped(getButton(MOVE_TAG));
}

void PEStageEditor::initCanvas() {
  canvasNode = engine::Node::create();
  canvasNode->setAnchorPoint(engine::Vec2(0, 0.5f));
  addChild(canvasNode);
  const PEPoseEditorParts::Canvas canvas = PEPoseEditorParts::buildCanvas(
      canvasNode, rootLayer, contentLayer, pose,
      engine::Size(static_cast<float>(canvasWidth()), static_cast<float>(canvasHeight())), this);
  nameBox = canvas.nameBox;
  scrollingLayer = canvas.scroller;
}

void PEStageEditor::initMenuButtons() {
  PEButton* ok = PEPoseEditorParts::makeOkButton(OK_TAG);
  PEButton* remove = PEPoseEditorParts::makeTrashButton(DELETE_TAG);

  PEButton* settings = PEPoseEditorParts::makeSettingsButton(SETTINGS_TAG);

  // The map from tag to button is what getButton searches, so a button left out of it would be
  // neither placed by placeNodes nor reached by applyProtection.
  for (PEButton* button : {ok, remove, settings}) {
    button->delegate = this;
    buttons[button->getTag()] = button;
    addChild(button, 2);
  }
}

void PEStageEditor::initCaptureButtons() {
  capturePanel = PEPoseEditorParts::makeCapturePanel(14, CAMERA_TAG, ALBUM_TAG, this, buttons);
  addChild(capturePanel);
}

void PEStageEditor::initToolButtons() {
  toolPanel = PEPoseEditorParts::makePanel(engine::Size(180, 130), tr("Tools"), 14, 120);
  const struct {
    const char* image;
    int32_t tag;
    float x;
  } tools[] = {{"program_icon_move.png", MOVE_TAG, 30},
               {"program_icon_flip.png", FLIP_TAG, 90},
               {"program_icon_rotate.png", ROTATE_TAG, 150}};
  for (const auto& tool : tools) {
    PEButton* button = makeToolButton(tool.image, tool.tag, true, 56);
    button->setPosition(engine::Vec2(tool.x, 70));
    toolPanel->addChild(button);
  }
  brightnessBar = PESeekBar::create(engine::Size(150, 24), "");
  brightnessBar->maxValue = 2.0f;
  brightnessBar->setValue(brightness);
  brightnessBar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  brightnessBar->setPosition(engine::Vec2(90, 20));
  // Installed after the initial setValue, so that building the bar does not run
  // onBrightnessChanged, which marks the pose as edited and needs the canvas sprite that init
  // creates later.
  brightnessBar->onValueChanged = [this](float value) { onBrightnessChanged(value); };
  toolPanel->addChild(brightnessBar);
  addChild(toolPanel);
  placeNodes();
}

PEButton* PEStageEditor::makeToolButton(const std::string& imageName, int32_t tag, bool enabled, float s) {
  PEButton* button = PEPoseEditorParts::makeToolButton(imageName, tag, s, this);
  buttons[tag] = button;
  PEPoseEditorParts::setToolButtonEnabled(button, enabled);
  return button;
}

// Camera and album need both an unprotected pose and a device that offers them, while flipping and
// brightness depend on the protection alone. Called again once a captured picture has been
// handled, which opens these tools.
void PEStageEditor::applyProtection(bool isProtected) {
  const bool camera = !isProtected && PEPoseEditorParts::canUseCamera();
  const bool album = !isProtected && platform::canCapture(PECaptureTypeImageFile);
  for (const auto& [tag, enabled] :
       {std::pair{CAMERA_TAG, camera}, {ALBUM_TAG, album}, {FLIP_TAG, !isProtected}}) {
    PEPoseEditorParts::setToolButtonEnabled(getButton(tag), enabled);
  }
  brightnessBar->setEnabled(!isProtected);
}

void PEStageEditor::resize(const engine::Size& size) {
  setContentSize(size);
  placeNodes();
}

void PEStageEditor::placeNodes() {
  const engine::Size& size = getContentSize();
  const engine::Size design = Settings::getDesignSize();
  if (canvasNode != nullptr) canvasNode->setPosition(engine::Vec2(70, size.height / 2));
  const engine::Rect box = canvasNode->getBoundingBox();
  // The middle of the free strip to the right of the canvas: with the canvas ending at x 710 on a
  // layer 1024 wide, the panels and the OK button are placed at x 867.
  const float middle = (box.getMaxX() + size.width) / 2;
  const float top = box.getMaxY();
  // Below the tool panel, as in the painting editor: at half the height it
  // would cover the album button and the tools' title.
  if (PEButton* ok = getButton(OK_TAG)) ok->setPosition(engine::Vec2(middle, 45));
  const float mx = design.width < size.width ? 60.0f : 40.0f;
  const float my = design.height < size.height ? 30.0f : 40.0f;
  if (PEButton* remove = getButton(DELETE_TAG))
    remove->setPosition(engine::Vec2(size.width - mx, size.height - my));
  if (PEButton* settings = getButton(SETTINGS_TAG)) {
    settings->setPosition(engine::Vec2(size.width - mx - 60, size.height - my));
  }
  if (capturePanel != nullptr) capturePanel->setPosition(engine::Vec2(middle, top - 30));
  if (toolPanel != nullptr) toolPanel->setPosition(engine::Vec2(middle, top - 150));
}

// ---- The canvas -------------------------------------------------------------------------

bool PEStageEditor::loadCanvasImage(const std::string& path, bool adjustLevels, bool evictCached) {
  // Every failure returns before `image` is replaced, so the picture held until then stays the one
  // a save would write. A true result means that the sprite and `image` show the same new picture.
  if (!fileExists(path)) {
    PELog("%s: cannot find %s", "onCameraImage_", path.c_str());
    return false;
  }
  // Limits the longer side by the quality: a design of 1024 × 576 at quality 1.5 allows 1536
  // pixels. The zoom computed below divides by the quality again, so a higher quality adds pixels
  // without making the picture look larger.
  const float side = std::max(Settings::getDesignSize().width, Settings::getDesignSize().height) * quality;
  const float maxSize[2] = {side, side};
  PEImage* decoded = PEImage::readImageFromFile(path, evictCached, maxSize);
  if (decoded == nullptr) {
    PELog("%s: cannot create an image from %s", "onCameraImage_", path.c_str());
    return false;
  }
  if (adjustLevels) decoded->adjustLevels();
  engine::Texture2D* texture = decoded->newTexture();
  if (texture == nullptr || !canvasSprite->initWithTexture(texture)) {
    PELog("%s: initWithTexture failed", "onCameraImage_");
    if (texture != nullptr) texture->release();
    decoded->release();
    return false;
  }
  // The reference from newTexture is given up once the sprite has the texture. The decoded picture
  // is kept in `image` instead, because a save writes its pixels and not the texture.
  texture->release();
  if (image != nullptr) image->release();
  image = decoded;

  const engine::Size content = canvasSprite->getContentSize();
  // Half the size as position puts the picture's lower left corner at the origin of the inner
  // node, which the centring below relies on.
  canvasSprite->setPosition(engine::Vec2(content.width / 2, content.height / 2));
  canvasSprite->setLocalZOrder(0);
  const engine::Size view = scrollingLayer->getContentSize();
  // The lower limit follows the quality just as the first zoom does: at quality 2 the picture
  // starts at 0.32 and can shrink to 0.15. The upper limit does not depend on it.
  scrollingLayer->minScale = 0.3f / quality;
  scrollingLayer->maxScale = 4.0f;
  scrollingLayer->setScrollRect(engine::Rect(0, 0, view.width, view.height));
  // The zoom at which a picture of the full allowed size fills the canvas. In a view 640 wide, a
  // picture of 500 pixels at quality 1 is 320 wide on screen, so it is moved by (640 - 320) / 2 =
  // 160.
  const double u = kCanvasScale / quality;
  scrollingLayer->innerNode->setScale(static_cast<float>(u));
  scrollingLayer->innerNode->setPosition(
      engine::Vec2(static_cast<float>((view.width - image->getWidth() * u) / 2),
                   static_cast<float>((view.height - image->getHeight() * u) / 2)));
  // Set again for each picture, so that a newly captured one is shown with the brightness chosen
  // before.
  setBrightnessShader(canvasSprite, brightness);
  return true;
}

// Values below 0.1 are raised to 0.1, so pulling the bar right down cannot leave the pose
// completely dark. Only the shader changes; the pixels in `image` stay as they are, and the value
// is stored in the pose when it is saved.
void PEStageEditor::onBrightnessChanged(float value) {
  brightness = static_cast<float>(std::clamp(static_cast<double>(value), 0.1, 2.0));
  setShaderBrightness(canvasSprite, brightness);
  setEdited(true);
}

bool PEStageEditor::onTouchBegan(PEScrollingLayer* /*layer*/, engine::Touch* /*touch*/) {
  return canvasSprite == nullptr;
}

bool PEStageEditor::onTouchMoved(PEScrollingLayer* /*layer*/, engine::Touch* /*touch*/) {
  return canvasSprite == nullptr;
}

// Any touch that ends on the canvas counts as an edit, even a tap that moved nothing, because the
// framing is not compared with the earlier one.
bool PEStageEditor::onTouchEnded(PEScrollingLayer* /*layer*/, engine::Touch* /*touch*/) {
  setEdited(true);
  return true;
}

// ---- Buttons -----------------------------------------------------------------------------

void PEStageEditor::onButtonTapped(PEButton* button) {
  if (button == nullptr) return;
  switch (button->getTag()) {
    case MOVE_TAG:
      PELog("stage_edit_mode=MOVE");
      button->setSelected(true);
      scrollingLayer->horizontalScrollEnabled = true;
      scrollingLayer->verticalScrollEnabled = true;
      scrollingLayer->setTouchMode(1);
      break;
    case FLIP_TAG: {
      PELog("stage_edit_mode=FLIP");
      const double a = canvasSprite->getRotation();
      // Mirroring works along the sprite's own axes. After a quarter turn its vertical axis lies
      // across the screen, so flipping Y is what swaps left and right there. The cosine is
      // compared with a small bound because for 90 degrees it comes out near 6e-17 and not as
      // exactly 0.
      if (std::fabs(std::cos(a * M_PI / 180.0)) < 1.1920928955078125e-7) {
        canvasSprite->setFlippedY(!canvasSprite->isFlippedY());
      } else {
        canvasSprite->setFlippedX(!canvasSprite->isFlippedX());
      }
      setEdited(true);
      break;
    }
    case ROTATE_TAG:
      PELog("stage_edit_mode=ROTATE");
      // Drops any fraction and stays below a full turn: 270 becomes 360 % 360 = 0.
      canvasSprite->setRotation(
          static_cast<float>((static_cast<int>(canvasSprite->getRotation()) + 90) % 360));
      setEdited(true);
      break;
    case CAMERA_TAG:
    case ALBUM_TAG: {
      // The requested size grows with the quality: a root layer of 1024 × 576 at quality 2 asks
      // for 2048 × 1152.
      const engine::Size size = rootLayer != nullptr ? rootLayer->getContentSize() : getContentSize();
      startCapture(button->getTag() == CAMERA_TAG ? PECaptureTypePhoto : PECaptureTypeImageFile,
                   size.width * quality, size.height * quality);
      break;
    }
    case OK_TAG:
      // saveAsync only starts the save, whose first step runs after a delay, so a callback set
      // here is still in time. For a character's only pose it replaces the previous onSaved and
      // leaves the scene. When nothing was edited or a save is under way, nothing happens.
      if (saveAsync() && character->getPoseImages().size() == 1) {
        setOnSaved([] { engine::Director::getInstance()->popScene(); });
      }
      break;
    case DELETE_TAG:
      PEPoseEditorParts::confirmDelete(rootLayer, this, [this] {
        if (onDelete) onDelete();
      });
      break;
    case SETTINGS_TAG:
      beginSettingsDialog();
      break;
    default:
      break;
  }
}

void PEStageEditor::dismissTopDialog() {
  PEDialogBox* top = nullptr;
  {
    // Held only while the pointer is read. Dismissing under the lock would deadlock if the dialog
    // takes the same mutex to leave the list.
    std::lock_guard<std::mutex> lock(PEDialogBox::openDialogBoxesMutex);
    if (!PEDialogBox::openDialogBoxes.empty()) top = PEDialogBox::openDialogBoxes.back();
  }
  if (top != nullptr) top->dismiss(0);
}

// ---- Capture ------------------------------------------------------------------------------

void PEStageEditor::afterDelay(const std::function<void()>& function) {
  // The short delay lets a frame with the loading dialog be drawn before the function occupies the
  // main thread.
  runAction(engine::Sequence::create(engine::DelayTime::create(kDelay), engine::CallFunc::create(function),
                                     nullptr));
}

void PEStageEditor::startCapture(int type, float width, float height) {
  PELog("open_%s=%.0fx%.0f", type == PECaptureTypePhoto ? "camera" : "album", width, height);
  captureType = type;
  // An empty canvas has nothing to overwrite, so the question is skipped.
  if (image == nullptr) {
    launchCamera(width, height);
    return;
  }
  PEDialogBox::createMenu(
      rootLayer, this, "", tr("Are you sure you want to overwrite this pose?"),
      {{tr("Yes"), kRed, YES_TAG, 0}, {tr("No"), kDark, NO_TAG, 0}},
      [this, width, height](engine::Ref* item) {
        // The menu is closed before launchCamera opens its loading dialog; done later, this would
        // dismiss the loading dialog, which would then be on top.
        dismissTopDialog();
        auto* menuItem = dynamic_cast<engine::MenuItem*>(item);
        if (menuItem != nullptr && menuItem->getTag() == YES_TAG) launchCamera(width, height);
      },
      2, engine::Size(140, 44));
}

void PEStageEditor::launchCamera(float width, float height) {
  beginLoadingDialog(tr(captureType == PECaptureTypePhoto ? "Launching Camera" : "Launching Album"));
  afterDelay([this, width, height] {
    platform::startCapture(this, PEPoseEditorParts::captureKindFor(captureType), static_cast<int>(width),
                           static_cast<int>(height));
  });
}

void PEStageEditor::onCameraImage(const std::string& path, bool flag) {
  endLoadingDialog();
  PELog("@@@ %s(%s,%d)", "onCameraImage", path.c_str(), flag ? 1 : 0);
  // Besides naming the file to load, a path that is not empty tells finishCountUp_ that there is a
  // new picture to write. It stays set until a save succeeds.
  capturedImagePath = path;
  canvasSprite->setRotation(0);
  canvasSprite->setFlippedX(false);
  canvasSprite->setFlippedY(false);
  beginLoadingDialog(tr("Loading"));
  afterDelay([this, flag] {
    const bool ok = loadCanvasImage(capturedImagePath, flag, captureType == PECaptureTypePhoto);
    endLoadingDialog();
    setEdited(ok);
    // Kept until the save has finished, when countDown_ passes it on to the program editor.
    imageUnchanged = !ok;
    applyProtection(false);
  });
}

// ---- Settings ------------------------------------------------------------------------------

void PEStageEditor::beginSettingsDialog() {
  PEDialogBox* box =
      PEDialogBox::create(rootLayer, this, engine::Size(600, 240), tr("Pose Settings"), "", 24, 14, 16);
  if (box == nullptr) return;
  settingsDialog = box;
  // The boxes belong to the dialog and go with it, so the pointers to them are cleared at the same
  // moment. The keyboard callback of the quality box relies on this when it tests for null.
  box->onDismiss = [this] {
    settingsDialog = nullptr;
    qualityBox = nullptr;
    resourceBox = nullptr;
    settingsOkButton = nullptr;
  };
  box->setCloseButton(30);
  box->setInfoButton(
      [] {
        engine::Director::getInstance()->pushScene(
            SettingSceneAbout::createScene("", "pose-backdrop", false));
      },
      30);
  engine::Layer* content = box->contentLayer;
  const engine::Size contentSize = content->getContentSize();
  // The lowest 80 points of the dialog stay free for the OK button, which is placed at y 40.
  PEScrollingLayer* rows = PEScrollingLayer::create(0, contentSize.width, contentSize.height - 80);
  rows->setPosition(engine::Vec2(0, 80));
  content->addChild(rows);

  auto addRow = [&](const std::string& title, float y, float width, int fontSize, const std::string& text) {
    engine::Label* label = PELabel::create(title, 20);
    label->setColor(kDark);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(engine::Vec2(80, y));
    rows->innerNode->addChild(label);
    PEInputBox* input =
        PEInputBox::create(rootLayer, contentLayer, engine::Size(width, 50), fontSize, text, nullptr);
    input->setAnchorPoint(engine::Vec2(1, 0.5f));
    input->setPosition(engine::Vec2(480, y));
    input->setTextMargins(10, 10);
    rows->innerNode->addChild(input);
    return input;
  };
  qualityBox = addRow(tr("Quality"), -30, 180, 20, PEPoseEditorParts::qualityText(quality));
  qualityBox->keyboardKind = 7;
  qualityBox->maxLength = 4;
  qualityBox->setPlaceholder("1");
  qualityBox->setEnabled(!pose->isProtected, 255);
  // A value out of range is put right while typing; a value in range is only
  // tidied when the keyboard closes, so that "1." can still become "1.5".
  qualityBox->onTextChanged = [](PEInputBox* input) {
    const std::string text = input->getText();
    const double value = std::strtod(text.c_str(), nullptr);
    // An emptied box is left alone so that a new number can be typed; closing the keyboard then
    // fills in a valid value.
    if (!text.empty() && PEPoseEditorParts::clampedQuality(text) != value) input->setText(PEPoseEditorParts::qualityText(PEPoseEditorParts::clampedQuality(text)));
  };
  qualityBox->onKeyboardDismissed = [this] {
    if (qualityBox != nullptr) qualityBox->setText(PEPoseEditorParts::qualityText(PEPoseEditorParts::clampedQuality(qualityBox->getText())));
  };
  const bool developer = PEPoseEditorParts::currentRole() == kDeveloperRole;
  // Stays null for every other role, which is how the OK handler knows that there is no resource
  // to compare.
  if (developer) resourceBox = addRow(tr("Resource"), -90, 280, 15, pose->getResource());

  const float contentHeight = developer ? 150.0f : 90.0f;
  rows->setScrollRect(engine::Rect(0, 0, 0, contentHeight));
  rows->verticalScrollEnabled = contentHeight > rows->getContentSize().height;
  // Puts the origin of the rows at the top edge of the view, which is why they have negative
  // heights: -30 for the first and -90 for the second, within a content height of 90 or 150.
  rows->innerNode->setPosition(engine::Vec2(0, rows->getContentSize().height));

  settingsOkButton = PEButton::createWithText(engine::Size(260, 60), "welcome_text_ok.png", 20, tr("OK"),
                                              kGreen, engine::Color3B::WHITE);
  settingsOkButton->setPosition(engine::Vec2(contentSize.width / 2, 40));
  settingsOkButton->onTap = [this, box](PEButton*) {
    const double q = PEPoseEditorParts::clampedQuality(qualityBox->getText());
    const bool qualityChanged = q != quality;
    // Set before the resource is handled, so that a picture loaded there already uses the new
    // quality. A change of quality alone does not read the current picture again.
    if (qualityChanged) quality = static_cast<float>(q);
    if (resourceBox != nullptr && resourceBox->getText() != pose->getResource()) {
      const std::string resource = resourceBox->getText();
      if (resource.empty()) {
        // The name is recorded in the pose even when its metadata file could not be written. The
        // flag carries that failure to the next save, which passes it to writeMetadataAtSave.
        if (!pose->setResource("")) resourceUnsaved = true;
        setEdited(true);
      } else if (isAcceptedPoseResource(resource)) {
        // The name is checked before the pose's files go, so that a refused
        // name cannot cost the pose its image.
        pose->deleteFiles();
        if (!pose->installResource(resource, false)) resourceUnsaved = true;
        loadCanvasImage(pose->getResourcePath(), false, false);
        setEdited(true);
      }
    } else if (qualityChanged) {
      setEdited(true);
    }
    box->dismiss(0);
  };
  content->addChild(settingsOkButton);
}

// ---- Saving ---------------------------------------------------------------------------------

bool PEStageEditor::saveAsync() {
  // True only when a save was started. A second tap during a save and a tap without edits both end
  // here.
  if (pendingWrites > 0 || !edited) return false;
  PELog("stage_edit_mode=SAVE");
  setEdited(false);
  beginLoadingDialog(tr("Saving"));
  // Holds a place while the delay runs, so that another tap is refused. finishCountUp_ sets it
  // back to 0 and counts the picture step instead.
  pendingWrites = 1;
  afterDelay([this] { finishCountUp_(); });
  return true;
}

void PEStageEditor::noteFailedWrite() {
  // Keeps the first failure, since later ones often only follow from it. A failure without a
  // reason becomes -1, because 0 stands for success.
  if (saveError == 0) saveError = errno != 0 ? errno : -1;
}

void PEStageEditor::finishCountUp_() {
  // Taken before any field of the pose is changed, as countDown_ restores exactly this state when
  // the save fails.
  poseBefore = pose->editedFields();
  saveError = 0;
  // Successful calls do not reset errno, so an old value could otherwise be reported as the reason
  // of this failure.
  errno = 0;
  if (!platform::createDirectories(pose->getDirectory())) noteFailedWrite();
  pendingWrites = 0;
  pose->evictTextures();

  engine::Node* inner = scrollingLayer->innerNode;
  const engine::Vec2 p = inner->getPosition();
  const double z = inner->getScale();
  const engine::Size view = scrollingLayer->getContentSize();
  const engine::Vec2 world =
      scrollingLayer->convertToWorldSpace(engine::Vec2(view.width / 2, view.height / 2));
  // The point of the picture that lies under the centre of the view, in the sprite's own
  // coordinates, so scrolling, zoom and rotation are already taken out.
  const engine::Vec2 c = canvasSprite->convertToNodeSpace(world);
  // The metadata file goes first: a save that cannot write it writes no
  // picture either (below).
  if (!PEPoseEditorParts::writeMetadataAtSave(pose, !capturedImagePath.empty(), resourceUnsaved)) noteFailedWrite();

  const engine::Size content = canvasSprite->getContentSize();
  // An empty sprite would divide by zero, so it keeps the old anchor. With a picture of 1000 × 600
  // and the view's centre over (250, 300), the anchor is (0.25, 0.5); it leaves the range 0 to 1
  // when the centre lies beside the picture.
  if (content.width > 0 && content.height > 0)
    pose->anchor = engine::Vec2(c.x / content.width, c.y / content.height);
  pose->scale = static_cast<float>(z / kCanvasScale);
  pose->scroll = p;
  pose->canFlipX = true;
  pose->brightness = brightness;
  // Every pose saved here becomes a backdrop, whatever it was before; a failed save puts the old
  // flag back.
  pose->setBackdrop(true);
  pose->rotation = canvasSprite->getRotation();
  pose->editorRotation = canvasSprite->getRotation();
  pose->isFlippedX = canvasSprite->isFlippedX();
  pose->isFlippedY = canvasSprite->isFlippedY();
  pose->quality = quality;
  // Counted before the paths divide: each of them reaches countDown_ exactly once.
  pendingWrites += 1;

  // A save whose metadata file could not be written writes no picture
  // either: the old one stays whole.
  if (saveError != 0 || (PEPoseEditorParts::currentRole() == kDeveloperRole && !pose->getResource().empty()) ||
      capturedImagePath.empty()) {
    // Also passed after a metadata failure; countDown_ then replaces this mark with what is really
    // on disk.
    pose->setImageExists(true);
    countDown_();
    return;
  }

  engine::AsyncTaskPool* pool = writeStartFails ? nullptr : engine::AsyncTaskPool::getInstance();
  if (pool == nullptr || image == nullptr) {
    PELog("stage_edit_save_failed=%s", "start");
    // No reason is known here, so the error 0 turns into -1 in noteFailedWrite and the save still
    // counts as failed.
    onWriteFinished(false, 0);
    return;
  }
  // The editor and the picture stay alive until the completion has run on
  // the main thread.
  retain();
  image->retain();
  // The task gets its own pointer, because loading another picture replaces and releases `image`.
  // The path is copied as well, so the worker does not read the pose.
  PEImage* picture = image;
  const std::string path = pose->getImagePathField();
  engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
  pool->enqueue(
      engine::AsyncTaskPool::TaskType::TASK_IO, [](void*) {}, nullptr,
      [this, picture, path, scheduler] {
        ImageWriter writer;
        {
          std::lock_guard<std::mutex> lock(writerMutex());
          // Copied under the lock and called outside it, so the mutex is not held during a slow
          // write.
          writer = imageWriter();
        }
        errno = 0;
        const bool written = writer ? writer(picture, path) : writeImageFile(picture, path);
        // errno belongs to the thread, so the reason is read here on the worker and handed to the
        // main thread as a plain value.
        const int error = written ? 0 : errno;
        scheduler->performFunctionInEngineThread([this, picture, written, error] {
          picture->release();
          // Comes before release, which may destroy the editor.
          onWriteFinished(written, error);
          release();
        });
        platform::onBackgroundThreadEnd();
      });
}

void PEStageEditor::onWriteFinished(bool written, int error) {
  if (written) {
    pose->setImageExists(true);
  } else {
    PELog("stage_edit_save_failed=%s", pose->getImagePathField().c_str());
    // Puts the worker's reason into this thread's errno, where noteFailedWrite looks for it.
    errno = error;
    noteFailedWrite();
  }
  countDown_();
}

void PEStageEditor::countDown_() {
  pendingWrites -= 1;
  PELog("stage_edit_countdown=%d", pendingWrites);
  if (pendingWrites != 0) return;
  lastSaveFailed = saveError != 0;
  if (saveError != 0) {
    // The picture is only in the editor now: it stays open with it, unsaved,
    // says why, and nothing goes on as if the pose had been saved. The
    // captured picture is kept so that the next OK writes it again.
    PELog("stage_edit_save_failed=%s (%d)", pose->getImagePathField().c_str(), saveError);
    pose->restoreEditedFields(poseBefore);
    // The previous file, if any, is still there.
    pose->refreshImageExists();
    pose->reloadTexture();
    endLoadingDialog();
    setEdited(true);
    // The value -1 only marks an unknown reason and is no error code, so the dialog gets 0 for it.
    beginSaveFailureDialog(saveError > 0 ? saveError : 0);
    // Taken out first: it may set the layer's callbacks anew.
    if (const std::function<void()> failed = std::exchange(onSaveFailed, nullptr)) failed();
    return;
  }
  // From here on, saving a change of the framing alone writes no picture again.
  capturedImagePath.clear();
  // Has to come before applyPose below, so that the instances take the new texture and not the old
  // one.
  pose->reloadTexture();
  // Backdrops showing this pose take its new framing and picture.
  for (PEInstance* instance : character->getInstances()) {
    if (instance->getPose() == pose) instance->applyPose();
  }
  if (PEProgramEditor* editor = PEProgramEditor::getInstance()) {
    editor->onCharacterUpdated(character, pose, imageUnchanged);
  }
  endLoadingDialog();
  // Runs last because the callback may leave the scene, as the one set for a character's only pose
  // does.
  if (onSaved) onSaved();
}
