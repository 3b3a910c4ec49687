// The scripts canvas: filling it with the current character's programs, its
// scrollable rectangle on a lattice of 160 units, the guide lattice, its title
// and the overlay that follows the palette's width.
#include <algorithm>
#include <cmath>

#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/base/StringUtils.h"
#include "online/PEUser.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "translation/I18nFormat.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PELog.h"
#include "utils/PERandom.h"
#include "utils/PETimeUtils.h"

namespace {

constexpr int kLattice = 160;
// Ten lattice steps, so a rectangle of the smallest size has its guide lines exactly 160 apart
// when drawProgramLattice divides the side by 10.
constexpr int kMinimumSide = 1600;
// Eleven lines enclose ten equal gaps; the division by 10 in drawProgramLattice depends on this
// count.
constexpr int kLatticeLines = 11;
// Line i of a direction has tag first + i, so the vertical lines use 100 to 110 and the horizontal
// ones 200 to 210. The two ranges must not meet.
constexpr int kVerticalLineTag = 100;
constexpr int kHorizontalLineTag = 200;
constexpr int kButtonStripFillTag = 1001;

// Whole lattice steps, truncated toward zero after the float becomes an integer.
int onLattice(float value) { return kLattice * (static_cast<int>(value) / kLattice); }

// Without a user the role is 0, so refreshBlocks then leaves out programs with a hide level of 1
// or more.
int userRole() {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  return user != nullptr ? user->getRole() : 0;
}

}  // namespace

// Puts the programs of the current character on the canvas, gives a place to those that have none,
// and stacks them in depth. Without a character it returns at once and topDepth keeps its old
// value.
void PEProgramEditor::refreshBlocks() {
  PECharacter* character = getCurrentCharacter();
  if (character == nullptr) return;
  const int64_t started = getCurrentTimeMillis();
  // Forced, because the character is already the current one and setCharacter would otherwise
  // return before reaching the palettes.
  setCharacter(character, true);
  if (_blockPicker != nullptr) _blockPicker->refresh(true);
  if (_blockChooser != nullptr) _blockChooser->refresh(true);

  // A copy: laying out never changes the set, but a log line or a palette may.
  const std::set<PEBlock*> programs = character->getPrograms();
  // The start lies between 40 and 70 across and between -1970 and -1940 in height. It matters just
  // for programs without a position; placed ones stay where they are.
  engine::Vec2 cursor(static_cast<float>(randomInt(30, 60) + 10), static_cast<float>(randomInt(30, 60) - 2000));
  const int role = userRole();
  engine::Node* inner = _scriptsCanvas != nullptr ? _scriptsCanvas->innerNode : nullptr;
  int depth = 1;
  for (PEBlock* program : programs) {
    const int hide = program->getHideLevel();
    // Level 3 is hidden whatever the role; below that a program shows when its level does not
    // exceed the role. A skipped program uses up neither depth nor room at the cursor.
    if (hide == 3 || hide > role) continue;
    if (!program->areSpritesCreated()) program->measure();
    if (inner != nullptr) program->addToLayer(inner, true);
    if (!program->isPositionSet()) {
      program->setPosition(cursor);
      // The whole chain is summed, so the next unplaced program starts below the last block of
      // this one. From -1950, blocks of 40 and 30 and the gap of 10 put the next program at -2030.
      for (PEBlock* block = program; block != nullptr; block = block->getNext()) cursor.y -= block->getHeight();
      cursor.y -= 10;
    }
    // The next program starts one above the depth this layout returned, which keeps their depth
    // ranges in sequence; the first one starts at 2.
    depth = program->layout(depth + 1);
  }
  topDepth = depth;
  PELog("%s: %d msec", "refreshBlocks", static_cast<int>(getCurrentTimeMillis() - started));
  if (_blockPicker != nullptr) onScrollingLayerResized(_blockPicker->blocksArea);
}

// Null is accepted: the current character is cleared and the palettes are told, but the settings
// button is not touched here. Without force, setting the same character again does nothing.
void PEProgramEditor::setCharacter(PECharacter* character, bool force) {
  if (!force && character == getCurrentCharacter()) return;
  setCurrentCharacter(character);
  if (_blockPicker != nullptr) _blockPicker->setCharacter(character, false);
  if (_blockChooser != nullptr) _blockChooser->setCharacter(character, true);
  refreshEditButtons();
  if (character == nullptr) return;
  if (_settingsButton != nullptr) _settingsButton->setEnabled(!lock);
}

// Builds a new icon and title and leaves their placing to onScrollingLayerResized. The old nodes
// leave the canvas first, since overwriting the pointers would strand them there.
void PEProgramEditor::refreshSelectedSpriteLabel() {
  PECharacter* character = getCurrentCharacter();
  // Without a canvas nothing would hold the title.
  if (character == nullptr || _scriptsCanvas == nullptr) return;
  if (codeIcon != nullptr) codeIcon->removeFromParent();
  if (codeTitle != nullptr) codeTitle->removeFromParent();
  codeIcon = character->createIconSprite(kCodeIconSize, kCodeIconSize);
  const std::string text = I18N::format(tr("The Code of \"%s1\"").c_str(), character->getName().c_str());
  // Kept in full because the node itself may show a shortened text; the resize handler starts
  // again from this string.
  codeTitleText = text;
  codeTitle = PELabel::create(text, 24);
  if (codeTitle != nullptr) codeTitle->setColor(kInk);
  for (engine::Node* node : {static_cast<engine::Node*>(codeIcon), static_cast<engine::Node*>(codeTitle)}) {
    if (node == nullptr) continue;
    // Anchored at the middle of the right edge, so both grow leftward from the position they are
    // given.
    node->setAnchorPoint(engine::Vec2(1, 0.5f));
    node->setOpacity(160);
    node->setLocalZOrder(-1);
    if (_scriptsCanvas != nullptr) _scriptsCanvas->addChild(node);
  }
  if (_blockPicker != nullptr) onScrollingLayerResized(_blockPicker->blocksArea);
}

// The order matters: recalcProgramContentArea_ comes last because it measures the sprites that
// refreshBlocks added and starts from the rectangle that showCanvasView set. A null character
// still clears the palettes, then returns before the view is touched.
void PEProgramEditor::prepare(PECharacter* character) {
  setCharacter(character, false);
  if (_closeButton != nullptr) _closeButton->setEnabled(true);
  updateHistoryButtons();
  refreshSelectedSpriteLabel();
  refreshBlocks();
  if (_scriptsCanvas == nullptr || character == nullptr) return;
  // The state was left by putAwayCharacterScripts when this character was last put away; a
  // character without one gets the default view.
  if (const PECharacterEditorState* view = character->getEditorState()) {
    showCanvasView(view->scroll, view->scale, view->canvas);
  } else {
    const float w = (_contentLayer != nullptr ? _contentLayer : static_cast<engine::Node*>(this))->getContentSize().width;
    const float h = _scriptsCanvas->getContentSize().height;
    // The rectangle's origin is its top left corner. With w = 1000 and h = 700 it reaches from
    // -1000 down to -3000, which takes in the height near -1950 where refreshBlocks starts
    // unplaced programs, and the inner node goes to (840, 1860).
    showCanvasView(engine::Vec2(w - 160, h + w + 160), 1.3f, engine::Rect(-w, -w, 2 * w, 2 * w));
  }
  recalcProgramContentArea_();
}

// Replaces the whole editor state, so the palette's scroll position is carried over from the old
// one first; otherwise storing the canvas view would reset it. The character must not be null.
void PEProgramEditor::storeCharacterView(PECharacter* character, const engine::Vec2& scroll, float scale,
                                         const engine::Rect& canvas) {
  auto* view = new PECharacterEditorState();
  if (const PECharacterEditorState* old = character->getEditorState()) view->paletteScroll = old->paletteScroll;
  view->scroll = scroll;
  view->scale = scale;
  view->canvas = canvas;
  character->setEditorState(view);
}

// Needs a canvas, which prepare checks beforehand. The drag layer is synchronised after the scale
// is set, since it copies that scale.
void PEProgramEditor::showCanvasView(const engine::Vec2& scroll, float scale, const engine::Rect& canvas) {
  _scriptsCanvas->setScrollRect(canvas);
  _scriptsCanvas->innerNode->setScale(scale);
  _scriptsCanvas->innerNode->setPosition(scroll);
  syncDragLayerScale();
}

void PEProgramEditor::syncDragLayerScale() {
  if (_dragLayer != nullptr && _scriptsCanvas != nullptr) _dragLayer->setScale(_scriptsCanvas->innerNode->getScale());
}

// Grows the current rectangle to hold the boxes with a margin, snaps it to the lattice, then trims
// spare steps on each side. Here y grows upward and a rectangle's origin is its top left corner,
// so its bottom is y minus height. The bounds come back as left, bottom, right, top; without boxes
// they stay inverted, with left greater than right.
engine::Rect PEProgramEditor::fitScrollRect(const engine::Rect& current, const std::vector<engine::Rect>& boxes,
                                            std::array<float, 4>& bounds) {
  float left = current.origin.x;
  float top = current.origin.y;
  float right = current.origin.x + current.size.width;
  float bottom = current.origin.y - current.size.height;
  bounds = {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
  for (const engine::Rect& box : boxes) {
    const float x = box.origin.x;
    const float y = box.origin.y;
    const float w = box.size.width;
    const float h = box.size.height;
    // Two steps are kept free to the left and above, one to the right and below. A box at (100,
    // -50) of 200 by 40 asks for left -220, top 270, right 460 and bottom -250.
    left = std::min(left, x - 2 * kLattice);
    top = std::max(top, y + 2 * kLattice);
    right = std::max(right, x + kLattice + w);
    bottom = std::min(bottom, y - kLattice - h);
    bounds = {std::min(bounds[0], x), std::min(bounds[1], y - h), std::max(bounds[2], x + w),
              std::max(bounds[3], y)};
  }
  // Without blocks the trimming closes in on the inner node's origin.
  const bool empty = boxes.empty();
  const float contentLeft = empty ? 0 : bounds[0];
  const float contentBottom = empty ? 0 : bounds[1];
  const float contentRight = empty ? 0 : bounds[2];
  const float contentTop = empty ? 0 : bounds[3];

  // Truncation toward zero can pull the left and top edges inward by less than a step, which the
  // two-step margin absorbs; right and bottom get 159 added outward first. The box above gives l =
  // -160, r = 480, t = 160 and b = -320.
  int l = onLattice(std::min(left, right));
  int r = onLattice(right + (kLattice - 1));
  int t = onLattice(std::max(top, bottom));
  int b = onLattice(bottom - (kLattice - 1));

  while (r - l > kMinimumSide && r - 2 * kLattice > onLattice(contentRight + (kLattice - 1))) r -= kLattice;
  while (r - l > kMinimumSide && onLattice(contentLeft) > l + 2 * kLattice) l += kLattice;
  while (t - b > kMinimumSide && t - 2 * kLattice > onLattice(contentTop)) t -= kLattice;
  while (t - b > kMinimumSide && onLattice(contentBottom - (kLattice - 1)) > b + 2 * kLattice) b += kLattice;

  // A rectangle that is still too small is extended to the right and downward, leaving the top
  // left corner in place: the example ends with r = 1440 and b = -1440.
  if (r - l < kMinimumSide) r = l + kMinimumSide;
  if (t - b < kMinimumSide) b = t - kMinimumSide;
  return engine::Rect(static_cast<float>(l), static_cast<float>(t), static_cast<float>(r - l),
                      static_cast<float>(t - b));
}

// Starts from the present scroll rectangle, so it can grow or shrink with the blocks, and leaves
// the edges of the content in blockBounds.
void PEProgramEditor::recalcProgramContentArea_() {
  if (_scriptsCanvas == nullptr) return;
  std::vector<engine::Rect> boxes;
  for (engine::Node* child : _scriptsCanvas->innerNode->getChildren()) {
    // The lattice lines lie at z-order 0; everything else is a block sprite.
    if (child->getLocalZOrder() == 0) continue;
    const engine::Size& size = child->getContentSize();
    // The content size ignores scaling, so a sprite 100 wide at scale 1.5 has to count as 150.
    boxes.emplace_back(child->getPositionX(), child->getPositionY(), size.width * child->getScaleX(),
                       size.height * child->getScaleY());
  }
  _scriptsCanvas->setScrollRect(fitScrollRect(_scriptsCanvas->getScrollRect(), boxes, blockBounds));
}

// The first vertical line answers for the rest, since setProgramLatticeVisible switches them
// together.
bool PEProgramEditor::isProgramLatticeVisible() const {
  if (_scriptsCanvas == nullptr) return false;
  engine::Node* line = _scriptsCanvas->innerNode->getChildByTag(kVerticalLineTag);
  return line != nullptr && line->isVisible();
}

void PEProgramEditor::setProgramLatticeVisible(bool visible) {
  if (_scriptsCanvas == nullptr) return;
  for (int first : {kVerticalLineTag, kHorizontalLineTag}) {
    for (int i = 0; i < kLatticeLines; ++i) {
      if (engine::Node* line = _scriptsCanvas->innerNode->getChildByTag(first + i)) line->setVisible(visible);
    }
  }
  _scriptsCanvas->setBackgroundColor(visible ? engine::Color4B(0, 0, 0, 128) : engine::Color4B(237, 237, 237, 255));
}

void PEProgramEditor::drawProgramLattice() {
  if (_scriptsCanvas == nullptr || getEditingState() != 1) return;
  const engine::Rect& rect = _scriptsCanvas->getScrollRect();
  const int x = static_cast<int>(rect.origin.x);
  const int y = static_cast<int>(rect.origin.y);
  // The gap follows the rectangle: a width of 1600 gives 160, a width of 2400 gives 240. Sides
  // from fitScrollRect are multiples of 160, so nothing is lost in the division.
  const int stepX = static_cast<int>(rect.size.width) / 10;
  const int stepY = static_cast<int>(rect.size.height) / 10;
  for (int i = 0; i < kLatticeLines; ++i) {
    if (engine::Node* line = _scriptsCanvas->innerNode->getChildByTag(kVerticalLineTag + i)) {
      line->setScale(3, rect.size.height);
      line->setPosition(static_cast<float>(x + i * stepX), static_cast<float>(y));
    }
    if (engine::Node* line = _scriptsCanvas->innerNode->getChildByTag(kHorizontalLineTag + i)) {
      line->setScale(rect.size.width, 3);
      // Lines run downward from y, because the rectangle's origin is its top edge.
      line->setPosition(static_cast<float>(x), static_cast<float>(y - i * stepY));
    }
  }
}

// Lays out what depends on the palette's width, and also serves as the layout step after
// refreshBlocks and refreshSelectedSpriteLabel. Other layers are ignored.
void PEProgramEditor::onScrollingLayerResized(PEScrollingLayer* layer) {
  if (_blockPicker == nullptr || layer == nullptr || layer != _blockPicker->blocksArea) return;
  _blockPicker->onResized(layer);
  // The palette's right edge, where the canvas begins. A tab bar of 80 and a blocks area of 300 at
  // x = 0 give 380, leaving 620 of a panel 1000 wide.
  const float p = _blockPicker->tabBar->getContentSize().width + layer->getContentSize().width +
                  _blockPicker->getPositionX();
  if (_blockChooser != nullptr && _blockChooser->isVisible()) _blockChooser->setPositionX(p + 25);
  if (_scriptsCanvas != nullptr && _editorPanel != nullptr) {
    const engine::Size& panel = _editorPanel->getContentSize();
    _scriptsCanvas->setPositionX(p);
    _scriptsCanvas->resize(engine::Size(std::max(0.0f, panel.width - p), panel.height));
    drawProgramNavigator();
    // The scene's hint-movie, like and recording buttons take the top right
    // corner; the overlay keeps clear of them.
    const float m = _scene != nullptr && _scene->hasCornerButtons() ? 60.0f : 0.0f;
    const engine::Size& canvas = _scriptsCanvas->getContentSize();
    const float w = canvas.width;
    const float h = canvas.height;
    if (_undoButton != nullptr) _undoButton->setPosition(w - 80 - m, h - 30);
    if (_redoButton != nullptr) _redoButton->setPosition(w - 30 - m, h - 30);
    // The title ends left of the undo button and shrinks when a long name
    // would push it, or the icon before it, under the close button; never
    // below a readable size, however narrow a widened palette leaves the
    // canvas: what does not fit then is cut off.
    const float titleRight = w - 120 - m;
    const float titleLeftLimit = kCodeTitleLeftMargin + (codeIcon != nullptr ? kCodeIconSize + 4 : 0.0f);
    float titleWidth = 0;
    if (codeTitle != nullptr) {
      // An earlier, narrower pass may have cut the text. The full title has to be back before
      // measuring, or it could not grow again when room returns.
      if (codeTitle->getString() != codeTitleText) codeTitle->setString(codeTitleText);
      const float room = std::max(0.0f, titleRight - titleLeftLimit);
      const float natural = codeTitle->getContentSize().width;
      codeTitle->setScale(natural > room && natural > 0 ? std::max(kCodeTitleMinScale, room / natural) : 1.0f);
      // Cut whole characters: a Japanese name is three bytes a character.
      std::u32string shown;
      engine::StringUtils::UTF8ToUTF32(codeTitleText, shown);
      // Runs when even the smallest scale is too wide. One character goes per pass and the
      // ellipsis is added again before the next measurement; with no room at all the ellipsis
      // alone remains.
      while (!shown.empty() && codeTitle->getContentSize().width * kCodeTitleMinScale > room) {
        shown.pop_back();
        std::string cut;
        engine::StringUtils::UTF32ToUTF8(shown + U"\u2026", cut);
        codeTitle->setString(cut);
      }
      codeTitle->setPosition(titleRight, h - 30);
      // The visible width, after scaling, so the icon ends 4 units left of the text. Without a
      // title it is 0.
      titleWidth = codeTitle->getContentSize().width * codeTitle->getScaleX();
    }
    if (codeIcon != nullptr) codeIcon->setPosition(titleRight - titleWidth - 4, h - 30);
  }
  if (_buttonLayer != nullptr) {
    _buttonLayer->setContentSize(engine::Size(p, _buttonLayer->getContentSize().height));
    if (engine::Node* fill = _buttonLayer->getChildByTag(kButtonStripFillTag))
      fill->setContentSize(engine::Size(p, fill->getContentSize().height));
  }
}

void PEProgramEditor::onScroll(PEScrollingLayer* layer) {
  if (layer == nullptr || layer != _scriptsCanvas) return;
  drawProgramLattice();
  drawProgramNavigator();
  syncDragLayerScale();
}

// The counterpart of prepare: it must run while the character is still the current one, as that is
// whose view it stores and whose sprites it takes off the canvas.
void PEProgramEditor::putAwayCharacterScripts() {
  for (engine::Node* node : {static_cast<engine::Node*>(codeIcon), static_cast<engine::Node*>(codeTitle)}) {
    if (node != nullptr) node->removeFromParent();
  }
  codeIcon = nullptr;
  codeTitle = nullptr;
  PECharacter* character = getCurrentCharacter();
  if (character == nullptr || _scriptsCanvas == nullptr) return;
  storeCharacterView(character, _scriptsCanvas->innerNode->getPosition(), _scriptsCanvas->innerNode->getScale(),
                     _scriptsCanvas->getScrollRect());
  for (const std::set<PEBlock*>* blocks : {&character->getDefinitions(), &character->getPrograms()}) {
    for (PEBlock* block : *blocks) {
      // Blocks whose sprites hang under another parent are left alone.
      if (block->getSpriteParent() == _scriptsCanvas->innerNode) block->detachSpritesRecursive();
    }
  }
}
