/*
 * Keeps one quad of a label's atlas page in step with a sprite node. updateTransform turns the
 * node's matrix into four corners, updateColor turns the displayed colour and the visible flag
 * into vertex colours, and both copy the shared _quad into the page at _atlasIndex. Without an
 * atlas nothing reaches a page.
 */
#include "engine/2d/LabelLetter.h"

#include <new>

#include "engine/renderer/TextureAtlas.h"

namespace engine {

LabelLetter* LabelLetter::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  auto* letter = new (std::nothrow) LabelLetter();
  if (letter == nullptr) return nullptr;
  const bool made = texture != nullptr ? letter->initWithTexture(texture, rect, rotated) : letter->init();
  if (!made) {
    delete letter;
    return nullptr;
  }
  // The node itself is never visited for drawing: its page draws its quad.
  if (texture != nullptr) letter->Sprite::setVisible(false);
  letter->autorelease();
  return letter;
}

// Hiding works through alpha: updateColor writes opacity 0 into the page quad, since a textured
// letter has the sprite's own flag off from creation.
void LabelLetter::setVisible(bool visible) {
  _letterVisible = visible;
  updateColor();
}

void LabelLetter::draw(Renderer* /*renderer*/, const Mat4& /*transform*/, uint32_t /*flags*/) {}

void LabelLetter::updateTransform() {
  if (isDirty()) {
    _transformToBatch = getNodeToParentTransform();
    const Size& size = _rect.size;
    const float x1 = _offsetPosition.x;
    const float y1 = _offsetPosition.y;
    const float x2 = x1 + size.width;
    const float y2 = y1 + size.height;
    const float* m = _transformToBatch.m;
    const float z = _positionZ;
    // Applies the column-major matrix in 2D and keeps the node's own z. With m[0] 2, m[4] 0 and
    // m[12] 10, x 5 lands at 20.
    auto corner = [m, z](float x, float y) {
      return Vec3(x * m[0] + y * m[4] + m[12], x * m[1] + y * m[5] + m[13], z);
    };
    _quad.bl.vertices = corner(x1, y1);
    _quad.br.vertices = corner(x2, y1);
    _quad.tl.vertices = corner(x1, y2);
    _quad.tr.vertices = corner(x2, y2);
    if (_textureAtlas != nullptr) _textureAtlas->updateQuad(&_quad, _atlasIndex);
    _recursiveDirty = false;
    setDirty(false);
  }
  Node::updateTransform();
}

void LabelLetter::updateColor() {
  if (_textureAtlas == nullptr) return;
  const uint8_t opacity = _letterVisible ? _displayedOpacity : 0;
  Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, opacity);
  // Premultiplies: red 200 at opacity 128 becomes 100, and a hidden letter becomes all zeros.
  if (_opacityModifyRGB) {
    color.r = static_cast<uint8_t>(color.r * opacity / 255.0f);
    color.g = static_cast<uint8_t>(color.g * opacity / 255.0f);
    color.b = static_cast<uint8_t>(color.b * opacity / 255.0f);
  }
  _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = color;
  _textureAtlas->updateQuad(&_quad, _atlasIndex);
}

}  // namespace engine
