/*
 * Builds the column of icons from the character list and rebuilds it whole on a new list or
 * height. Each layer retains its characters until they are replaced or it is destroyed, while the
 * selection is a bare pointer. The drop area's state is file-wide, so it is shared by all layers
 * and outlives them.
 */
#include "editor/PECharacterPickerLayer.h"

#include <algorithm>

#include "engine/2d/Sprite.h"
#include "stage/PECharacter.h"

namespace {

bool dropAreaVisible = false;
int dropAreaChanges = 0;

constexpr uint8_t kDimmedOpacity = 60;

}  // namespace

PECharacterPickerLayer* PECharacterPickerLayer::create(engine::Layer* /*rootLayer*/,
                                                       engine::Layer* /*contentLayer*/, float width,
                                                       float height, float gap) {
  auto* layer = new PECharacterPickerLayer();
  // Not autoreleased yet, so a failed layer is deleted directly.
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->setContentSize(engine::Size(width, height));
  layer->_gap = gap;
  layer->autorelease();
  return layer;
}

PECharacterPickerLayer::~PECharacterPickerLayer() {
  for (PECharacter* character : _characters) character->release();
}

void PECharacterPickerLayer::setCharacters(const std::vector<PECharacter*>& characters) {
  // Retaining first keeps a character that is in both lists from reaching zero references.
  for (PECharacter* character : characters) character->retain();
  for (PECharacter* character : _characters) character->release();
  _characters = characters;
  // Compares pointers only, so a selection released just above is not dereferenced.
  if (std::find(_characters.begin(), _characters.end(), _selected) == _characters.end()) {
    _selected = _characters.empty() ? nullptr : _characters.front();
  }
  layoutEntries();
}

// Neither retained nor checked against the list; the next setCharacters replaces it if absent
// there.
void PECharacterPickerLayer::selectCharacter(PECharacter* character) { _selected = character; }

void PECharacterPickerLayer::setEnabled(bool enabled) {
  _enabled = enabled;
  for (engine::Node* entry : _entries) entry->setOpacity(enabled ? 255 : kDimmedOpacity);
}

void PECharacterPickerLayer::setAddButtonVisible(bool visible) { _addButtonVisible = visible; }

void PECharacterPickerLayer::resizeHeight(float height) {
  setContentSize(engine::Size(getContentSize().width, height));
  layoutEntries();
}

void PECharacterPickerLayer::layoutEntries() {
  for (engine::Node* entry : _entries) entry->removeFromParent();
  _entries.clear();
  const engine::Size size = getContentSize();
  // With height 300 and gap 15, the top edges fall at 285, 206 and 127.
  float top = size.height - _gap;
  for (PECharacter* character : _characters) {
    engine::Node* entry = character->createIconSprite(kEntrySize, kEntrySize);
    // An empty node keeps the slot, so entries and characters share indexes.
    if (entry == nullptr) entry = engine::Node::create();
    entry->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    entry->setPosition(size.width / 2, top);
    entry->setOpacity(_enabled ? 255 : kDimmedOpacity);
    addChild(entry);
    _entries.push_back(entry);
    top -= kEntrySize + _gap;
  }
}

void PECharacterPickerLayer::setDropAreaVisible(bool visible) {
  if (visible == dropAreaVisible) return;
  dropAreaVisible = visible;
  ++dropAreaChanges;
}

bool PECharacterPickerLayer::isDropAreaVisible() { return dropAreaVisible; }

int PECharacterPickerLayer::getDropAreaChangeCount() { return dropAreaChanges; }

// Hides the area without counting it as a change.
void PECharacterPickerLayer::resetDropArea() {
  dropAreaVisible = false;
  dropAreaChanges = 0;
}
