// Keeping a batch node's atlas in step with its sprites: appending and
// removing quads with their sprites, growing the atlas, and re-ordering the
// quads into the scene-graph order after children changed z-order.
#include <algorithm>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/base/SceneChanges.h"
#include "engine/renderer/TextureAtlas.h"

namespace engine {

namespace {

// Keeps three records in agreement: the order of _descendants, the atlas index stored in each
// sprite, and the position of its quad in the atlas. Adding a sprite appends it at the end of all
// three and marks the order dirty; sortAllChildren later walks the tree and swaps entries into
// drawing order. Removal takes a sprite out of all three at once and renumbers those behind it.
// The cast here filters what enters the batch, while the ordering code casts statically and relies
// on finding sprites.
Sprite* asSprite(Node* node) { return dynamic_cast<Sprite*>(node); }

}  // namespace

// A null child fails the cast too and is ignored. After the base call has attached the child,
// appendChild gives quads to it and to the sprites below it.
void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
  Sprite* sprite = asSprite(child);
  // Only sprites can keep a quad in the atlas.
  if (sprite == nullptr) return;
  Node::addChild(child, zOrder, tag);
  appendChild(sprite);
}

void SpriteBatchNode::addChild(Node* child, int zOrder, const std::string& name) {
  Sprite* sprite = asSprite(child);
  if (sprite == nullptr) return;
  Node::addChild(child, zOrder, name);
  appendChild(sprite);
}

// The atlas goes first: Node::removeChild may drop the last reference to the sprite, whose index
// and children are still needed here.
void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
  Sprite* sprite = asSprite(child);
  if (sprite == nullptr) return;
  removeSpriteFromAtlas(sprite);
  Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeChildAtIndex(int64_t index, bool cleanup) {
  removeChild(_children.at(static_cast<size_t>(index)), cleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
  // Covers sprites at every depth, not just direct children. It has to run before the base call,
  // since _descendants does not retain its sprites.
  for (Sprite* sprite : _descendants) sprite->setBatchNode(nullptr);
  Node::removeAllChildrenWithCleanup(cleanup);
  _descendants.clear();
  _textureAtlas->removeAllQuads();
}

// An unchanged z-order returns early and so causes no new sort.
void SpriteBatchNode::reorderChild(Node* child, int zOrder) {
  if (zOrder == child->getLocalZOrder()) return;
  Node::reorderChild(child, zOrder);
}

void SpriteBatchNode::sortAllChildren() {
  if (!_reorderChildDirty) return;
  sortNodes(_children);
  // Each subtree is sorted before the index walk, because updateAtlasIndex depends on siblings
  // being in z-order. One counter then runs through the whole tree from 0.
  for (Node* child : _children) child->sortAllChildren();
  int64_t index = 0;
  for (Node* child : _children) updateAtlasIndex(static_cast<Sprite*>(child), &index);
  _reorderChildDirty = false;
}

void SpriteBatchNode::reserveCapacity(int64_t newCapacity) {
  if (_textureAtlas->getCapacity() < newCapacity) _textureAtlas->resizeCapacity(newCapacity);
}

// The added 4 makes even tiny atlases grow: 0 becomes 1 and 1 becomes 2, while the default 29
// becomes 40 and then 54.
void SpriteBatchNode::increaseAtlasCapacity() {
  // About a third more each time keeps appends amortised.
  _textureAtlas->resizeCapacity((_textureAtlas->getCapacity() * 4 + 4) / 3);
}

// Appends parent first, then its children, whatever their z-order; the dirty flag leaves the
// proper order to the next sortAllChildren.
void SpriteBatchNode::appendChild(Sprite* sprite) {
  _reorderChildDirty = true;
  noteSceneChanged();
  sprite->setBatchNode(this);
  sprite->setDirty(true);
  if (_textureAtlas->getTotalQuads() == _textureAtlas->getCapacity()) increaseAtlasCapacity();
  _descendants.push_back(sprite);
  // The new index is the last position in _descendants, so with five sprites present the sixth
  // gets index 5. This needs _descendants and the atlas to hold equally many entries.
  const auto index = static_cast<int64_t>(_descendants.size() - 1);
  sprite->setAtlasIndex(static_cast<uint32_t>(index));
  _textureAtlas->insertQuad(&sprite->getQuad(), index);
  for (Node* child : sprite->getChildren()) {
    if (Sprite* childSprite = asSprite(child)) appendChild(childSprite);
  }
}

void SpriteBatchNode::removeSpriteFromAtlas(Sprite* sprite) {
  _textureAtlas->removeQuadAtIndex(sprite->getAtlasIndex());
  sprite->setBatchNode(nullptr);
  auto found = std::find(_descendants.begin(), _descendants.end(), sprite);
  if (found != _descendants.end()) {
    // Sprites behind the removed one move down by one: taking out index 2 of 0 to 4 turns 3 into 2
    // and 4 into 3. The children are removed afterwards, using their already corrected indices.
    for (auto later = found + 1; later != _descendants.end(); ++later) {
      (*later)->setAtlasIndex((*later)->getAtlasIndex() - 1);
    }
    _descendants.erase(found);
  }
  for (Node* child : sprite->getChildren()) {
    if (Sprite* childSprite = asSprite(child)) removeSpriteFromAtlas(childSprite);
  }
}

void SpriteBatchNode::insertQuadFromSprite(Sprite* sprite, int64_t index) { placeQuad(sprite, index, true); }

void SpriteBatchNode::updateQuadFromSprite(Sprite* sprite, int64_t index) { placeQuad(sprite, index, false); }

void SpriteBatchNode::placeQuad(Sprite* sprite, int64_t index, bool insert) {
  // Grows until the index fits and at least one slot is free, even for a plain update. From
  // capacity 29, index 40 needs two steps, 40 and then 54.
  while (index >= _textureAtlas->getCapacity() ||
         _textureAtlas->getCapacity() == _textureAtlas->getTotalQuads()) {
    increaseAtlasCapacity();
  }
  // Batch and index are set before updateTransform, which writes the quad to that place.
  sprite->setBatchNode(this);
  sprite->setAtlasIndex(static_cast<uint32_t>(index));
  if (insert) _textureAtlas->insertQuad(&sprite->getQuad(), index);
  // Writes the transformed quad at the index.
  sprite->setDirty(true);
  sprite->updateTransform();
}

// Here z serves both as atlas index and as z-order. The child goes before the first descendant
// whose index is at least z: with indices 0, 3 and 7, a z of 5 lands between 3 and 7. No quad is
// inserted.
SpriteBatchNode* SpriteBatchNode::addSpriteWithoutQuad(Sprite* child, uint32_t z, int tag) {
  child->setAtlasIndex(z);
  auto position = std::find_if(_descendants.begin(), _descendants.end(),
                               [z](const Sprite* sprite) { return sprite->getAtlasIndex() >= z; });
  _descendants.insert(position, child);
  // The qualified call bypasses this class's addChild, which would append a quad. Clearing the
  // flag afterwards keeps sortAllChildren from moving entries until something marks the order
  // dirty again.
  Node::addChild(child, static_cast<int>(z), tag);
  _reorderChildDirty = false;
  return this;
}

// Slots below the counter are final, so a swap only disturbs sprites still to be placed. A sprite
// at 4 with the counter at 2 trades places with the one at 2, and the counter moves on to 3.
void SpriteBatchNode::placeInAtlas(Sprite* sprite, int64_t* currentIndex) {
  const int64_t oldIndex = sprite->getAtlasIndex();
  sprite->setAtlasIndex(static_cast<uint32_t>(*currentIndex));
  if (oldIndex != *currentIndex) swap(oldIndex, *currentIndex);
  ++*currentIndex;
}

// Expects sorted children that are all sprites. The sprite is placed just before its first child
// with z of 0 or more: childless children with z -2, -1 and 3, counted from 0, get 0, 1 and 3, and
// the sprite gets 2.
void SpriteBatchNode::updateAtlasIndex(Sprite* sprite, int64_t* currentIndex) {
  const auto& children = sprite->getChildren();
  if (children.empty()) {
    placeInAtlas(sprite, currentIndex);
    return;
  }
  bool placed = false;
  if (children.front()->getLocalZOrder() >= 0) {
    placeInAtlas(sprite, currentIndex);
    placed = true;
  }
  for (Node* child : children) {
    if (!placed && child->getLocalZOrder() >= 0) {
      placeInAtlas(sprite, currentIndex);
      placed = true;
    }
    updateAtlasIndex(static_cast<Sprite*>(child), currentIndex);
  }
  // Reached unplaced only when all children have negative z; the sprite then comes after them.
  if (!placed) placeInAtlas(sprite, currentIndex);
}

void SpriteBatchNode::swap(int64_t oldIndex, int64_t newIndex) {
  V3F_C4B_T2F_Quad* quads = _textureAtlas->getQuads();
  noteSceneChanged();
  std::swap(quads[oldIndex], quads[newIndex]);
  // Only the displaced sprite is renumbered here, as placeInAtlas has already set the index of the
  // one being moved. This must read _descendants before the entries are exchanged.
  _descendants[static_cast<size_t>(newIndex)]->setAtlasIndex(static_cast<uint32_t>(oldIndex));
  std::swap(_descendants[static_cast<size_t>(oldIndex)], _descendants[static_cast<size_t>(newIndex)]);
}

// Renumbers sprites without moving quads or _descendants, and returns the next free index. The
// batch itself takes no number. For one child with children at z -1 and 2, starting at 0, the
// order is the -1 child, the parent, the 2 child, and the result is 3.
int64_t SpriteBatchNode::rebuildIndexInOrder(Node* parent, int64_t index) {
  for (Node* child : parent->getChildren()) {
    if (child != nullptr && child->getLocalZOrder() < 0) index = rebuildIndexInOrder(child, index);
  }
  if (parent != this) {
    static_cast<Sprite*>(parent)->setAtlasIndex(static_cast<uint32_t>(index));
    ++index;
  }
  for (Node* child : parent->getChildren()) {
    if (child != nullptr && child->getLocalZOrder() >= 0) index = rebuildIndexInOrder(child, index);
  }
  return index;
}

int64_t SpriteBatchNode::highestAtlasIndexInChild(Sprite* sprite) {
  while (!sprite->getChildren().empty()) sprite = static_cast<Sprite*>(sprite->getChildren().back());
  return sprite->getAtlasIndex();
}

int64_t SpriteBatchNode::lowestAtlasIndexInChild(Sprite* sprite) {
  while (!sprite->getChildren().empty()) sprite = static_cast<Sprite*>(sprite->getChildren().front());
  return sprite->getAtlasIndex();
}

// Works out an atlas position from the sprite's place among its siblings, so it must already be in
// its parent's child list. The z passed in decides the side of the parent, not the sprite's stored
// z-order.
int64_t SpriteBatchNode::atlasIndexForChild(Sprite* sprite, int z) {
  Node* parent = sprite->getParent();
  if (parent == nullptr) return 0;
  const auto& siblings = parent->getChildren();
  auto found = std::find(siblings.begin(), siblings.end(), sprite);
  // A sprite that is not among its parent's children goes to the end of the atlas.
  if (found == siblings.end()) return _textureAtlas->getTotalQuads();
  const auto position = found - siblings.begin();
  Sprite* previous =
      position > 0 ? static_cast<Sprite*>(siblings[static_cast<size_t>(position - 1)]) : nullptr;
  if (parent == this) return position == 0 ? 0 : highestAtlasIndexInChild(previous) + 1;
  auto* parentSprite = static_cast<Sprite*>(parent);
  // With the parent at 5, a first child with z -1 gets 5, the parent's own slot, and one with z 1
  // gets 6.
  if (position == 0) return z < 0 ? parentSprite->getAtlasIndex() : parentSprite->getAtlasIndex() + 1;
  // On the same side of the parent as the previous sibling, the sprite follows that sibling.
  // Otherwise, as for the first non-negative child after negative ones, it goes directly behind
  // the parent.
  if ((previous->getLocalZOrder() < 0) == (z < 0)) return highestAtlasIndexInChild(previous) + 1;
  return parentSprite->getAtlasIndex() + 1;
}

}  // namespace engine
