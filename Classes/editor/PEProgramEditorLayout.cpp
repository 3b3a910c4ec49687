// The program editor's construction on the scene and its layout: the stage,
// the character column, the project name tab, the editor panel with its button
// strip, palettes and scripts canvas, and the code view's two resting layouts.
#include <algorithm>

#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/FadeTo.h"
#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/RepeatForever.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Scale9Sprite.h"
#include "online/PEUser.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "stage/PEStage.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEClippingLayer.h"
#include "ui/PELabel.h"
#include "ui/PEMenu.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Color3B kGreen(2, 182, 135);
// Two groups of eleven lines, tagged 100 to 110 and 200 to 210.
constexpr int kLatticeFirstTags[] = {100, 200};
// In the order right, down, left, up. initProgramNavigator turns the arrows and
// drawProgramNavigator places them by this order, so the two must change together.
constexpr int kArrowTags[] = {1129, 1130, 1131, 1132};
// The captions under the undo and redo icons.
constexpr int kCanvasButtonCaptionSize = 9;

// A width or height of 0 means "follow the other side": a 72 by 48 image asked for at width 36 is
// scaled by 0.5 to 36 by 24. If both are given, the height decides, as the second setScale
// replaces the first. A missing image gives an empty node of the size asked for, so callers need
// no null check.
engine::Node* imageScaled(const std::string& name, float width, float height) {
  engine::Node* node = createSprite(name);
  if (node == nullptr) {
    node = engine::Node::create();
    node->setContentSize(engine::Size(width > 0 ? width : height, height > 0 ? height : width));
    return node;
  }
  const engine::Size size = node->getContentSize();
  if (width > 0 && size.width > 0) node->setScale(width / size.width);
  if (height > 0 && size.height > 0) node->setScale(height / size.height);
  return node;
}

// The sprite is sized in resource pixels and scaled back, so its fixed corners keep the image's
// resolution. With factor 2, a size of 100 by 40 becomes 200 by 80 at scale 0.5. Whoever resizes
// the node later must multiply by the factor too, as onResized does.
engine::Node* scale9(const std::string& name, const engine::Size& size) {
  const float factor = AppDelegate::getInstance()->getResourceScaleFactor();
  engine::ui::Scale9Sprite* sprite = createScale9Sprite(name);
  if (sprite == nullptr) {
    engine::Node* plain = engine::Node::create();
    plain->setContentSize(size);
    return plain;
  }
  sprite->setContentSize(engine::Size(size.width * factor, size.height * factor));
  sprite->setScale(1.0f / factor);
  return sprite;
}

}  // namespace

// The order of the steps matters. The project is loaded before the name tab, which reads its name,
// and the editor is built before the lattice and the arrows, which are added to its canvas.
// Returns false if the project cannot be loaded, after telling the scene to finish.
bool PEProgramEditor::init(ProgrammingScene* scene, engine::Layer* rootLayer, engine::Layer* contentLayer) {
  if (!Layer::init()) return false;
  _scene = scene;
  _rootLayer = rootLayer;
  _contentLayer = contentLayer;
  dialogHelper = this;
  const engine::Size size = contentLayer->getContentSize();
  setContentSize(size);
  setAnchorPoint(engine::Vec2(0, 0));
  setPosition(0, 0);
  contentLayer->addChild(this);

  const engine::Size design = Settings::getDesignSize();
  stage = PEStage::create(rootLayer, design);
  stage->setAnchorPoint(engine::Vec2(0, 0));
  stage->setContentSize(design);
  // Centres the stage vertically; with a layer taller than the design size, half of the surplus
  // lies below it.
  stage->setPosition(0, (size.height - design.height) * 0.5f);
  addChild(stage);

  initCharacterPicker();

  if (!loadProject(projectJsonPath)) {
    if (_scene) _scene->setWillFinish(false, true);
    return false;
  }
  // The text as opened: a save that would write the same text writes nothing.
  if (!lock) savedHash = openedHash = hashProjectText(serializeProject());
  for (PECharacter* character : _characters) _characterPicker->addCharacter(character, isHiddenInList(character));
  _characterPicker->loadBackupPrograms(AppDelegate::getInstance()->getProjectBackupJsonPath(projectFolder));
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  // Nobody logged in counts as a student.
  const bool student = user == nullptr || user->getRole() == 0;
  // A locked project never shows the button, and neither does cameraEnabled 2. With 0 only users
  // with a role get it; with 1 students do as well.
  _characterPicker->setAddButtonVisible(!lock && cameraEnabled != 2 && (!student || cameraEnabled > 0));
  _characterPicker->setEnabled(true);

  initProjectNameNode();
  initEditor();
  connectCharacterButtons();

  // Added after the stage and the editor panel at the same z order, so a dragged chain is drawn
  // over both. The character column, at z order 2, stays above it.
  _dragLayer = engine::Layer::create();
  _dragLayer->setAnchorPoint(engine::Vec2(0, 0));
  _dragLayer->setPosition(0, 0);
  _dragLayer->setContentSize(size);
  addChild(_dragLayer);

  initProgramLattice();
  initProgramNavigator();
  // Puts everything in the closed resting layout. The arrows drawn next are therefore all hidden,
  // as they show only in editing state 1.
  onEditorClosed_();
  drawProgramNavigator();

  // The open baseline: nothing has changed since opening.
  saveInstanceState();
  loadProjects();
  dispatchMessage("~onLoad");
  return true;
}

void PEProgramEditor::initCharacterPicker() {
  const float height = _contentLayer->getContentSize().height;
  _characterColumn = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), kColumnWidth, height);
  _characterColumn->setPosition(0, 0);
  const float factor = AppDelegate::getInstance()->getResourceScaleFactor();
  // Four points larger than the column and shifted by -2, so the frame's border falls just outside
  // it on all sides.
  engine::Node* frame = scale9("tolva_rect_navi.png", engine::Size(kColumnWidth + 4, height + 4));
  if (frame->getScale() == 1.0f && factor != 1.0f)
    frame->setContentSize(engine::Size(kColumnWidth + 4, height + 4));
  frame->setAnchorPoint(engine::Vec2(0, 0));
  frame->setPosition(-2, -2);
  // onResized finds the frame again by this tag.
  frame->setTag(kColumnFrameTag);
  _characterColumn->addChild(frame);
  addChild(_characterColumn, 2);

  // Leaves 55 points free below the list, unless the root layer is shifted right by more than
  // 27.5; then the list takes the full height. onResized reads the offset back from the picker's
  // position.
  const float pickerY = _rootLayer && _rootLayer->getPositionX() > 27.5f ? 0.0f : 55.0f;
  _characterPicker = PECharacterPickerLayer::create(_rootLayer, this, kColumnWidth, height - pickerY, 15);
  _characterPicker->setPosition(0, pickerY);
  _characterPicker->delegate = this;
  _characterColumn->addChild(_characterPicker);
}

// Needs _project, so it runs after loadProject. The tab is sized from the label, and without a
// label it keeps the bare 66 by 38.
void PEProgramEditor::initProjectNameNode() {
  // The widest the name may be before it is truncated: a layer 1024 wide leaves 796.
  const float widest = getContentSize().width - 200 - 28;
  const std::string& name = _project->getName("");
  engine::Label* label = PELabel::create(name, 14);
  if (label != nullptr && label->getContentSize().width > widest)
    label = PELabel::createTruncated(name, 14, widest);
  engine::Size panel(66, 38);
  if (label != nullptr) {
    label->setColor(kInk);
    label->setAnchorPoint(engine::Vec2(0, 1));
    panel = panel + label->getContentSize();
  }
  engine::Node* descriptionBox = createDescriptionBox(panel);
  _nameNode = engine::Node::create();
  _nameNode->setContentSize(panel);
  engine::Node* background = scale9("tolva_button_radius16.png", panel);
  background->setPosition(panel.width / 2, panel.height / 2);
  _nameNode->addChild(background);
  if (label != nullptr) {
    // The label hangs from its top left corner. A label of 100 by 17 makes a panel of 166 by 55,
    // with the text between heights 20 and 37.
    label->setPosition(15, panel.height - 15 - 3);
    _nameNode->addChild(label);
  }
  if (descriptionBox != nullptr) _nameNode->addChild(descriptionBox);
  _nameNode->setAnchorPoint(engine::Vec2(0, 0));
  // The lowest 13 points of the tab lie beyond the layer's bottom edge.
  _nameNode->setPosition(84, -13);
  // Without cascading, the opacity set next would not reach the background and the label, which
  // are children of this node.
  _nameNode->setCascadeOpacityEnabled(true);
  _nameNode->setOpacity(245);
  addChild(_nameNode);
  if (descriptionBox != nullptr) addDescriptionToggle(panel);
}

// The clip stays fixed to the right of the character column and the panel slides inside it. A
// panel moved off to the left is cut off at the clip's edge and is not drawn across the column.
void PEProgramEditor::initEditor() {
  const engine::Size size = _contentLayer->getContentSize();
  const float w = size.width;
  const float h = size.height;
  _panelClip = PEClippingLayer::create();
  _panelClip->setContentSize(engine::Size(w - kColumnWidth, h));
  _panelClip->setAnchorPoint(engine::Vec2(0, 0));
  _panelClip->setPosition(kColumnWidth, 0);
  addChild(_panelClip);
  _editorPanel = engine::Layer::create();
  _editorPanel->setContentSize(engine::Size(w - kColumnWidth, h));
  _panelClip->addChild(_editorPanel, 1);

  initEditorButtonLayer();
  initBlockPicker();
  // Blocks are taken out of the palette's list through the editor's touches.
  if (_blockPicker != nullptr) _blockPicker->blocksArea->delegate = this;

  _scriptsCanvas = PEScrollingLayer::create(0, w - kColumnWidth - kPaletteWidth, h);
  // Within the panel the button strip is at 99, the canvas at 100 and the palettes at 101, so a
  // palette covers the canvas where they overlap.
  _scriptsCanvas->setLocalZOrder(100);
  _scriptsCanvas->setAnchorPoint(engine::Vec2(0, 1));
  _scriptsCanvas->setPosition(kPaletteWidth, 0);
  _scriptsCanvas->delegate = this;
  _scriptsCanvas->horizontalScrollEnabled = true;
  _scriptsCanvas->verticalScrollEnabled = true;
  _scriptsCanvas->setTouchMode(1);
  _scriptsCanvas->setBackgroundColor(engine::Color4B(0, 0, 0, 128));
  _editorPanel->addChild(_scriptsCanvas);

  _closeButton = PEButton::create(imageScaled("program_button_close.png", 36, 0), engine::Vec2(0.5f, 0.5f));
  _closeButton->setLocalZOrder(100);
  _closeButton->setTag(kCloseButtonTag);
  _closeButton->consumesTouch = true;
  _closeButton->setEnabled(false);
  _closeButton->setPosition(14, h - 24);
  _closeButton->onTap = [this](PEButton*) { closeEditor(0.2f); };
  // Added to the canvas itself, not to its inner node, so it keeps its place while the blocks
  // scroll. The same goes for the pull tab and the undo and redo buttons.
  _scriptsCanvas->addChild(_closeButton);

  _pullTab = imageScaled("program_pull_tab.png", 20, 0);
  _pullTab->setLocalZOrder(100);
  _pullTab->setPosition(6, h / 2);
  _scriptsCanvas->addChild(_pullTab);

  _undoButton = createCanvasButton("program_button_undo.png", tr("Undo"));
  _redoButton = createCanvasButton("program_button_redo.png", tr("Redo"));
  for (PEButton* button : {_undoButton, _redoButton}) {
    button->setLocalZOrder(100);
    _scriptsCanvas->addChild(button);
  }
  // "tap_undo" and "tap_redo" would go to the crash reporter's log, which this
  // platform does not have.
  _undoButton->onTap = [this](PEButton*) { undoDraggedBlock(false); };
  _redoButton->onTap = [this](PEButton*) { undoDraggedBlock(true); };
}

void PEProgramEditor::initEditorButtonLayer() {
  const float panelHeight = _editorPanel->getContentSize().height;
  auto* strip = PEClippingLayer::create();
  strip->setContentSize(engine::Size(kPaletteWidth, kButtonStripHeight));
  strip->addChild(
      engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), kPaletteWidth, kButtonStripHeight));
  // Pinned to the top of the panel; onResized repeats this with the new height.
  strip->setPosition(0, panelHeight - kButtonStripHeight);
  _buttonLayer = strip;
  _editorPanel->addChild(strip, 99);

  _pictureButton =
      createIconButton(engine::Size(96, 44), kGreen, "program_icon_camera_small.png", tr("Picture"));
  // Positions are the buttons' centres. The two wide ones cover x 8 to 104 and 112 to 208 and the
  // settings button 216 to 260, which leaves gaps of 8.
  _pictureButton->setPosition(56, 32);
  _soundButton = createIconButton(engine::Size(96, 44), kGreen, "program_icon_voice.png", tr("Sound"));
  _soundButton->setPosition(160, 32);
  _settingsButton =
      createIconButton(engine::Size(44, 44), engine::Color3B::WHITE, "program_icon_settings.png", "");
  _settingsButton->setPosition(238, 32);
  for (PEButton* button : {_pictureButton, _soundButton, _settingsButton}) strip->addChild(button);
}

void PEProgramEditor::initBlockPicker() {
  const float paletteHeight = _editorPanel->getContentSize().height - kButtonStripHeight;
  _blockPicker =
      PEBlockPickerLayer::create(_editorPanel, engine::Size(kPaletteWidth, paletteHeight), false, false);
  // Both palettes offer the blocks the project names, when it names any; a
  // teacher's or a developer's palette offers by the role instead (a
  // teacher's in the order of the teachers' list, a developer's every block),
  // and the chooser beside it holds what the project offers children.
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  const int role = user != nullptr ? user->getRole() : 0;
  if (_blockPicker != nullptr) {
    _blockPicker->setLocalZOrder(101);
    _blockPicker->mode = role;
    _blockPicker->setBlockNames(showblocks);
    _editorPanel->addChild(_blockPicker);
    // A tab chosen in the palette is the chooser's too; the palette's new
    // column width moves the canvas beside it.
    _blockPicker->groupCallback = [this](int group) {
      if (_blockChooser != nullptr) {
        // The chooser has no match for the palette's VARIABLE group here and is switched to NEW in
        // its place; other groups carry over unchanged.
        _blockChooser->currentCategory = group == PEBlock::VARIABLE ? PEBlock::NEW : group;
        _blockChooser->refresh(true);
      }
      onScrollingLayerResized(_blockPicker->blocksArea);
    };
  }
  // Students get no chooser and _blockChooser stays null, which is why its users test it first.
  if (role == 0) return;
  _blockChooser = PEBlockPickerLayer::create(_editorPanel, engine::Size(400, paletteHeight), false, true);
  if (_blockChooser != nullptr) {
    _blockChooser->setLocalZOrder(101);
    _blockChooser->setPosition(289, 0);
    // Built along with the palette but hidden until it is asked for.
    _blockChooser->setVisible(false);
    _blockChooser->setBlockNames(showblocks);
    _editorPanel->addChild(_blockChooser);
  }
}

// The lines are children of the inner node, so they scroll with the blocks. Here they are only
// made, as tinted squares of one by one point, and tagged so that they can be found and laid out
// later.
void PEProgramEditor::initProgramLattice() {
  for (int first : kLatticeFirstTags) {
    for (int tag = first; tag <= first + 10; ++tag) {
      auto* line = engine::Sprite::create();
      line->setTextureRect(engine::Rect(0, 0, 1, 1));
      line->setColor(kInk);
      line->setOpacity(24);
      line->setAnchorPoint(engine::Vec2(0, 1));
      line->setTag(tag);
      _scriptsCanvas->innerNode->addChild(line, 0);
    }
  }
}

void PEProgramEditor::initProgramNavigator() {
  // Right, down, left and up, whichever way the image itself points.
  float rotation = PEMenu::kArrowImageTurn;
  for (int tag : kArrowTags) {
    engine::Node* arrow = imageScaled("program_icon_arrow.png", 16, 0);
    arrow->setTag(tag);
    arrow->setRotation(rotation);
    arrow->setLocalZOrder(1000);
    arrow->setVisible(false);
    // A blink of two seconds: 0.2 to fade out, 0.8 hidden, 0.2 to fade in and 0.8 shown. It keeps
    // running while the arrow is invisible, so showing an arrow only takes setVisible.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeTo::create(0.2f, 0), engine::DelayTime::create(0.8f), engine::FadeTo::create(0.2f, 255),
        engine::DelayTime::create(0.8f), nullptr)));
    _scriptsCanvas->addChild(arrow);
    // Positive rotation is clockwise, so each quarter turn leads to the next direction in
    // kArrowTags.
    rotation += 90;
  }
}

// Shows an arrow on each side where the blocks reach or pass the edge of the view. It must be
// called again after a scroll or a resize, since both change what is visible.
void PEProgramEditor::drawProgramNavigator() {
  if (_scriptsCanvas == nullptr) return;
  const engine::Size& canvas = _scriptsCanvas->getContentSize();
  const float w = canvas.width;
  const float h = canvas.height;
  // The visible part of the canvas in the inner node's space.
  engine::Node* inner = _scriptsCanvas->innerNode;
  // The canvas's corners are taken through world space into the inner node, the space blockBounds
  // is compared in.
  const engine::Vec2 low = inner->convertToNodeSpace(_scriptsCanvas->convertToWorldSpace(engine::Vec2(0, 0)));
  const engine::Vec2 high = inner->convertToNodeSpace(_scriptsCanvas->convertToWorldSpace(engine::Vec2(w, h)));
  // blockBounds holds left, bottom, right and top. A left edge beyond the right one means there
  // are no blocks, and then no arrow shows.
  const bool open = getEditingState() == 1 && blockBounds[0] <= blockBounds[2];
  const struct {
    int tag;
    bool shown;
    engine::Vec2 at;
  } arrows[] = {{kArrowTags[0], blockBounds[2] >= high.x, engine::Vec2(w - 8 - 20, h / 2)},
                {kArrowTags[1], blockBounds[1] <= low.y, engine::Vec2(w / 2 - 10, 28)},
                {kArrowTags[2], blockBounds[0] <= low.x, engine::Vec2(48, h / 2)},
                {kArrowTags[3], blockBounds[3] >= high.y, engine::Vec2(w / 2 - 10, h - 40)}};
  for (const auto& arrow : arrows) {
    engine::Node* node = _scriptsCanvas->getChildByTag(arrow.tag);
    if (node == nullptr) continue;
    node->setVisible(open && arrow.shown);
    if (open && arrow.shown) node->setPosition(arrow.at);
  }
}

// The state is set first because refreshRunLayout does nothing unless it is 0. It also runs on
// every resize while closed, so each step must bear repeating.
void PEProgramEditor::onEditorClosed_() {
  setEditingState(0);
  layoutMode = 0;
  for (PEButton* button : {_closeButton, _undoButton, _redoButton}) {
    if (button) button->setEnabled(false);
  }
  clearEditing();
  refreshRunLayout();
  // Parks the panel ten points further left than its own width: one 800 wide goes to x -810,
  // wholly outside the clip.
  if (_panelClip) _editorPanel->setPosition(-10 - _editorPanel->getContentSize().width, 0);
}

// Applies only while the editor is closed; onEditorOpened_ makes the choice for the open one. The
// stage fills the screen only in RUN_PLAY with tapBlockToPlay at 0, and the name tab hides in
// every mode but stopped and listening for events.
void PEProgramEditor::refreshRunLayout() {
  if (getEditingState() != 0) return;
  if (_nameNode) _nameNode->setVisible(runMode == RUN_STOPPED || runMode == RUN_EVENT_LISTENERS);
  if (runMode != RUN_PLAY || tapBlockToPlay != 0) {
    fitStage(_editorPanel ? _editorPanel->getContentSize() : getContentSize());
  } else {
    fillStage();
  }
}

// The open counterpart of onEditorClosed_, also run again on a resize. The state goes to 1 first,
// since the arrows stay hidden in any other state.
void PEProgramEditor::onEditorOpened_() {
  setEditingState(1);
  layoutMode = 1;
  // The arrows were last laid out while the view slid in, when they hide:
  // they show now for the blocks that lie outside the first view.
  if (_scriptsCanvas) onScroll(_scriptsCanvas);
  // Full play takes the whole screen, any other running mode the panel's size, and a stopped
  // project only the canvas beside the palette.
  if (runMode == RUN_PLAY && tapBlockToPlay == 0) {
    fillStage();
  } else if (runMode != RUN_STOPPED) {
    fitStage(_editorPanel->getContentSize());
  } else {
    fitStage(_scriptsCanvas->getContentSize());
  }
  _editorPanel->setPosition(0, 0);
  if (_blockPicker) onScrollingLayerResized(_blockPicker->blocksArea);
  endLoadingDialog();
}

// The order matters: a chain still in the hand is dropped into the script while its character is
// current. Only then are the scripts put away and the character cleared.
void PEProgramEditor::clearEditing() {
  tappedChain = nullptr;
  releaseDragState(true);
  putAwayCharacterScripts();
  setCharacter(nullptr, false);
  if (_scriptsCanvas == nullptr) return;
  const float ew = getContentSize().width;
  _scriptsCanvas->resetScroll();
  // Allows the same distance to all sides of the origin: with a width of 1000 the area runs from
  // -1000 to 1000 on both axes. The inner node then starts with its origin in the middle of that
  // width.
  _scriptsCanvas->setScrollRect(engine::Rect(-ew, -ew, 2 * ew, 2 * ew));
  _scriptsCanvas->innerNode->setPosition(ew / 2, 0);
}

// Resizes the parts that exist, then runs the resting layout of the present state again. In any
// state other than 0 or 1 only the sizes change and the panel keeps its position.
void PEProgramEditor::onResized(const engine::Size& size) {
  setContentSize(size);
  const float w = size.width;
  const float h = size.height;
  if (_characterColumn) {
    _characterColumn->setContentSize(engine::Size(kColumnWidth, h));
    if (engine::Node* frame = _characterColumn->getChildByTag(kColumnFrameTag)) {
      const float factor = AppDelegate::getInstance()->getResourceScaleFactor();
      // The frame is scaled down by the factor, so its size must be multiplied by it, just as in
      // scale9.
      frame->setContentSize(engine::Size((kColumnWidth + 4) * factor, (h + 4) * factor));
    }
    _characterPicker->setListHeight(h - _characterPicker->getPositionY());
  }
  if (_panelClip) {
    // The clip stands for all that initEditor builds, so the panel, strip and canvas below are
    // used without tests of their own. The palettes are tested because they can be null.
    _panelClip->setContentSize(engine::Size(w - kColumnWidth, h));
    _editorPanel->setContentSize(engine::Size(w - kColumnWidth, h));
    _buttonLayer->setPosition(0, h - kButtonStripHeight);
    if (_blockPicker) _blockPicker->setHeight(h - kButtonStripHeight);
    if (_blockChooser) _blockChooser->setHeight(h - kButtonStripHeight);
    _closeButton->setPositionY(h - 24);
    _pullTab->setPositionY(h / 2);
    _scriptsCanvas->resize(engine::Size(w - kColumnWidth - kPaletteWidth, h));
    drawProgramNavigator();
  }
  if (_dragLayer) _dragLayer->setContentSize(size);
  if (getEditingState() == 0) {
    onEditorClosed_();
  } else if (getEditingState() == 1) {
    onEditorOpened_();
  }
}

// The caption lies over the lower third of the icon, not below it, so the button stays 44 by 44.
// It starts disabled, and updateHistoryButtons enables it once there is something to undo or redo.
PEButton* PEProgramEditor::createCanvasButton(const std::string& image, const std::string& caption) {
  engine::Node* node = engine::Node::create();
  node->setContentSize(engine::Size(44, 44));
  engine::Node* icon = imageScaled(image, 0, 44);
  icon->setPosition(22, 22);
  node->addChild(icon);
  // The caption is drawn in the icon's white and large enough to read on the
  // canvas's dimmed ground; dark ink at the smallest size was lost on it.
  if (engine::Label* label = PELabel::create(caption, kCanvasButtonCaptionSize)) {
    label->setColor(engine::Color3B::WHITE);
    label->setPosition(22, 44.0f / 3);
    node->addChild(label);
  }
  PEButton* button = PEButton::create(node, engine::Vec2(0.5f, 0.5f));
  button->consumesTouch = true;
  button->setEnabled(false);
  return button;
}

// Without a caption the icon sits in the middle; with one it moves to the left edge and the text
// follows. The icon is half the button's height in both cases.
PEButton* PEProgramEditor::createIconButton(const engine::Size& size, const engine::Color3B& color,
                                            const std::string& image, const std::string& caption) {
  engine::Node* node = engine::Node::create();
  node->setContentSize(size);
  engine::Node* background = scale9("program_button_white.png", size);
  background->setColor(color);
  background->setPosition(size.width / 2, size.height / 2 - 3);
  node->addChild(background);
  engine::Node* icon = imageScaled(image, 0, size.height / 2);
  if (caption.empty()) {
    icon->setPosition(size.width / 2, size.height / 2);
    node->addChild(icon);
  } else {
    icon->setAnchorPoint(engine::Vec2(0, 0.5f));
    icon->setPosition(8, size.height / 2);
    node->addChild(icon);
    if (engine::Label* label = PELabel::create(caption, 12)) {
      label->setColor(engine::Color3B::WHITE);
      label->setAnchorPoint(engine::Vec2(0, 0.5f));
      // Uses the bounding box because the content size ignores the icon's scale. An icon shown 22
      // wide puts the text at 8 + 22 + 4 = 34.
      label->setPosition(8 + icon->getBoundingBox().size.width + 4, size.height / 2);
      node->addChild(label);
    }
  }
  return PEButton::create(node, engine::Vec2(0.5f, 0.5f));
}
