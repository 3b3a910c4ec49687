/*
 * Lays character icons out in a column inside the scrolling layer's inner node and turns touches
 * on them into taps and drags for a delegate. addCharacter stores a character and addCharacterNode
 * places its icon below the entry before it; the listPosition written there serves the hit test,
 * the highlight and the world position. A touch first sets _touchedCharacter, which ends as a tap
 * or passes to _draggedCharacter once the finger crosses the right edge. selectCharacter moves the
 * highlight without telling the delegate, so callers do that where it is wanted.
 */
#include "character_editor/PECharacterPickerLayer.h"

#include <algorithm>

#include "character_editor/PECharacterPickerLayerDelegate.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Touch.h"
#include "engine/ui/Scale9Sprite.h"
#include "online/PEUser.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "stage/PECharacter.h"
#include "stage/PEPoseImage.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "utils/PESpriteUtils.h"

namespace {

// Shared by setEnabled, for the nodes already there, and addCharacterNode, for icons made while
// the list is disabled.
constexpr uint8_t kDimmedOpacity = 60;
const engine::Color4B kHeaderColour(102, 102, 102, 255);

// A grey bar of the list's width with its title in the middle.
engine::LayerColor* headerBar(const std::string& title, float width, float gap) {
  engine::LayerColor* bar = engine::LayerColor::create(kHeaderColour, width, 0.5f * gap);
  // Callers pass the untranslated title, marked with N_, and it is translated here. Without a
  // label the bar is returned plain, so the layout below it does not shift.
  if (engine::Label* label = PELabel::create(tr(title), static_cast<int>(gap / 3))) {
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(engine::Vec2(width / 2, 0.25f * gap));
    bar->addChild(label);
  }
  return bar;
}

}  // namespace

PECharacterPickerLayer* PECharacterPickerLayer::create(engine::Layer* dialogParent, engine::Node* stageParent,
                                                       float width, float height, float margin) {
  auto* layer = new PECharacterPickerLayer();
  layer->setContentSize(engine::Size(width, height));
  if (!layer->init(dialogParent, stageParent, margin)) {
    // Plain delete works on a half-built list: the pointers start as null and the vectors empty,
    // so the destructor skips what init never made.
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// The drop area leaves its parent before the list gives up its own reference, so the pointer is
// still valid for both calls. Shown characters need no release of their own, since each is also in
// the owned list, which carries the reference.
PECharacterPickerLayer::~PECharacterPickerLayer() {
  removeDragImage();
  if (_dropArea != nullptr) {
    _dropArea->removeFromParent();
    _dropArea->release();
  }
  for (PECharacter* character : _ownedCharacters) character->release();
  for (PECharacter* character : _removedCharacters) character->release();
}

bool PECharacterPickerLayer::init(engine::Layer* dialogParent, engine::Node* stageParent, float margin) {
  if (!initScrolling()) return false;
  const float width = getContentSize().width;
  const float height = getContentSize().height;
  setScrollRect(engine::Rect(0, 0, width, height));
  // Qualified because this class has a delegate of its own that hides the base's. The base reports
  // touches and scrolling to this object, which passes its results on to the other delegate.
  PEScrollingLayer::delegate = this;
  horizontalScrollEnabled = false;
  verticalScrollEnabled = true;
  _dialogParent = dialogParent;
  _stageParent = stageParent;
  _margin = margin;
  // With a width of 100 and a margin of 10 the icons are 80 wide. The layout code calls the
  // remaining 20 the gap; the examples below use these numbers.
  _itemSize = width - 2 * margin;
  const float s = _itemSize;

  // The add button: a white rounded square with a green "+".
  engine::Node* face = engine::Node::create();
  face->setContentSize(engine::Size(s, s));
  if (engine::Sprite* plate = createSprite("tolva_button_white.png")) {
    plate->setPosition(engine::Vec2(s / 2, s / 2));
    if (plate->getContentSize().width > 0) plate->setScale(s / plate->getContentSize().width);
    face->addChild(plate);
  }
  if (engine::Label* plus = PELabel::create("+", static_cast<int>(0.7f * s))) {
    plus->setTextColor(engine::Color4B(2, 182, 135, 255));
    plus->setPosition(engine::Vec2(s / 2 - 1, s / 2 + 2));
    face->addChild(plus);
  }
  _addButton = PEButton::create(face, engine::Vec2(0.5f, 0.5f));
  _addButton->delegate = this;
  _addButton->setTag(kAddButtonTag);
  // A provisional place: addCharacterNode moves the button below the last entry whenever it adds
  // one.
  _addButton->setPosition(engine::Vec2(width / 2, -width / 2));
  _addButton->setVisible(false);
  // Showing the button does not enable it. setEnabled and setAddButtonEnabled do, and they skip a
  // hidden button, so it has to be made visible first.
  _addButton->setEnabled(false);
  innerNode->addChild(_addButton);

  // The drop area over the list while an instance is dragged on the stage.
  const float areaHeight = stageParent != nullptr ? stageParent->getContentSize().height : height;
  _dropArea = engine::LayerColor::create(engine::Color4B(51, 57, 54, 200), width, areaHeight);
  _dropArea->setVisible(false);
  // Held by the list too: the stage parent may go first.
  _dropArea->retain();
  _homeIcon = createSprite("ic_home_white_36dp.png");
  if (_homeIcon != nullptr) {
    _homeIcon->setScale(1.6f / AppDelegate::getInstance()->getResourceScaleFactor());
    _homeIcon->setColor(engine::Color3B(237, 232, 219));
    _homeIcon->setPosition(engine::Vec2(width / 2, areaHeight / 2));
    _dropArea->addChild(_homeIcon);
  }
  // Depth 103 puts the area just under the image of a dragged character, which is added at 104.
  // Without a stage parent the area is never on screen, but the list still holds it, so its
  // setters need no null check.
  if (stageParent != nullptr) stageParent->addChild(_dropArea, 103);
  return true;
}

// ---- Characters and entries ---------------------------------------------------------

void PECharacterPickerLayer::addCharacter(PECharacter* character, bool hidden) {
  if (character == nullptr) return;
  character->retain();
  _ownedCharacters.push_back(character);
  if (hidden) return;
  _shownCharacters.push_back(character);
  addCharacterNode(character, static_cast<int>(_shownCharacters.size()) - 1);
}

// Places one entry and moves everything that depends on the end of the list. Entries must be added
// in index order, since each y is taken from the listPosition of the one before. Coordinates run
// downwards from 0 at the top of the inner node, so they are negative.
void PECharacterPickerLayer::addCharacterNode(PECharacter* character, int index) {
  const float width = getContentSize().width;
  const float s = _itemSize;
  const float gap = width - s;
  engine::Node* icon = character->createIconSprite(s, s);
  // An empty node of the same size stands in for a missing icon, so the entry keeps its place and
  // can still be found by tag.
  if (icon == nullptr) {
    icon = engine::Node::create();
    icon->setContentSize(engine::Size(s, s));
    icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  }
  float y = 0;
  if (index > 0) {
    y = _shownCharacters[index - 1]->listPosition.y;
    // The "Sprite" bar lies between the backdrop and the first sprite and takes an extra half gap.
    // After a backdrop at -60 the first sprite is at -60 - 10 - 100 = -170; after a sprite at -60
    // the next one is at -160.
    if (index == 1 && _shownCharacters.front()->isBackdrop()) y -= 0.5f * gap;
    y -= s + gap;
  } else {
    engine::LayerColor* bar = headerBar(character->isBackdrop() ? N_("Backdrop") : N_("Sprite"), width, gap);
    bar->setPosition(engine::Vec2(0, -0.5f * gap));
    innerNode->addChild(bar);
    // The bar fills 0 to -10, then half a gap stays free, so the icon reaches from -20 to -100
    // with its centre at -60.
    y = -(0.5f * s + gap);
  }
  icon->setPosition(engine::Vec2(width / 2, y));
  // The id as tag is how refreshCharacter and getCharacterNode find the icon again. The highlight
  // and the add button use tags among the same children.
  icon->setTag(character->getId());
  icon->setOpacity(_enabled ? 255 : kDimmedOpacity);
  character->listPosition = engine::Vec2(width / 2, y);
  innerNode->addChild(icon, 2);

  float bottom = y;
  if (index == 0 && character->isBackdrop()) {
    engine::LayerColor* bar = headerBar(N_("Sprite"), width, gap);
    bar->setPosition(engine::Vec2(0, y - gap - 0.5f * s));
    innerNode->addChild(bar);
    // Counts the extra half gap of the "Sprite" bar, so the add button lands exactly where the
    // first sprite would go: -70 - 100 = -170.
    bottom = y - 0.5f * gap;
  }
  _addButton->setPosition(engine::Vec2(width / 2, bottom - width));
  // Adds the half item and gap below the button's centre. One sprite at -60 puts the button at
  // -160, and the content is 60 + 160 = 220 high.
  const float contentHeight = (gap + 0.5f * s) - (bottom - width);
  verticalScrollEnabled = contentHeight > getContentSize().height;
  setScrollRect(engine::Rect(0, 0, 0, contentHeight));
  // The first sprite takes the selection over from the backdrop; later sprites leave it alone.
  if (_selectedCharacter == nullptr || _selectedCharacter->isBackdrop()) selectCharacter(character);
}

void PECharacterPickerLayer::selectCharacter(PECharacter* character) {
  _selectedCharacter = character;
  // Removed before the null check, so null clears the highlight and a new choice never leaves two.
  innerNode->removeChildByTag(kHighlightTag);
  if (character == nullptr) return;
  const float factor = AppDelegate::getInstance()->getResourceScaleFactor();
  const float side = _itemSize + _margin;
  engine::Node* highlight = createScale9Sprite("tolva_rect_radius8.png");
  if (highlight == nullptr) {
    highlight = engine::LayerColor::create(engine::Color4B(235, 235, 235, 255), side, side);
    // Makes the layer honour its anchor point, so that it is centred on the icon as the sprite
    // version is.
    highlight->setIgnoreAnchorPointForPosition(false);
  } else {
    highlight->setColor(engine::Color3B(235, 235, 235));
    // Enlarged and scaled back by the same factor: a side of 90 at factor 2 becomes 180 drawn at
    // half size. The outer size stays 90 while the rounded corners shrink with the scale.
    highlight->setContentSize(engine::Size(side * factor, side * factor));
    highlight->setScale(1.0f / factor);
  }
  highlight->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  highlight->setPosition(character->listPosition);
  highlight->setTag(kHighlightTag);
  innerNode->addChild(highlight, 1);
}

// Rebuilds icons, bars and highlight from the shown list. The former selection is not restored: it
// ends on the first sprite, or on the backdrop when there is no sprite, and the delegate is not
// told.
void PECharacterPickerLayer::relayout() {
  selectCharacter(nullptr);
  // Works on a copy because removeFromParent changes the container being walked.
  std::vector<engine::Node*> children(innerNode->getChildren().begin(), innerNode->getChildren().end());
  for (engine::Node* child : children) {
    if (child != _addButton) child->removeFromParent();
  }
  for (size_t i = 0; i < _shownCharacters.size(); ++i) addCharacterNode(_shownCharacters[i], static_cast<int>(i));
}

// The new icon is made before the old one goes, so a failure leaves the entry as it was. Position
// and opacity come from the old icon, which keeps a disabled list dimmed. Hidden characters have
// no icon and are passed over.
void PECharacterPickerLayer::refreshCharacter(PECharacter* character) {
  if (character == nullptr) return;
  engine::Node* old = innerNode->getChildByTag(character->getId());
  if (old == nullptr) return;
  engine::Node* icon = character->createIconSprite(_itemSize, _itemSize);
  if (icon == nullptr) return;
  icon->setPosition(old->getPosition());
  icon->setTag(character->getId());
  icon->setOpacity(old->getOpacity());
  old->removeFromParent();
  innerNode->addChild(icon, 2);
}

bool PECharacterPickerLayer::containsCharacter(PECharacter* character) const {
  return character != nullptr && findCharacterById(character->getId()) != nullptr;
}

// Hidden characters count too. Held ids 3 and 10000005 give 10000006; 3 alone, or an empty list,
// gives 10000001.
int32_t PECharacterPickerLayer::getNextCharacterId() const {
  int32_t largest = 0;
  for (const PECharacter* character : _ownedCharacters) largest = std::max(largest, character->getId());
  return std::max(largest + 1, kFirstNewCharacterId);
}

PECharacter* PECharacterPickerLayer::findCharacterById(int32_t id) const {
  for (PECharacter* character : _ownedCharacters) {
    if (character->getId() == id) return character;
  }
  return nullptr;
}

// Names may repeat; the character added first wins.
PECharacter* PECharacterPickerLayer::findCharacterByName(const std::string& name) const {
  for (PECharacter* character : _ownedCharacters) {
    if (character->getName() == name) return character;
  }
  return nullptr;
}

engine::Vec2 PECharacterPickerLayer::getCharacterWorldPosition(PECharacter* character) const {
  if (character == nullptr) return engine::Vec2::ZERO;
  return innerNode->convertToWorldSpace(character->listPosition);
}

engine::Node* PECharacterPickerLayer::getCharacterNode(PECharacter* character) const {
  return character != nullptr ? innerNode->getChildByTag(character->getId()) : nullptr;
}

// Null clears the highlight and is still passed to the delegate.
void PECharacterPickerLayer::chooseCharacter(PECharacter* character) {
  selectCharacter(character);
  if (delegate != nullptr) delegate->onCharacterSelected(character);
}

// ---- State set by the program editor ------------------------------------------------

void PECharacterPickerLayer::setAddButtonVisible(bool visible) {
  _addButton->setVisible(visible);
  // Rebuilding also resets the selection, so a caller that needs a certain character selected
  // chooses it afterwards.
  relayout();
}

bool PECharacterPickerLayer::isAddButtonVisible() const { return _addButton->isVisible(); }

void PECharacterPickerLayer::setEnabled(bool enabled) {
  _enabled = enabled;
  for (engine::Node* child : innerNode->getChildren()) child->setOpacity(enabled ? 255 : kDimmedOpacity);
  if (_addButton->isVisible()) _addButton->setEnabled(enabled);
}

void PECharacterPickerLayer::setAddButtonEnabled(bool enabled) {
  if (_addButton->isVisible()) _addButton->setEnabled(enabled);
}

// The content's top is at the top of the window when the inner node's y equals the height. It is
// put there if it would hang below that edge, or if it is scrolled up although everything now
// fits. With content 220 and y 260, a height of 250 moves it to 250, while 200 leaves it scrolled.
void PECharacterPickerLayer::setListHeight(float height) {
  const float width = getContentSize().width;
  setContentSize(engine::Size(width, height));
  _dropArea->setContentSize(engine::Size(width, height));
  if (_homeIcon != nullptr) _homeIcon->setPosition(engine::Vec2(width / 2, height / 2));
  const float y = innerNode->getPositionY();
  const float content = getScrollRect().size.height;
  if (height > y || (y > height && height > content)) innerNode->setPosition(innerNode->getPositionX(), height);
  verticalScrollEnabled = content > height;
}

void PECharacterPickerLayer::setDropAreaVisible(bool visible) {
  if (visible == _dropAreaVisible) return;
  _dropAreaVisible = visible;
  _dropArea->setVisible(visible);
}

// ---- Touches -------------------------------------------------------------------------

int PECharacterPickerLayer::userRole() {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  // Role 0 is what isStudent tests for, so with no user the student limits apply.
  return user != nullptr ? user->getRole() : 0;
}

bool PECharacterPickerLayer::onTouchBegan(PEScrollingLayer* /*layer*/, engine::Touch* touch) {
  // A second finger cannot disturb a running drag. Before a drag starts, though, a new touch
  // clears the pending tap and begins again.
  if (_draggedCharacter != nullptr) return false;
  _tapPending = false;
  _touchedCharacter = nullptr;
  _draggedCharacter = nullptr;
  if (!_enabled) return false;
  const engine::Vec2 point = innerNode->convertToNodeSpace(touch->getLocation());
  const float half = _itemSize / 2;
  for (PECharacter* character : _shownCharacters) {
    const engine::Vec2& centre = character->listPosition;
    // The hit area is the icon's square without its edge: with items of 80, a point 39 from the
    // centre hits and one 40 away does not.
    if (std::abs(point.x - centre.x) >= half || std::abs(point.y - centre.y) >= half) continue;
    PEAudio::playEffect("se/connected.m4a");
    _touchedCharacter = character;
    _touchStart = point;
    _touchStartInList = convertToNodeSpace(touch->getLocation());
    _touchStartInWorld = touch->getLocation();
    _lastTouch = point;
    _tapPending = true;
    _touchId = touch->getId();
    break;
  }
  return false;
}

bool PECharacterPickerLayer::onTouchMoved(PEScrollingLayer* /*layer*/, engine::Touch* touch) {
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  if (editor != nullptr && editor->lock) return false;
  // Follows the finger that began on the entry and ignores others.
  if ((_touchedCharacter == nullptr && _draggedCharacter == nullptr) || touch->getId() != _touchId) return false;
  const engine::Vec2 point = innerNode->convertToNodeSpace(touch->getLocation());
  const engine::Vec2 inList = convertToNodeSpace(touch->getLocation());
  if (_draggedCharacter != nullptr) {
    if (_dragImage != nullptr) _dragImage->setPosition(_stageParent->convertToNodeSpace(touch->getLocation()));
    _lastTouch = point;
    return true;
  }
  const bool running = editor != nullptr && editor->runMode != PEProgramEditor::RUN_STOPPED;
  PECharacter* touched = _touchedCharacter;
  // The drag starts when the finger passes the list's right edge, and not while a program runs.
  // The backdrop, characters without poses and, for students, those marked noManualMove stay in
  // the list; their touch can still end as a tap.
  if (inList.x > getContentSize().width && !running && !touched->isBackdrop() &&
      (!touched->noManualMove || !isStudent()) && !touched->getPoseImages().empty() && _stageParent != nullptr) {
    _draggedCharacter = touched;
    // Cleared so that lifting the finger counts as a drop and not also as a tap.
    _touchedCharacter = nullptr;
    engine::Sprite* image = touched->getPoseImages().front()->applyToSprite(nullptr);
    // An empty sprite keeps the drag going when the pose gives no picture.
    if (image == nullptr) image = engine::Sprite::create();
    image->setPosition(_stageParent->convertToNodeSpace(touch->getLocation()));
    _stageParent->addChild(image, 104);
    _dragImage = image;
    if (delegate != nullptr) delegate->onCharacterDragStarted(touched);
    selectCharacter(touched);
    return false;
  }
  // Measured on the list, not on its content: the content follows the finger
  // while it scrolls, so there the finger never seems to move.
  if (std::abs(inList.y - _touchStartInList.y) > _itemSize) _tapPending = false;
  return false;
}

bool PECharacterPickerLayer::onTouchEnded(PEScrollingLayer* /*layer*/, engine::Touch* touch) {
  if (_touchedCharacter != nullptr) {
    if (touch->getId() != _touchId) return false;
    if (_tapPending && delegate != nullptr) {
      selectCharacter(_touchedCharacter);
      delegate->onCharacterSelected(_touchedCharacter);
    }
  } else if (_draggedCharacter == nullptr || touch->getId() != _touchId) {
    return false;
  }
  if (_draggedCharacter != nullptr) {
    // The drop point is where the image was last drawn, in world coordinates; the touch itself
    // serves when there is no image.
    const engine::Vec2 point = _dragImage != nullptr ? _stageParent->convertToWorldSpace(_dragImage->getPosition())
                                                     : touch->getLocation();
    PECharacter* dropped = _draggedCharacter;
    // The drag state and image are cleared before the delegate is called, so it finds the list
    // with no drag under way.
    _draggedCharacter = nullptr;
    removeDragImage();
    if (delegate != nullptr) delegate->onCharacterDropped(dropped, point, _touchStartInWorld);
    _touchId = -1;
    _tapPending = false;
    // The drop ends the gesture: the list does not fling.
    return true;
  }
  // -1 stands for no touch. _touchedCharacter is kept after a tap, until the next touch begins or,
  // at the latest, replaces it.
  _touchId = -1;
  _tapPending = false;
  return false;
}

void PECharacterPickerLayer::removeDragImage() {
  if (_dragImage == nullptr) return;
  _dragImage->removeFromParent();
  _dragImage = nullptr;
}

void PECharacterPickerLayer::onScrolled(PEScrollingLayer* /*layer*/) {
  // The selection may be null here, so the delegate has to allow for that.
  if (delegate != nullptr) delegate->onCharacterListScrolled(_selectedCharacter);
}

void PECharacterPickerLayer::onButtonTapped(PEButton* button) {
  if (button != nullptr && button->getTag() == kAddButtonTag) addNewCharacter();
}

void PECharacterPickerLayer::addNewCharacter() {
  // The pose editor on a new character is the program editor's to open.
  if (onAddCharacter) onAddCharacter();
}
