// The side of a sprite that a SpriteBatchNode drives: the dirty marks its
// transform setters leave, its quad in the batch's atlas, and keeping the
// atlas in step as children come, go and change order.
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/base/SceneChanges.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"

namespace engine {

// ---- Transform setters: the node's change, then the quad is due ----

void Sprite::markDirty() {
  // _recursiveDirty doubles as "already marked", so several setters in a row cost one walk over
  // the children. This holds because updateTransform clears the flag once the quad is written; a
  // path that updates the quad and leaves the flag set would make later setters return here
  // without effect.
  if (_recursiveDirty) return;
  _recursiveDirty = true;
  noteSceneChanged();
  setDirty(true);
  // A child's _transformToBatch is multiplied from its parent's, so moving this sprite makes the
  // quads of its sprite descendants stale too.
  if (!_children.empty()) setDirtyRecursively(true);
}

void Sprite::setScaleX(float scaleX) {
  Node::setScaleX(scaleX);
  markDirty();
}

void Sprite::setScaleY(float scaleY) {
  // A render target's sprite is flipped through its texture coordinates, not
  // through a negative scale.
  if (scaleY < 0 && _texture != nullptr && _texture->isRenderTarget()) scaleY = -scaleY;
  Node::setScaleY(scaleY);
  markDirty();
}

void Sprite::setScale(float scale) {
  Node::setScale(scale);
  markDirty();
}

void Sprite::setScale(float scaleX, float scaleY) {
  Node::setScale(scaleX, scaleY);
  markDirty();
}

void Sprite::setPosition(const Vec2& position) {
  Node::setPosition(position);
  markDirty();
}

void Sprite::setPosition(float x, float y) {
  Node::setPosition(x, y);
  markDirty();
}

void Sprite::setPositionZ(float positionZ) {
  // The depth is written into the z of all four corners, so it makes the quad due like any move.
  Node::setPositionZ(positionZ);
  markDirty();
}

void Sprite::setSkewX(float skewX) {
  Node::setSkewX(skewX);
  markDirty();
}

void Sprite::setSkewY(float skewY) {
  Node::setSkewY(skewY);
  markDirty();
}

void Sprite::setAnchorPoint(const Vec2& anchor) {
  Node::setAnchorPoint(anchor);
  markDirty();
}

void Sprite::setVisible(bool visible) {
  // Visibility lives in the quad as well: updateTransform collapses the corners of a hidden
  // sprite, so showing or hiding needs a new quad.
  Node::setVisible(visible);
  markDirty();
}

void Sprite::setRotation(float rotation) {
  Node::setRotation(rotation);
  markDirty();
}

void Sprite::setRotationSkewX(float rotationX) {
  Node::setRotationSkewX(rotationX);
  markDirty();
}

void Sprite::setRotationSkewY(float rotationY) {
  Node::setRotationSkewY(rotationY);
  markDirty();
}

void Sprite::setIgnoreAnchorPointForPosition(bool value) { Node::setIgnoreAnchorPointForPosition(value); }

// ---- Batch membership ----

void Sprite::setBatchNode(SpriteBatchNode* spriteBatchNode) {
  _batchNode = spriteBatchNode;
  if (spriteBatchNode != nullptr) {
    _renderMode = RenderMode::QUAD_BATCHNODE;
    // The identity stands only until updateTransform computes the real matrix. Joining touches
    // neither _atlasIndex nor the dirty marks.
    _transformToBatch = Mat4::IDENTITY;
    _textureAtlas = spriteBatchNode->getTextureAtlas();
    return;
  }
  // Null may also reach a sprite that is in no batch; a nine-slice one then keeps its mode and its
  // mesh.
  if (_renderMode != RenderMode::SLICE9) {
    _renderMode = RenderMode::QUAD;
    // The mesh may still be a polygon's; plain sprites draw their quad.
    _polyInfo.setQuad(&_quad);
  }
  // The old slot and atlas must go together: with a null _textureAtlas, updateTransform skips
  // updateQuad and cannot write into a slot that is no longer this sprite's.
  _atlasIndex = INDEX_NOT_INITIALIZED;
  _textureAtlas = nullptr;
  _recursiveDirty = false;
  setDirty(false);
  // In a batch the corners held batch coordinates, so they are put back into the sprite's own
  // space. With offset (2, 3) and size 10 x 20, bl becomes (2, 3) and tr (12, 23).
  const float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
  const float x2 = x1 + _rect.size.width, y2 = y1 + _rect.size.height;
  _quad.bl.vertices = Vec3(x1, y1, 0);
  _quad.br.vertices = Vec3(x2, y1, 0);
  _quad.tl.vertices = Vec3(x1, y2, 0);
  _quad.tr.vertices = Vec3(x2, y2, 0);
}

void Sprite::updateTransform() {
  // Parents must be updated before their children, because a child reads its parent sprite's
  // _shouldBeHidden and _transformToBatch below.
  if (isDirty()) {
    Sprite* parentSprite = dynamic_cast<Sprite*>(_parent);
    // Directly under the batch, or without a parent, the node-to-parent matrix is already the
    // matrix to the batch.
    const bool parentIsBatch = _parent == nullptr || _parent == _batchNode;
    if (!_visible || (!parentIsBatch && parentSprite != nullptr && parentSprite->_shouldBeHidden)) {
      // Four equal corners enclose no area, so the sprite keeps its atlas slot but shows nothing.
      // _shouldBeHidden hands this down to child sprites whose own _visible is still true.
      _quad.br.vertices = _quad.tl.vertices = _quad.tr.vertices = _quad.bl.vertices = Vec3(0, 0, 0);
      _shouldBeHidden = true;
    } else {
      _shouldBeHidden = false;
      if (parentIsBatch || parentSprite == nullptr) {
        _transformToBatch = getNodeToParentTransform();
      } else {
        _transformToBatch = parentSprite->_transformToBatch * getNodeToParentTransform();
      }
      const float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
      const float x2 = x1 + _rect.size.width, y2 = y1 + _rect.size.height;
      const float* m = _transformToBatch.m;
      // The matrix is column-major: c0 and c1 are the images of the x and y axes, c3 the
      // translation. With scale 2 and translation (10, 5), corner (3, 4) lands at (3 * 2 + 10, 4 *
      // 2 + 5) = (16, 13).
      const float c0x = m[0], c0y = m[1], c1x = m[4], c1y = m[5], c3x = m[12], c3y = m[13];
      const float z = _positionZ;
      _quad.bl.vertices = Vec3(x1 * c0x + y1 * c1x + c3x, x1 * c0y + y1 * c1y + c3y, z);
      _quad.tl.vertices = Vec3(x1 * c0x + y2 * c1x + c3x, x1 * c0y + y2 * c1y + c3y, z);
      _quad.br.vertices = Vec3(y1 * c1x + x2 * c0x + c3x, y1 * c1y + x2 * c0y + c3y, z);
      _quad.tr.vertices = Vec3(x2 * c0x + y2 * c1x + c3x, x2 * c0y + y2 * c1y + c3y, z);
      setTextureCoords(_rect);
    }
    if (_textureAtlas != nullptr) _textureAtlas->updateQuad(&_quad, _atlasIndex);
    _recursiveDirty = false;
    setDirty(false);
  }
  Node::updateTransform();
}

void Sprite::setDirtyRecursively(bool value) {
  // The value applies to this sprite alone; sprite descendants are marked dirty whatever it is. A
  // child that is not a sprite ends the walk on its branch.
  _recursiveDirty = value;
  setDirty(value);
  for (Node* child : _children) {
    if (auto* sprite = dynamic_cast<Sprite*>(child)) sprite->setDirtyRecursively(true);
  }
}

void Sprite::setReorderChildDirtyRecursively() {
  // Besides saving work, this ends the recursion: the parent marks its own ancestors first, so the
  // loop below finds them already marked. The ancestors need the mark because sortAllChildren
  // returns at once on an unmarked sprite and would never reach this one.
  if (_reorderChildDirty) return;
  _reorderChildDirty = true;
  noteSceneChanged();
  for (Node* node = _parent; node != nullptr && node != _batchNode; node = node->getParent()) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite == nullptr) break;
    sprite->setReorderChildDirtyRecursively();
  }
}

// ---- Children ----

namespace {

// Inside a batch only sprites can keep a quad in the atlas; other nodes are refused.
bool acceptsChild(Sprite::RenderMode mode, Node* child) {
  if (child == nullptr) return false;
  return mode != Sprite::RenderMode::QUAD_BATCHNODE || dynamic_cast<Sprite*>(child) != nullptr;
}

}  // namespace

void Sprite::addChild(Node* child, int zOrder, int tag) {
  if (!acceptsChild(_renderMode, child)) return;
  if (_renderMode == RenderMode::QUAD_BATCHNODE && _batchNode != nullptr) {
    // The cast relies on acceptsChild having checked the type in this mode. The batch is told
    // before the base method adds the child to _children.
    _batchNode->appendChild(static_cast<Sprite*>(child));
    if (!_reorderChildDirty) setReorderChildDirtyRecursively();
  }
  Node::addChild(child, zOrder, tag);
}

void Sprite::addChild(Node* child, int zOrder, const std::string& name) {
  if (!acceptsChild(_renderMode, child)) return;
  if (_renderMode == RenderMode::QUAD_BATCHNODE && _batchNode != nullptr) {
    _batchNode->appendChild(static_cast<Sprite*>(child));
    if (!_reorderChildDirty) setReorderChildDirtyRecursively();
  }
  Node::addChild(child, zOrder, name);
}

void Sprite::removeChild(Node* child, bool cleanup) {
  if (_renderMode == RenderMode::QUAD_BATCHNODE && _batchNode != nullptr) {
    // The batch gets the pointer before the base method lets go of the child.
    if (auto* sprite = dynamic_cast<Sprite*>(child)) _batchNode->removeSpriteFromAtlas(sprite);
  }
  Node::removeChild(child, cleanup);
}

void Sprite::removeAllChildrenWithCleanup(bool cleanup) {
  if (_renderMode == RenderMode::QUAD_BATCHNODE && _batchNode != nullptr) {
    for (Node* child : _children) {
      if (auto* sprite = dynamic_cast<Sprite*>(child)) _batchNode->removeSpriteFromAtlas(sprite);
    }
  }
  Node::removeAllChildrenWithCleanup(cleanup);
}

void Sprite::reorderChild(Node* child, int zOrder) {
  // Only the first reorder since the last sort notifies the batch; until sortAllChildren clears
  // the mark, later ones just go to the base method.
  if (_renderMode == RenderMode::QUAD_BATCHNODE && _batchNode != nullptr && !_reorderChildDirty) {
    setReorderChildDirtyRecursively();
    _batchNode->reorderBatch(true);
  }
  Node::reorderChild(child, zOrder);
}

void Sprite::sortAllChildren() {
  if (!_reorderChildDirty) return;
  sortNodes(_children);
  if (_renderMode == RenderMode::QUAD_BATCHNODE) {
    // In a batch the sort goes down the whole tree, with unmarked sprites returning straight away.
    for (Node* child : _children) child->sortAllChildren();
  }
  _reorderChildDirty = false;
}

}  // namespace engine
