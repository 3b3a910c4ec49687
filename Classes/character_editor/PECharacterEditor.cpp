#include "character_editor/PECharacterEditor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "character_editor/PEImage.h"
#include "character_editor/PEPoseEditorParts.h"
#include "character_editor/PEPoseWriter.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PESeekBar.h"
#include "utils/PELog.h"
#include "utils/PESpriteUtils.h"

namespace {

constexpr float kSaveDelay = 0.1f;
constexpr int kDeveloperRole = 2;

bool fileExists(const std::string& path) {
  return !path.empty() && engine::FileUtils::getInstance()->isFileExist(path);
}

// Turns (x, y) counter-clockwise by the angle about the centre.
engine::Vec2 turnedAbout(const engine::Vec2& point, const engine::Vec2& centre, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  const double dx = point.x - centre.x;
  const double dy = point.y - centre.y;
  return {static_cast<float>(centre.x + dx * std::cos(a) - dy * std::sin(a)),
          static_cast<float>(centre.y + dx * std::sin(a) + dy * std::cos(a))};
}

}  // namespace

PECharacterEditor::PECharacterEditor(PECharacter* character, PEPoseImage* pose)
    : character(character), pose(pose) {
  editorRotation = 0.0f;
  hitShape = pose->hitShape;
}

PECharacterEditor* PECharacterEditor::create(PECharacter* character, PEPoseImage* pose) {
  auto* editor = new PECharacterEditor(character, pose);
  if (!editor->engine::Layer::init()) {
    delete editor;
    return nullptr;
  }
  editor->autorelease();
  return editor;
}

PECharacterEditor::~PECharacterEditor() {
  endLoadingDialog();
  if (workingImage != nullptr) workingImage->release();
  if (referenceImage != nullptr) referenceImage->release();
  if (canvasSprite != nullptr) canvasSprite->removeFromParent();
}

// ---- Building the screen ------------------------------------------------------------

void PECharacterEditor::init(engine::Layer* root, engine::Layer* parent, const engine::Size& size) {
  rootLayer = root;
  parentLayer = parent;
  setContentSize(size);
  initCanvas();
  initMenuButtons();
  initToolPanel();
  applyProtection(pose->isProtected);
  setEdited(false);

  if (pose->getImageExists()) {
    quality = pose->quality;
    const std::string& original = pose->getOriginalPath();
    if (loadPicture(fileExists(original) ? original : pose->getImagePath())) {
      brightness = pose->brightness;
      brightnessBar->setValue(brightness);
      if (fileExists(pose->getEditedPath())) {
        editorRotation = pose->editorRotation;
        canvasSprite->setRotation(editorRotation);
        canvasScroller->innerNode->setPosition(pose->scroll);
        canvasScroller->innerNode->setScale(pose->scale);
        // The edits are read over the working picture; the reference stays
        // the picture as loaded.
        PEImage* edited = PEImage::readImageFromFile(pose->getEditedPath(), false, nullptr);
        if (edited != nullptr) {
          workingImage->release();
          workingImage = edited;
          width = edited->getWidth();
          height = edited->getHeight();
          stroke.setPictures(workingImage->getData(), width, height, referenceImage->getData(),
                             referenceImage->getWidth(), referenceImage->getHeight());
        }
        refreshTexture();
        redrawOutline();
      }
    }
  }
  resize(size);
  selectTool(MOVE_TAG);
}

void PECharacterEditor::initCanvas() {
  canvasNode = engine::Node::create();
  canvasNode->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  addChild(canvasNode);
  const PEPoseEditorParts::Canvas canvas = PEPoseEditorParts::buildCanvas(
      canvasNode, rootLayer, parentLayer, pose, engine::Size(kCanvasWidth, kCanvasHeight), this);
  nameBox = canvas.nameBox;
  canvasScroller = canvas.scroller;
  outline = engine::DrawNode::create();
  canvasScroller->innerNode->addChild(outline, 10);
}

void PECharacterEditor::initMenuButtons() {
  for (PEButton* button :
       {PEPoseEditorParts::makeOkButton(OK_TAG), PEPoseEditorParts::makeTrashButton(DELETE_TAG)}) {
    button->delegate = this;
    buttons[button->getTag()] = button;
    addChild(button, 2);
  }
}

void PECharacterEditor::initToolPanel() {
  toolPanel = PEPoseEditorParts::makePanel(engine::Size(180, 240), tr("Tools"), 15, 230);
  const struct {
    const char* image;
    int32_t tag;
    float x, y;
  } tools[] = {{"program_icon_move.png", MOVE_TAG, 30, 160},
               {"program_icon_flip.png", FLIP_TAG, 90, 160},
               {"program_icon_rotate.png", ROTATE_TAG, 150, 160},
               {"program_icon_eraser.png", ERASER_TAG, 30, 100},
               {"program_icon_magic_eraser.png", MAGIC_ERASER_TAG, 90, 100},
               {"program_icon_magic_pen.png", MAGIC_PEN_TAG, 150, 100}};
  for (const auto& tool : tools) {
    PEButton* button = PEPoseEditorParts::makeToolButton(tool.image, tool.tag, 56, this);
    buttons[tool.tag] = button;
    button->setPosition(engine::Vec2(tool.x, tool.y));
    toolPanel->addChild(button);
  }
  brightnessBar = PESeekBar::create(engine::Size(150, 24), "");
  brightnessBar->maxValue = 2.0f;
  brightnessBar->setValue(brightness);
  brightnessBar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  brightnessBar->setPosition(engine::Vec2(90, 50));
  brightnessBar->onValueChanged = [this](float value) { onBrightnessChanged(value); };
  toolPanel->addChild(brightnessBar);
  addChild(toolPanel);
}

void PECharacterEditor::applyProtection(bool isProtected) {
  for (int32_t tag : {FLIP_TAG, ERASER_TAG, MAGIC_ERASER_TAG, MAGIC_PEN_TAG}) {
    PEPoseEditorParts::setToolButtonEnabled(getButton(tag), !isProtected);
  }
  brightnessBar->setEnabled(!isProtected);
}

void PECharacterEditor::setEdited(bool flag) {
  edited = flag;
  if (PEButton* ok = getButton(OK_TAG)) ok->setEnabled(flag);
}

void PECharacterEditor::setOnDelete(const std::function<void()>& callback) {
  onDelete = callback;
  if (PEButton* remove = getButton(DELETE_TAG)) remove->setEnabled(static_cast<bool>(callback));
}

void PECharacterEditor::resize(const engine::Size& size) {
  setContentSize(size);
  if (canvasNode == nullptr) return;
  canvasNode->setPosition(engine::Vec2(size.width / 2, size.height / 2));
  const engine::Rect b = canvasNode->getBoundingBox();
  toolPanel->setPosition(engine::Vec2((b.getMaxX() + size.width) / 2, b.getMaxY() - 50));
  getButton(OK_TAG)->setPosition(engine::Vec2((b.getMaxX() + size.width) / 2, 45));
  const bool wide = size.width > 800;
  const engine::Vec2 remove = wide ? engine::Vec2(size.width - 60, size.height - 30)
                                   : engine::Vec2(size.width - 40, size.height - 40);
  getButton(DELETE_TAG)->setPosition(remove);
}

// ---- The picture ------------------------------------------------------------------------

bool PECharacterEditor::loadPicture(const std::string& path) {
  if (!fileExists(path)) {
    PELog("character_edit_load_failed=%s", path.c_str());
    return false;
  }
  // Everything is made in locals first: a failure leaves the picture shown.
  const float maxSize[2] = {kCanvasWidth * quality, kCanvasHeight * quality};
  PEImage* decoded = PEImage::readImageFromFile(path, false, maxSize);
  PEImage* reference = decoded != nullptr ? PEImage::create(*decoded) : nullptr;
  engine::Texture2D* texture = decoded != nullptr ? decoded->newTexture() : nullptr;
  engine::Sprite* sprite = texture != nullptr ? engine::Sprite::createWithTexture(texture) : nullptr;
  if (texture != nullptr) texture->release();
  if (sprite == nullptr || reference == nullptr) {
    PELog("character_edit_load_failed=%s", path.c_str());
    if (decoded != nullptr) decoded->release();
    if (reference != nullptr) reference->release();
    return false;
  }
  if (workingImage != nullptr) workingImage->release();
  if (referenceImage != nullptr) referenceImage->release();
  workingImage = decoded;
  referenceImage = reference;
  width = decoded->getWidth();
  height = decoded->getHeight();
  stroke.setPictures(workingImage->getData(), width, height, referenceImage->getData(), width, height);
  if (canvasSprite != nullptr) canvasSprite->removeFromParent();
  canvasSprite = sprite;
  canvasSprite->setPosition(engine::Vec2(static_cast<float>(width / 2), static_cast<float>(height / 2)));
  canvasSprite->setRotation(editorRotation);
  canvasScroller->innerNode->addChild(canvasSprite, 0);

  // Centred in the window at the scale that fits the pixel budget.
  const float scale = 1.0f / quality;
  canvasScroller->minScale = 0.1f;
  canvasScroller->maxScale = 4.0f;
  canvasScroller->innerNode->setScale(scale);
  canvasScroller->innerNode->setPosition(
      engine::Vec2((kCanvasWidth - width * scale) / 2, (kCanvasHeight - height * scale) / 2));
  redrawOutline();
  return true;
}

void PECharacterEditor::refreshTexture() {
  if (canvasSprite == nullptr || workingImage == nullptr) return;
  engine::Texture2D* texture = workingImage->newTexture();
  if (texture == nullptr) return;
  canvasSprite->setTexture(texture);
  canvasSprite->setTextureRect(engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
  texture->release();
}

void PECharacterEditor::redrawOutline() {
  box = PEPixelTools::boundingBox(workingImage != nullptr ? workingImage->getData() : nullptr, width, height);
  outline->clear();
  const float bw = static_cast<float>(box.right - box.left + 1);
  const float bh = static_cast<float>(box.bottom - box.top + 1);
  outline->setContentSize(engine::Size(bw, bh));
  const engine::Vec2 centre(static_cast<float>((box.left + box.right) / 2),
                            static_cast<float>((2 * height - box.bottom - box.top) / 2));
  outline->setPosition(
      turnedAbout(centre, engine::Vec2(static_cast<float>(width / 2), static_cast<float>(height / 2)),
                  360.0 - editorRotation));
  outline->setRotation(editorRotation);
  const engine::Color4F colour(0.12f, 0.16f, 0.13f, 0.8f);
  if (hitShape == 1) {
    outline->drawCircle(engine::Vec2::ZERO, std::min(bw, bh) / 2, 0, 60, false, bw / std::min(bw, bh),
                        bh / std::min(bw, bh), colour);
  } else {
    outline->drawRect(engine::Vec2(-bw / 2, -bh / 2), engine::Vec2(bw / 2, bh / 2), colour);
  }
}

void PECharacterEditor::apply(const PEPaintingStroke::Effect& effect) {
  if (effect.texture) refreshTexture();
  if (effect.outline) redrawOutline();
}

void PECharacterEditor::onBrightnessChanged(float value) {
  if (std::fabs(value - brightness) <= 0.01f || workingImage == nullptr) return;
  brightness = std::clamp(value, 0.1f, 2.0f);
  stroke.brightness = brightness;
  PEPixelTools::applyBrightness(stroke.getCanvas(), brightness);
  refreshTexture();
  setEdited(true);
}

// ---- Touches ----------------------------------------------------------------------------

PEPixelTools::Cell PECharacterEditor::cellOf(engine::Touch* touch) const {
  const engine::Vec2 p = canvasScroller->innerNode->convertToNodeSpace(touch->getLocation());
  return PEPixelTools::cellAt(p.x, p.y, editorRotation, width, height);
}

// Without a picture, and on a protected pose, the editor takes painting
// touches and does nothing; the move tool and a pinch leave them to the scroller.
bool PECharacterEditor::guardTouch(bool* owned) const {
  if (canvasSprite == nullptr) {
    *owned = true;
    return false;
  }
  if (stroke.tool == PEPaintingStroke::MOVE || canvasScroller->getState() == PEScrollingLayer::PINCHING) {
    *owned = false;
    return false;
  }
  *owned = true;
  return !pose->isProtected;
}

bool PECharacterEditor::onTouchBegan(PEScrollingLayer* /*layer*/, engine::Touch* touch) {
  bool owned = false;
  if (!guardTouch(&owned)) return owned;
  apply(stroke.began(cellOf(touch), canvasScroller->innerNode->getScale()));
  return true;
}

bool PECharacterEditor::onTouchMoved(PEScrollingLayer* /*layer*/, engine::Touch* touch) {
  bool owned = false;
  if (!guardTouch(&owned)) return owned;
  apply(stroke.moved(cellOf(touch), canvasScroller->innerNode->getScale()));
  return true;
}

bool PECharacterEditor::onSecondTouchBegan(PEScrollingLayer* /*layer*/, engine::Touch* touch) {
  bool owned = false;
  const PEPaintingStroke::Effect effect = stroke.secondTouch(&owned);
  if (!owned) return false;
  apply(effect);
  canvasScroller->beginPinch(touch);
  selectTool(MOVE_TAG);
  return true;
}

bool PECharacterEditor::onTouchEnded(PEScrollingLayer* /*layer*/, engine::Touch* /*touch*/) {
  const PEPaintingStroke::Effect effect = stroke.ended();
  const int32_t tags[] = {0, MOVE_TAG, ERASER_TAG, MAGIC_ERASER_TAG, MAGIC_PEN_TAG};
  if (effect.selectTool > 0 && effect.selectTool <= 4) selectTool(tags[effect.selectTool]);
  if (canvasSprite != nullptr) {
    setEdited(true);
    redrawOutline();
  }
  return true;
}

// ---- Buttons -----------------------------------------------------------------------------

void PECharacterEditor::selectTool(int32_t tag) {
  for (int32_t t : {MOVE_TAG, ERASER_TAG, MAGIC_ERASER_TAG, MAGIC_PEN_TAG})
    getButton(t)->setSelected(t == tag);
  const bool move = tag == MOVE_TAG;
  canvasScroller->horizontalScrollEnabled = move;
  canvasScroller->verticalScrollEnabled = move;
  if (move) canvasScroller->setTouchMode(1);
  stroke.tool = move                      ? PEPaintingStroke::MOVE
                : tag == ERASER_TAG       ? PEPaintingStroke::ERASER
                : tag == MAGIC_ERASER_TAG ? PEPaintingStroke::MAGIC_ERASER
                                          : PEPaintingStroke::MAGIC_PEN;
}

void PECharacterEditor::onButtonTapped(PEButton* button) {
  if (button == nullptr) return;
  switch (button->getTag()) {
    case MOVE_TAG:
    case ERASER_TAG:
    case MAGIC_ERASER_TAG:
    case MAGIC_PEN_TAG:
      selectTool(button->getTag());
      break;
    case FLIP_TAG:
      if (canvasSprite == nullptr) break;
      PEPixelTools::flipOnScreen(stroke.getCanvas(), editorRotation);
      refreshTexture();
      setEdited(true);
      redrawOutline();
      break;
    case ROTATE_TAG:
      if (canvasSprite == nullptr) break;
      editorRotation = PEPixelTools::nextRotation(editorRotation);
      canvasSprite->setRotation(editorRotation);
      setEdited(true);
      redrawOutline();
      break;
    case OK_TAG:
      setEdited(true);
      if (saveAsync() && character->getPoseImages().size() == 1) {
        setOnSaved([] { engine::Director::getInstance()->popScene(); });
      }
      break;
    case DELETE_TAG:
      PEPoseEditorParts::confirmDelete(rootLayer, this, [this] {
        if (onDelete) onDelete();
      });
      break;
    default:
      break;
  }
}

// ---- Saving ------------------------------------------------------------------------------

bool PECharacterEditor::saveAsync() {
  if (canvasSprite == nullptr || pendingWrites >= 1 || !edited) return false;
  setEdited(false);
  beginLoadingDialog(tr("Saving"));
  pendingWrites = 1;
  // The editor stays alive until the last write has reported back.
  retain();
  runAction(engine::Sequence::create(engine::DelayTime::create(kSaveDelay),
                                     engine::CallFunc::create([this] { finishCountUp_(); }), nullptr));
  return true;
}

void PECharacterEditor::cropToWindow() {
  const engine::Rect frame = canvasScroller->getBoundingBox();
  engine::Node* parent = canvasScroller->getParent();
  const engine::Vec2 corners[4] = {{frame.getMinX(), frame.getMaxY()},
                                   {frame.getMaxX(), frame.getMaxY()},
                                   {frame.getMinX(), frame.getMinY()},
                                   {frame.getMaxX(), frame.getMinY()}};
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  const engine::Vec2 centre(static_cast<float>(width / 2), static_cast<float>(height / 2));
  for (const engine::Vec2& corner : corners) {
    engine::Vec2 p = canvasScroller->innerNode->convertToNodeSpace(parent->convertToWorldSpace(corner));
    if (editorRotation != 0.0f) p = turnedAbout(p, centre, editorRotation + 360.0);
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  if (PEPixelTools::cropToWindow(workingImage->getData(), width, height, left, right, bottom, top)) {
    refreshTexture();
    redrawOutline();
  }
}

engine::Vec2 PECharacterEditor::anchorOfCrosshair() const {
  const engine::Size s = canvasScroller->getContentSize();
  const engine::Vec2 world = canvasScroller->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
  return PEPoseWriter::anchorFor(outline->convertToNodeSpace(world), outline->getContentSize(),
                                 editorRotation);
}

void PECharacterEditor::finishCountUp_() {
  cropToWindow();
  platform::createDirectories(pose->getDirectory());
  const PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  // A developer's pose that stands for a bundle picture keeps that picture,
  // unless a new one was captured: that one must be written.
  if (user != nullptr && user->getRole() == kDeveloperRole && !pose->getResource().empty() &&
      capturedPath.empty()) {
    pendingWrites = 1;
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([this] { finishStep_(); });
    pose->anchor = engine::Vec2(0.5f, 0.5f);
    pose->size = engine::Size(static_cast<float>(width), static_cast<float>(height));
  } else {
    pendingWrites = 0;
    PEPoseWriter::StagePicture stage;
    stage.texture = canvasSprite->getTexture();
    stage.width = width;
    stage.height = height;
    stage.box = box;
    stage.editorRotation = editorRotation;
    stage.pixelsPerPixel = static_cast<double>(canvasScroller->innerNode->getScale()) * quality;
    pendingWrites += 1;
    if (!PEPoseWriter::writeStagePicture(stage, pose->getImagePathField(), [this](bool) { finishStep_(); })) {
      PELog("character_edit_save_failed=%s", pose->getImagePathField().c_str());
      pendingWrites -= 1;
    }
    PEPoseWriter::writeImage(*workingImage, pose->getEditedPath());
    pendingWrites += 1;
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([this] {
      pose->reloadTexture();
      pose->size = engine::Size(static_cast<float>(width), static_cast<float>(height));
      finishStep_();
    });
    PEPoseWriter::writeImage(*referenceImage, pose->getOriginalPath());
    pendingWrites += 1;
    finishStep_();
    pose->anchor = anchorOfCrosshair();
  }
  if (!capturedPath.empty()) pose->setResource("");
  pose->scale = canvasScroller->innerNode->getScale();
  pose->scroll = canvasScroller->innerNode->getPosition();
  pose->brightness = brightness;
  pose->rotation = 0.0f;
  pose->editorRotation = editorRotation;
  if (hitShape >= 0 && hitShape <= 5) pose->hitShape = hitShape;
  pose->quality = quality;
  pose->size = engine::Size(static_cast<float>(width), static_cast<float>(height));
  pose->setBackdrop(false);
  pose->setImageExists(true);
}

void PECharacterEditor::finishStep_() {
  pendingWrites -= 1;
  if (pendingWrites != 0) return;
  pose->reloadTexture();
  for (PEInstance* instance : character->getInstances()) {
    if (instance->getPose() == pose) instance->applyPose();
  }
  if (PEProgramEditor* editor = PEProgramEditor::getInstance()) {
    editor->onCharacterUpdated(character, pose, pictureUnchanged);
  }
  endLoadingDialog();
  if (onSaved) onSaved();
  release();
}
