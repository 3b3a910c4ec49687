/*
 * Shows one pose of a character as a picture that can be painted, moved, flipped, rotated and
 * brightened, and writes it back to the pose's files. init() builds the canvas and buttons that
 * the picture, tool and save methods rely on, so it has to follow create(). Two copies of the
 * pixels are held: workingImage takes the edits and referenceImage stays as loaded, while the
 * stroke works on the raw data of both and reports what must be redrawn. Apart from the resource
 * name, changes stay in the editor's own fields until a save. saveAsync() starts the save,
 * finishCountUp_() writes the files, and finishStep_() counts the steps down and ends it in
 * success or failure.
 */
#include "character_editor/PECharacterEditor.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <numbers>
#include <utility>

#include "character_editor/PEImage.h"
#include "character_editor/PEPoseEditorParts.h"
#include "character_editor/PEPoseWriter.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/FadeOut.h"
#include "engine/2d/Label.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/RemoveSelf.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/ui/Scale9Sprite.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "script/PETimerManager.h"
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
#include "ui/PESettingsForm.h"
#include "utils/PEBalloon.h"
#include "utils/PEImageLevels.h"
#include "utils/PELog.h"
#include "utils/PESpriteUtils.h"

namespace {

// The save blocks the engine thread once it starts, so it waits this many seconds to let a frame
// show the "Saving" box first.
constexpr float kSaveDelay = 0.1f;
constexpr float kCaptureDelay = 0.1f;
constexpr float kHintDelay = 1.0f;
constexpr int kDeveloperRole = 2;
constexpr const char* kLoadTag = "onCameraImage_";

// The order carries meaning: entry 0 stands for canFlipX, entry 1 for autoRotate, entry 2 for
// neither. The texts are marked for translation here and go through tr() where they are used.
const char* const kRotationStyles[] = {N_("left-right"), N_("all around"), N_("don't rotate")};
// The index of an entry is the hitShape value stored in the pose, 0 to 5, so reordering the list
// would change the shape of saved poses.
const char* const kShapes[] = {N_("Rectangle"), N_("Circle"), N_("Triangle 1"), N_("Triangle 2"), N_("Triangle 3"), N_("Triangle 4")};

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

// The pose must not be null, as it is read at once. Its settings are copied so that the dialog can
// change them without touching the pose before a save; picture, brightness and quality follow in
// init().
PECharacterEditor::PECharacterEditor(PECharacter* character, PEPoseImage* pose)
    : character(character), pose(pose) {
  editorRotation = 0.0f;
  canFlipX = pose->canFlipX;
  autoRotate = pose->autoRotate;
  hitShape = pose->hitShape;
  // The settings dialog may go with its layer undismissed; its boxes go with it.
  PEDialogBox::watchPointer(&settingsDialog.box, [this] { settingsDialog = SettingsDialog{}; });
}

// Runs the plain layer's init alone, so the editor returned has no canvas, buttons or picture
// until the three-argument init() is called. It is autoreleased: the caller has to add it to a
// parent or retain it.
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
  // A settings dialog still open leads nowhere once the editor has gone.
  if (settingsDialog.box != nullptr) settingsDialog.box->onDismiss = nullptr;
  // The watch holds the address of a member of this editor, so it has to be taken back before that
  // member goes.
  PEDialogBox::unwatchPointer(&settingsDialog.box);
  if (workingImage != nullptr) workingImage->release();
  if (referenceImage != nullptr) referenceImage->release();
  if (canvasSprite != nullptr) canvasSprite->removeFromParent();
}

// ---- Building the screen ------------------------------------------------------------

void PECharacterEditor::init(engine::Layer* root, engine::Layer* parent, const engine::Size& size) {
  // The order matters: applyProtection() needs the buttons of both panels and the brightness bar,
  // and loadPicture() needs the scroller and the outline made by initCanvas(). The stored picture
  // comes after them, and resize() and selectTool() close the set-up once everything they place or
  // switch exists.
  rootLayer = root;
  parentLayer = parent;
  setContentSize(size);
  initCanvas();
  initMenuButtons();
  capturePanel = PEPoseEditorParts::makeCapturePanel(15, CAMERA_TAG, PICTURE_TAG, this, buttons);
  addChild(capturePanel);
  initToolPanel();
  flipHighlight = createScale9Sprite("frame_thin.png");
  if (flipHighlight != nullptr) {
    flipHighlight->setVisible(false);
    addChild(flipHighlight, 5);
  }
  applyProtection(pose->isProtected);
  setEdited(false);

  if (pose->getImageExists()) {
    // Set before loadPicture(), which derives the largest picture size and the scale limits from
    // it.
    quality = pose->quality;
    const std::string& original = pose->getOriginalPath();
    // The original is preferred because the edits are kept in a file of their own. Without an
    // original on disk the pose's stage picture takes its place.
    if (loadPicture(fileExists(original) ? original : pose->getImagePath())) {
      brightness = pose->brightness;
      brightnessBar->setValue(brightness);
      // loadPicture() has just centred the picture at the default scale, so the stored rotation,
      // scroll and scale can only be put back after it.
      if (fileExists(pose->getEditedPath())) {
        editorRotation = pose->editorRotation;
        canvasSprite->setRotation(editorRotation);
        canvasScroller->innerNode->setPosition(pose->scroll);
        canvasScroller->innerNode->setScale(pose->scale);
        // The edits are read over the working picture; the reference stays
        // the picture as loaded.
        PEImage* edited = PEImage::readImageFromFile(pose->getEditedPath(), false, nullptr);
        if (edited != nullptr) {
          // The edited picture replaces the working copy and may differ in size from the
          // reference. The stroke holds pointers into the pixel data, so it must be given the new
          // ones once the old image is released.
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
      canvasNode, rootLayer, parentLayer, pose, engine::Size(kCanvasWidth, kCanvasHeight), this,
      character);
  nameBox = canvas.nameBox;
  canvasScroller = canvas.scroller;
  // The outline shares the picture's parent, so it scrolls and scales with it and can be placed in
  // picture pixels. Order 10 puts it above the sprite, which is added at 0.
  outline = engine::DrawNode::create();
  canvasScroller->innerNode->addChild(outline, 10);
}

void PECharacterEditor::initMenuButtons() {
  for (PEButton* button :
       {PEPoseEditorParts::makeOkButton(OK_TAG), PEPoseEditorParts::makeTrashButton(DELETE_TAG),
        PEPoseEditorParts::makeSettingsButton(SETTINGS_TAG)}) {
    // Each button is filed under its tag as well as added to the layer, because resize() and the
    // tool switching find buttons by tag through getButton().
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
  // Connected after the starting value is set, so that building the bar cannot count as an edit.
  brightnessBar->onValueChanged = [this](float value) { onBrightnessChanged(value); };
  toolPanel->addChild(brightnessBar);
  addChild(toolPanel);
}

// Moving and rotating stay available on a protected pose, since neither changes its pixels. Camera
// and album need the device's support as well as an unprotected pose, so lifting the protection
// does not by itself enable them.
void PECharacterEditor::applyProtection(bool isProtected) {
  for (int32_t tag : {FLIP_TAG, ERASER_TAG, MAGIC_ERASER_TAG, MAGIC_PEN_TAG}) {
    PEPoseEditorParts::setToolButtonEnabled(getButton(tag), !isProtected);
  }
  PEPoseEditorParts::setToolButtonEnabled(getButton(CAMERA_TAG),
                                          !isProtected && PEPoseEditorParts::canUseCamera());
  PEPoseEditorParts::setToolButtonEnabled(getButton(PICTURE_TAG),
                                          !isProtected && platform::canCapture(PECaptureTypeImageFile));
  brightnessBar->setEnabled(!isProtected);
}

void PECharacterEditor::resize(const engine::Size& size) {
  setContentSize(size);
  // A size that arrives before init() is just stored; init() calls this again when the canvas
  // exists.
  if (canvasNode == nullptr) return;
  canvasNode->setPosition(engine::Vec2(size.width / 2, size.height / 2));
  const engine::Rect b = canvasNode->getBoundingBox();
  // Each panel is centred in the margin beside the canvas. With a canvas from x = 260 to 740 in an
  // editor 1000 wide, the tools stand at (740 + 1000) / 2 = 870 and the capture panel at 260 / 2 =
  // 130.
  toolPanel->setPosition(engine::Vec2((b.getMaxX() + size.width) / 2, b.getMaxY() - 50));
  capturePanel->setPosition(engine::Vec2(b.getMinX() / 2, b.getMaxY() - 50));
  getButton(OK_TAG)->setPosition(engine::Vec2((b.getMaxX() + size.width) / 2, 45));
  const bool wide = size.width > 800;
  const engine::Vec2 remove = wide ? engine::Vec2(size.width - 60, size.height - 30)
                                   : engine::Vec2(size.width - 40, size.height - 40);
  getButton(DELETE_TAG)->setPosition(remove);
  getButton(SETTINGS_TAG)->setPosition(remove - engine::Vec2(60, 0));
}

// ---- The picture ------------------------------------------------------------------------

bool PECharacterEditor::loadPicture(const std::string& path, bool adjust, bool evict) {
  // Returns false, with the reason logged, when the file is missing, cannot be decoded or cannot
  // be made into a copy and a sprite. On success both pictures, the sprite, the stroke's pointers
  // and the outline change together, and scroll and scale start afresh.
  if (!fileExists(path)) {
    PELog("%s: cannot find %s", kLoadTag, path.c_str());
    return false;
  }
  // Everything is made in locals first: a failure leaves the picture shown.
  const float maxSize[2] = {kCanvasWidth * quality, kCanvasHeight * quality};
  PEImage* decoded = PEImage::readImageFromFile(path, evict, maxSize);
  if (decoded == nullptr) {
    PELog("cannot read pixels from %s", path.c_str());
    PELog("%s: readPixelsFromFile failed ", kLoadTag);
    return false;
  }
  // The levels are adjusted before the copy is taken, so the reference, which a save writes out as
  // the original, has them too.
  if (adjust) autoLevelImage(decoded->getData(), decoded->getWidth(), decoded->getHeight());
  PEImage* reference = PEImage::create(*decoded);
  if (reference == nullptr) {
    PELog("%s: malloc(%d) failed ", kLoadTag, static_cast<int>(decoded->getDataLen()));
    decoded->release();
    return false;
  }
  engine::Texture2D* texture = decoded->newTexture();
  engine::Sprite* sprite = texture != nullptr ? engine::Sprite::createWithTexture(texture) : nullptr;
  // The sprite holds the texture itself by now, so the reference from newTexture() is given up
  // here, whether or not a sprite was made.
  if (texture != nullptr) texture->release();
  if (sprite == nullptr) {
    PELog("%s: initWithData failed", kLoadTag);
    decoded->release();
    reference->release();
    return false;
  }
  // Nothing below returns early, so the old pictures can go. The editor takes over the references
  // of decoded and reference and releases them at the next load or in the destructor.
  if (workingImage != nullptr) workingImage->release();
  if (referenceImage != nullptr) referenceImage->release();
  workingImage = decoded;
  referenceImage = reference;
  width = decoded->getWidth();
  height = decoded->getHeight();
  stroke.setPictures(workingImage->getData(), width, height, referenceImage->getData(), width, height);
  if (canvasSprite != nullptr) canvasSprite->removeFromParent();
  canvasSprite = sprite;
  // With its centre at half its size, the picture's lower left corner lies at the inner node's
  // origin, so one unit of that node is one pixel. Halves are whole numbers: a width of 101 gives
  // 50. cropToWindow() and redrawOutline() use the same rounded centre.
  canvasSprite->setPosition(engine::Vec2(static_cast<float>(width / 2), static_cast<float>(height / 2)));
  canvasSprite->setRotation(editorRotation);
  canvasScroller->innerNode->addChild(canvasSprite, 0);

  // Centred in the window at one pixel per 1 / quality points.
  const float scale = 1.0f / quality;
  // Dividing by the quality keeps the zoom range the same on screen whatever the resolution. At
  // quality 2 the picture starts at scale 0.5 and can go from 0.15 to 2, which is again 0.3 to 4
  // times its starting size.
  canvasScroller->minScale = 0.3f / quality;
  canvasScroller->maxScale = 4.0f / quality;
  canvasScroller->setScrollRect(
      engine::Rect(0, kCanvasHeight * quality, kCanvasWidth * quality, kCanvasHeight * quality));
  canvasScroller->innerNode->setScale(scale);
  // Half of the space left over, in points. A picture of the full kCanvasWidth * quality pixels
  // starts at 0; one half as wide starts at a quarter of kCanvasWidth.
  canvasScroller->innerNode->setPosition(
      engine::Vec2((kCanvasWidth * quality - static_cast<float>(width)) / (2 * quality),
                   (kCanvasHeight * quality - static_cast<float>(height)) / (2 * quality)));
  redrawOutline();
  return true;
}

// Has to follow a change to the working pixels, as the sprite shows a texture made from them
// earlier. If no new texture can be made, the old one stays on screen.
void PECharacterEditor::refreshTexture() {
  if (canvasSprite == nullptr || workingImage == nullptr) return;
  engine::Texture2D* texture = workingImage->newTexture();
  if (texture == nullptr) return;
  canvasSprite->setTexture(texture);
  // The new pixels may have another size than the texture before, as with the saved edits read in
  // init(), so the shown area is set again.
  canvasSprite->setTextureRect(engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
  texture->release();
}

// Measures the drawn part of the working picture and lays the collision shape over it. The box is
// kept as well: a save passes it on with the stage picture, so it must be up to date by then.
void PECharacterEditor::redrawOutline() {
  box = PEPixelTools::boundingBox(workingImage != nullptr ? workingImage->getData() : nullptr, width, height);
  // Both edges belong to the box, hence the + 1: columns 10 to 29 are 20 pixels wide.
  const float bw = static_cast<float>(box.right - box.left + 1);
  const float bh = static_cast<float>(box.bottom - box.top + 1);
  outline->setContentSize(engine::Size(bw, bh));
  // Picture rows count from the top and node coordinates from the bottom, so y is mirrored. In a
  // picture 100 high, rows 10 to 29 give (200 - 29 - 10) / 2 = 80.
  const engine::Vec2 centre(static_cast<float>((box.left + box.right) / 2),
                            static_cast<float>((2 * height - box.bottom - box.top) / 2));
  // The sprite turns about its own centre, but the outline is its sibling and has to be moved
  // round that centre by hand. Node rotation is clockwise and turnedAbout() goes the other way, so
  // 360 minus the angle gives the same turn.
  outline->setPosition(
      turnedAbout(centre, engine::Vec2(static_cast<float>(width / 2), static_cast<float>(height / 2)),
                  360.0 - editorRotation));
  outline->setRotation(editorRotation);
  drawShape(outline, outlineShapeFor(hitShape, editorRotation), bw, bh);
}

// Picks the triangle to draw in the outline node, which is itself turned. Shapes outside 2 to 5
// are returned as they are. At rotation 0 each triangle gives itself, and each quarter turn goes
// one step along 2, 5, 3, 4 and back to 2: shape 4 at 90 degrees gives 270 + 90 = 360, so 0, which
// is shape 2.
int PECharacterEditor::outlineShapeFor(int shape, float rotation) {
  if (shape < 2 || shape > 5) return shape;
  static constexpr int kTurn[] = {0, 180, 270, 90};
  int g = (static_cast<int>(rotation) + kTurn[shape - 2]) % 360;
  // The remainder of a negative angle is negative in C++: shape 2 at -90 becomes 270 and so shape
  // 4.
  if (g < 0) g += 360;
  if (g < 90) return 2;
  if (g < 180) return 5;
  if (g < 270) return 3;
  return 4;
}

void PECharacterEditor::apply(const PEPaintingStroke::Effect& effect) {
  if (effect.texture) refreshTexture();
  if (effect.outline) redrawOutline();
}

void PECharacterEditor::onBrightnessChanged(float value) {
  // Steps of up to 0.01 are dropped. This also covers a value set from code, where brightness is
  // assigned before the bar and the difference is therefore 0.
  if (std::fabs(value - brightness) <= 0.01f || workingImage == nullptr) return;
  // The bar can be dragged down to 0, but the brightness stops at 0.1.
  brightness = std::clamp(value, 0.1f, 2.0f);
  stroke.brightness = brightness;
  PEPixelTools::applyBrightness(stroke.getCanvas(), brightness);
  refreshTexture();
  setEdited(true);
}

// ---- Touches ----------------------------------------------------------------------------

PEPixelTools::Cell PECharacterEditor::cellOf(engine::Touch* touch) const {
  // The node conversion takes out scroll and scale but not the rotation, which belongs to the
  // sprite alone. cellAt() is therefore given the angle too.
  const engine::Vec2 p = canvasScroller->innerNode->convertToNodeSpace(touch->getLocation());
  return PEPixelTools::cellAt(p.x, p.y, editorRotation, width, height);
}

// Without a picture, and on a protected pose, the editor takes painting
// touches and does nothing; the move tool and a pinch leave them to the scroller.
bool PECharacterEditor::guardTouch(bool* owned) const {
  // The return value says whether to paint. When it is false, the touch handlers answer with owned
  // instead: true keeps the touch from the scroller, false hands it over.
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
  // Twice a second at the programs' frame rate, so long strokes show their outline.
  stroke.outlineEvery = static_cast<int>(PETimerManager::getInstance()->getFps()) / 2;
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
  // The stroke decides here, not guardTouch(), because it knows whether a painting stroke is under
  // way. If it is not, the scroller gets the second finger as usual.
  const PEPaintingStroke::Effect effect = stroke.secondTouch(&owned);
  if (!owned) return false;
  apply(effect);
  // The first finger was claimed for painting, so the scroller has to be told to begin the pinch.
  // The move tool then makes guardTouch() leave the following movements to it.
  canvasScroller->beginPinch(touch);
  selectTool(MOVE_TAG);
  return true;
}

bool PECharacterEditor::onTouchEnded(PEScrollingLayer* /*layer*/, engine::Touch* /*touch*/) {
  const PEPaintingStroke::Effect effect = stroke.ended();
  // The stroke may name a tool to select when the touch ends. Its numbers 1 to 4 index this table;
  // 0 means that the tool stays.
  const int32_t tags[] = {0, MOVE_TAG, ERASER_TAG, MAGIC_ERASER_TAG, MAGIC_PEN_TAG};
  if (effect.selectTool > 0 && effect.selectTool <= 4) selectTool(tags[effect.selectTool]);
  if (canvasSprite != nullptr) {
    // With a picture present the pose counts as edited whatever the tool, since scroll and scale
    // are saved along with the pixels.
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
      // A flip rewrites the working pixels, so the texture must be made anew. The angle is passed
      // because the pixels are stored unrotated while the flip is meant as seen on screen.
      PEPixelTools::flipOnScreen(stroke.getCanvas(), editorRotation);
      refreshTexture();
      setEdited(true);
      redrawOutline();
      break;
    case ROTATE_TAG:
      if (canvasSprite == nullptr) break;
      // Rotation leaves the pixels alone: the sprite turns, and painting, cropping and saving take
      // the angle into account.
      editorRotation = PEPixelTools::nextRotation(editorRotation);
      canvasSprite->setRotation(editorRotation);
      setEdited(true);
      redrawOutline();
      break;
    case CAMERA_TAG:
      startCapture(PECaptureTypePhoto);
      break;
    case PICTURE_TAG:
      startCapture(PECaptureTypeImageFile);
      break;
    case SETTINGS_TAG:
      beginSettingsDialog();
      break;
    case OK_TAG:
      // Marked as edited first, since saveAsync() refuses a pose without changes and OK is to save
      // in any case.
      setEdited(true);
      // With a single pose the scene is left once the save has succeeded. Setting the callback
      // after the start is in time, because the writing begins after kSaveDelay. With several
      // poses the editor stays open.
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
  // False means that nothing was started: no picture, a save already under way, or no changes.
  // True means started, not saved; the outcome comes through onSaved or onSaveFailed.
  if (canvasSprite == nullptr || pendingWrites >= 1 || !edited) return false;
  setEdited(false);
  beginLoadingDialog(tr("Saving"));
  // Held like the editor: a scene that goes during the save takes the box
  // off its root layer, and the end of the save still dismisses it.
  if (loadingDialogBox != nullptr) loadingDialogBox->retain();
  savingDialog = loadingDialogBox;
  // Set already for the delay, so a second call is refused before the first write has begun.
  // finishCountUp_() starts its own count.
  pendingWrites = 1;
  // The editor stays alive until the last write has reported back. The
  // delay runs on the scheduler under a key of the save, not as an action of
  // the editor, so a save also finishes when its scene goes meanwhile (an
  // action would be paused with the editor and the edits lost).
  retain();
  engine::Director::getInstance()->getScheduler()->schedule(
      [this](float) { finishCountUp_(); }, &pendingWrites, 0, 0, kSaveDelay, false, "save");
  return true;
}

// Cuts the working picture down to what the canvas window shows. The window's corners are carried
// into picture coordinates and turned back by the editor's rotation, and the range they span is
// kept.
void PECharacterEditor::cropToWindow() {
  const engine::Rect frame = canvasScroller->getBoundingBox();
  engine::Node* parent = canvasScroller->getParent();
  const engine::Vec2 corners[4] = {{frame.getMinX(), frame.getMaxY()},
                                   {frame.getMaxX(), frame.getMaxY()},
                                   {frame.getMinX(), frame.getMinY()},
                                   {frame.getMaxX(), frame.getMinY()}};
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  const engine::Vec2 centre(static_cast<float>(width / 2), static_cast<float>(height / 2));
  // All four corners are needed because a quarter turn swaps the axes. At 90 degrees, a window
  // from (0, 0) to (400, 300) over a 400 by 300 picture with its centre at (200, 150) spans x 50
  // to 350 and y -50 to 350.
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

// The point of the drawing that lies at the middle of the window becomes the pose's anchor. It is
// measured within the outline, so the outline must match the current pixels.
engine::Vec2 PECharacterEditor::anchorOfCrosshair() const {
  const engine::Size s = canvasScroller->getContentSize();
  const engine::Vec2 world = canvasScroller->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
  return PEPoseWriter::anchorFor(outline->convertToNodeSpace(world), outline->getContentSize(),
                                 editorRotation);
}

void PECharacterEditor::noteFailedWrite() {
  // Keeps the first error, and turns an unset errno into -1 because 0 stands for success. errno is
  // cleared before the writes so that an older error is not reported in their place.
  if (saveError == 0) saveError = errno != 0 ? errno : -1;
}

void PECharacterEditor::finishCountUp_() {
  // Cropping comes first because it can change the pixels and the box that are written below.
  cropToWindow();
  // Taken before a field of the pose changes; finishStep_() puts it back if a write fails.
  poseBefore = pose->editedFields();
  saveError = 0;
  errno = 0;
  if (!platform::createDirectories(pose->getDirectory())) noteFailedWrite();
  // The metadata file goes first: a save that cannot write it writes no
  // picture either, so the old pose stays whole.
  if (!PEPoseEditorParts::writeMetadataAtSave(pose, !capturedPath.empty(), resourceUnsaved)) noteFailedWrite();
  const PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  // No picture is written after a failure above, so the old ones stay whole;
  // a developer's pose that stands for a bundle picture keeps that picture,
  // unless a new one was captured: that one must be written.
  if (saveError != 0 || (user != nullptr && user->getRole() == kDeveloperRole &&
                         !pose->getResource().empty() && capturedPath.empty())) {
    pendingWrites = 1;
    // Posted, not called, so that the pose's fields below are set before the save is completed.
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
    // The size on screen relative to the picture at its starting scale: quality 2 at scale 0.5
    // gives 1, and zoomed in to 2 it gives 4.
    stage.pixelsPerPixel = static_cast<double>(canvasScroller->innerNode->getScale()) * quality;
    pendingWrites += 1;
    if (!PEPoseWriter::writeStagePicture(stage, pose->getImagePathField(), [this](bool written) {
          if (!written) noteFailedWrite();
          finishStep_();
        })) {
      PELog("character_edit_save_failed=%s", pose->getImagePathField().c_str());
      noteFailedWrite();
      // A writer that refuses to start is not waited for, so its step is taken off the count
      // again.
      pendingWrites -= 1;
    }
    errno = 0;
    if (!PEPoseWriter::writeImage(*workingImage, pose->getEditedPath())) noteFailedWrite();
    pendingWrites += 1;
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([this] {
      pose->reloadTexture();
      pose->size = engine::Size(static_cast<float>(width), static_cast<float>(height));
      finishStep_();
    });
    errno = 0;
    if (!PEPoseWriter::writeImage(*referenceImage, pose->getOriginalPath())) noteFailedWrite();
    pendingWrites += 1;
    // Ends the step just added for the original. If the stage picture has not reported yet, the
    // count goes from 3 to 2, or from 2 to 1 when that picture was refused. The posted reload
    // still holds one step, so the save does not end before the fields below are set.
    finishStep_();
    pose->anchor = anchorOfCrosshair();
  }
  // These are set even if a write has already failed; finishStep_() then restores the earlier
  // values.
  pose->scale = canvasScroller->innerNode->getScale();
  pose->scroll = canvasScroller->innerNode->getPosition();
  pose->brightness = brightness;
  // The stage picture gets the turn through stage.editorRotation, so the pose itself is not
  // rotated again. The angle is kept in editorRotation for the next time the pose is opened.
  pose->rotation = 0.0f;
  pose->editorRotation = editorRotation;
  pose->canFlipX = canFlipX;
  pose->autoRotate = autoRotate;
  // A shape outside the known range is not written, so the pose keeps the one it has.
  if (hitShape >= 0 && hitShape <= 5) pose->hitShape = hitShape;
  pose->quality = quality;
  pose->size = engine::Size(static_cast<float>(width), static_cast<float>(height));
  pose->setBackdrop(false);
  pose->setImageExists(true);
}

// Called once for each step of a save. The call that brings the count to 0 ends it and gives back
// the reference taken in saveAsync(), as the last act, since that may delete the editor.
void PECharacterEditor::finishStep_() {
  pendingWrites -= 1;
  if (pendingWrites != 0) return;
  if (saveError != 0) {
    // The drawing is only in the editor now: it stays open with it, unsaved,
    // says why, and nothing goes on as if the pose had been saved.
    PELog("character_edit_save_failed=%s (%d)", pose->getImagePathField().c_str(), saveError);
    endLoadingDialog();
    if (savingDialog != nullptr) savingDialog->release();
    savingDialog = nullptr;
    pose->restoreEditedFields(poseBefore);
    pose->reloadTexture();
    setEdited(true);
    // A -1 means a failure without a system error code, so the dialog gets 0.
    beginSaveFailureDialog(saveError > 0 ? saveError : 0);
    // Taken out first: it may set the layer's callbacks anew.
    if (const std::function<void()> failed = std::exchange(onSaveFailed, nullptr)) failed();
    release();
    return;
  }
  // The new picture is loaded before the character's instances in this pose apply it and before
  // the program editor is told, so both find the saved state.
  pose->reloadTexture();
  for (PEInstance* instance : character->getInstances()) {
    if (instance->getPose() == pose) instance->applyPose();
  }
  if (PEProgramEditor* editor = PEProgramEditor::getInstance()) {
    editor->onCharacterUpdated(character, pose, pictureUnchanged);
  }
  endLoadingDialog();
  if (savingDialog != nullptr) savingDialog->release();
  savingDialog = nullptr;
  if (onSaved) onSaved();
  release();
}

// ---- Capture -------------------------------------------------------------------------------

void PECharacterEditor::afterDelay(float seconds, const std::function<void()>& function) {
  runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(function),
                                     nullptr));
}

void PECharacterEditor::startCapture(int type) {
  captureType = type;
  // A size above 0 means that a picture has been loaded, so the user is asked before it is
  // replaced.
  if (width > 0 || height > 0) {
    PEPoseEditorParts::askYesNo(rootLayer, this, tr("Are you sure you want to overwrite this pose?"), 2,
                                [this] { launchCamera(); });
    return;
  }
  launchCamera();
}

void PECharacterEditor::launchCamera() {
  beginLoadingDialog(tr(captureType == PECaptureTypePhoto ? "Launching Camera" : "Launching Album"));
  afterDelay(kCaptureDelay, [this] {
    platform::startCapture(this, PEPoseEditorParts::captureKindFor(captureType),
                           static_cast<int>(kCanvasWidth * quality), static_cast<int>(kCanvasHeight * quality));
  });
}

void PECharacterEditor::onCameraImage(const std::string& path, bool adjust) {
  // Takes down the box put up by launchCamera(), also when the user came back without a picture.
  endLoadingDialog();
  PELog("@@@ %s(%s,%d)", "onCameraImage", path.c_str(), adjust ? 1 : 0);
  // Nothing captured: the picture, the edits and the rotation stay.
  if (path.empty() || !fileExists(path)) return;
  // A path here tells the next save that a new picture was captured, so the pictures are written
  // even for a developer's pose that stands for a bundle picture.
  capturedPath = path;
  brightness = 1.0f;
  stroke.brightness = brightness;
  brightnessBar->setValue(brightness);
  // Reset before the load, because loadPicture() gives the new sprite the current rotation.
  editorRotation = 0.0f;
  beginLoadingDialog(tr("Loading"));
  runAction(engine::Sequence::create(
      engine::DelayTime::create(kCaptureDelay), engine::CallFunc::create([this, adjust] {
        const bool ok = loadPicture(capturedPath, adjust, captureType == PECaptureTypePhoto);
        endLoadingDialog();
        setEdited(ok);
        pictureUnchanged = !ok;
        applyProtection(false);
      }),
      engine::DelayTime::create(kHintDelay), engine::CallFunc::create([this] {
        const PEUser* user = AppDelegate::getInstance()->getCurrentUser();
        // The hint is for users in their early lessons and comes kHintDelay after the load;
        // without a user there is none.
        if (user != nullptr && user->getLessonNo() < kFlipHintLessons) annotateFlipButton();
      }),
      nullptr));
}

void PECharacterEditor::annotateFlipButton() {
  PEButton* flip = getButton(FLIP_TAG);
  if (flipHighlight == nullptr || flip == nullptr || flip->getParent() == nullptr) return;
  flipHighlight->setContentSize(flip->getContentSize());
  // The button sits in the tool panel and the frame in the editor itself, so the position goes
  // through world coordinates.
  flipHighlight->setPosition(convertToNodeSpace(flip->getParent()->convertToWorldSpace(flip->getPosition())));
  flipHighlight->setVisible(true);
  engine::Node* balloon = showBalloon(flipHighlight, tr("Use this button \nto flip to the right"), 20, 1.0f);
  if (balloon == nullptr) return;
  balloon->setName(kSpeechName);
  flipHighlight->addChild(balloon);
  engine::ui::Scale9Sprite* highlight = flipHighlight;
  balloon->runAction(engine::Sequence::create(
      engine::DelayTime::create(5.0f), engine::CallFunc::create([highlight] {
        highlight->enumerateChildren("//.*", [](engine::Node* node) {
          node->runAction(engine::FadeOut::create(0.3f));
          return false;
        });
      }),
      engine::DelayTime::create(0.5f), engine::CallFunc::create([highlight] { highlight->setVisible(false); }),
      engine::RemoveSelf::create(true), nullptr));
}

// ---- Pose settings ---------------------------------------------------------------------------

void PECharacterEditor::beginSettingsDialog() {
  const bool developer = PEPoseEditorParts::currentRole() == kDeveloperRole;
  PESettingsForm form(this, "Pose Settings", 370, "pose");
  if (form.box == nullptr) return;
  // The labels are long ("Collision shape"): the rows use the box's width
  // with equal margins instead of the form's usual columns.
  auto row = [&form](int index, const std::string& label, const std::string& text) {
    form.addLabel(index, label, 40);
    PEInputBox* value = form.addValueBox(index, 280, text);
    value->setPositionX(560);
    return value;
  };
  std::vector<std::string> styles;
  for (const char* style : kRotationStyles) styles.push_back(tr(style));
  std::vector<std::string> shapes;
  for (const char* shape : kShapes) shapes.push_back(tr(shape));

  settingsDialog = SettingsDialog{};
  settingsDialog.box = form.box;
  // canFlipX wins if both flags are set.
  const std::string style = canFlipX ? styles[0] : autoRotate ? styles[1] : styles[2];
  settingsDialog.rotation = row(0, "Auto rotate", style);
  form.makeChoiceBox(settingsDialog.rotation, styles);
  // A stored shape outside the list shows an empty box and stays as it is.
  const std::string shape = hitShape >= 0 && hitShape <= 5 ? shapes[static_cast<size_t>(hitShape)] : "";
  settingsDialog.shape = row(1, "Collision shape", shape);
  form.makeChoiceBox(settingsDialog.shape, shapes);
  PEInputBox* qualityBox = row(2, "Quality", PEPoseEditorParts::qualityText(quality));
  qualityBox->keyboardKind = 7;
  qualityBox->maxLength = 4;
  qualityBox->setPlaceholder("1");
  qualityBox->setEnabled(!pose->isProtected, 255);
  // Shows the user the value that will be used once typing ends. applySettings() clamps again and
  // does not depend on this having run.
  qualityBox->onKeyboardDismissed = [qualityBox] {
    qualityBox->setText(PEPoseEditorParts::qualityText(PEPoseEditorParts::clampedQuality(qualityBox->getText())));
  };
  settingsDialog.quality = qualityBox;
  // For other roles this box stays unset, which applySettings() checks before it reads a resource.
  // The row count and the scroll height below follow the same choice.
  if (developer) settingsDialog.resource = row(3, "Resource", pose->getResource());
  settingsDialog.ok = form.finish(developer ? 4 : 3, [this](PEButton*) { applySettings(); });
  form.view->setScrollRect(engine::Rect(0, 0, 0, developer ? 270.0f : 210.0f));
  // Drops the pointers to the boxes when the dialog closes, so a later applySettings() finds no
  // box and returns.
  form.box->onDismiss = [this] { settingsDialog = SettingsDialog{}; };
}

void PECharacterEditor::applySettings() {
  // Works on a copy, because dismissing the box at the end clears settingsDialog through
  // onDismiss.
  const SettingsDialog dialog = settingsDialog;
  if (dialog.box == nullptr) return;
  bool changed = false;
  // Taken over first, so a resource loaded further down is already read at the new quality.
  const float q = static_cast<float>(PEPoseEditorParts::clampedQuality(dialog.quality->getText()));
  if (q != quality) {
    quality = q;
    changed = true;
  }
  const std::string style = dialog.rotation->getText();
  // The choice is compared as translated text. A text matching neither of the first two entries
  // sets both flags to false, which is "don't rotate".
  const bool flip = style == tr(kRotationStyles[0]);
  const bool rotate = style == tr(kRotationStyles[1]);
  if (flip != canFlipX || rotate != autoRotate) changed = true;
  canFlipX = flip;
  autoRotate = rotate;
  const std::string shape = dialog.shape->getText();
  // The first matching name wins, and a text that matches none leaves hitShape as it was.
  for (int32_t i = 0; i < 6; ++i) {
    if (shape != tr(kShapes[i])) continue;
    if (i != hitShape) {
      hitShape = i;
      changed = true;
    }
    break;
  }
  if (dialog.resource != nullptr && dialog.resource->getText() != pose->getResource()) {
    const std::string resource = dialog.resource->getText();
    // An emptied name detaches the pose from its resource and leaves the picture alone. If that
    // cannot be stored, resourceUnsaved passes it on to the metadata written at the next save.
    if (resource.empty()) {
      if (!pose->setResource("")) resourceUnsaved = true;
      changed = true;
    } else if (isAcceptedPoseResource(resource)) {
      // The name is checked before the pose's files go, so that a refused
      // name cannot cost the pose its picture.
      pose->deleteFiles();
      if (!pose->installResource(resource, false)) resourceUnsaved = true;
      // If the resource cannot be read, loadPicture() leaves the current picture on the canvas.
      loadPicture(pose->getResourcePath());
      changed = true;
    }
  }
  if (changed) {
    // The outline is redrawn because the shape may have changed; the flags, shape and quality
    // reach the pose at the next save.
    setEdited(true);
    redrawOutline();
  }
  dialog.box->dismiss(0);
}
