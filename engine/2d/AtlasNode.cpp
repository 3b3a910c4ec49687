/*
 * Draws tiles from one texture through a retained atlas and a single quad command. Both init
 * functions end in initWithTexture, which makes the atlas and then derives blend mode, opacity
 * folding and tile counts from its texture, so the atlas has to be in place first. While opacity
 * is folded into the colour, getColor returns _colorUnmodified and a new opacity rescales from it.
 * draw submits _quadsToDraw quads, a count kept apart from the atlas's own total.
 */
#include "engine/2d/AtlasNode.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/NodeProgramState.h"
#include "engine/base/Director.h"
#include "engine/base/VertexTypes.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/ProgramType.h"

namespace engine {

AtlasNode* AtlasNode::create(const std::string& tileFile, int tileWidth, int tileHeight, int itemsToRender) {
  return autoreleasedAfter(new (std::nothrow) AtlasNode(), [&](AtlasNode* node) {
    return node->initWithTileFile(tileFile, tileWidth, tileHeight, itemsToRender);
  });
}

AtlasNode::AtlasNode() {
  // The offsets follow V3F_C4B_T2F: three floats take bytes 0 to 11, four colour bytes 12 to 15,
  // two floats 16 to 23. Changing that struct means changing this layout too.
  auto* state = newNodeProgramState(backend::ProgramType::POSITION_TEXTURE_COLOR,
                                    {{"a_position", backend::VertexFormat::FLOAT3, 0, false},
                                     {"a_color", backend::VertexFormat::UBYTE4, 12, true},
                                     {"a_texCoord", backend::VertexFormat::FLOAT2, 16, false}},
                                    sizeof(V3F_C4B_T2F));
  setProgramState(state);
  state->release();
  _quadCommand.getPipelineDescriptor().programState = state;
  _mvpMatrixLocation = state->getUniformLocation("u_MVPMatrix");
  _textureLocation = state->getUniformLocation("u_texture");
}

AtlasNode::~AtlasNode() {
  if (_textureAtlas != nullptr) _textureAtlas->release();
}

bool AtlasNode::initWithTileFile(const std::string& tileFile, int tileWidth, int tileHeight,
                                 int itemsToRender) {
  Texture2D* texture = _director->getTextureCache()->addImage(tileFile);
  return initWithTexture(texture, tileWidth, tileHeight, itemsToRender);
}

bool AtlasNode::initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender) {
  _itemWidth = tileWidth;
  _itemHeight = tileHeight;
  _colorUnmodified = Color3B::WHITE;
  _isOpacityModifyRGB = true;
  _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  if (texture == nullptr) return false;

  auto* atlas = new (std::nothrow) TextureAtlas();
  setTextureAtlas(atlas);
  if (atlas == nullptr) return false;
  // The node's own reference from setTextureAtlas remains, so after a failure below the destructor
  // still lets go of the atlas.
  atlas->release();
  if (!atlas->initWithTexture(texture, itemsToRender)) return false;

  updateBlendFunc();
  updateOpacityModifyRGB();
  calculateMaxItems();
  _quadsToDraw = itemsToRender;
  return true;
}

void AtlasNode::setTextureAtlas(TextureAtlas* textureAtlas) {
  // Retaining before releasing matters when the same atlas is set again: the other order could
  // destroy it before it is kept.
  if (textureAtlas != nullptr) textureAtlas->retain();
  if (_textureAtlas != nullptr) _textureAtlas->release();
  _textureAtlas = textureAtlas;
}

void AtlasNode::calculateMaxItems() {
  Texture2D* texture = getTexture();
  const Size size = _ignoreContentScaleFactor ? texture->getContentSizeInPixels() : texture->getContentSize();
  // Partial tiles are cut off: a 100-wide texture with 32-wide tiles gives 3 per row. Texture size
  // and item size must be in the same unit, pixels or points.
  _itemsPerRow = static_cast<int>(size.width / static_cast<float>(_itemWidth));
  _itemsPerColumn = static_cast<int>(size.height / static_cast<float>(_itemHeight));
}

void AtlasNode::updateBlendFunc() {
  const bool premultiplied = getTexture()->hasPremultipliedAlpha();
  _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
  setOpacityModifyRGB(premultiplied);
}

void AtlasNode::updateOpacityModifyRGB() { _isOpacityModifyRGB = getTexture()->hasPremultipliedAlpha(); }

Texture2D* AtlasNode::getTexture() const {
  return _textureAtlas != nullptr ? _textureAtlas->getTexture() : nullptr;
}

void AtlasNode::setTexture(Texture2D* texture) {
  _textureAtlas->setTexture(texture);
  updateBlendFunc();
  updateOpacityModifyRGB();
}

const Color3B& AtlasNode::getColor() const {
  return _isOpacityModifyRGB ? _colorUnmodified : Node::getColor();
}

void AtlasNode::setColor(const Color3B& color) {
  _colorUnmodified = color;
  Color3B stored = color;
  if (_isOpacityModifyRGB) {
    // Integer arithmetic rounds down: a red of 200 at opacity 128 is stored as 200 * 128 / 255 =
    // 100.
    stored.r = static_cast<uint8_t>(stored.r * _displayedOpacity / 255);
    stored.g = static_cast<uint8_t>(stored.g * _displayedOpacity / 255);
    stored.b = static_cast<uint8_t>(stored.b * _displayedOpacity / 255);
  }
  Node::setColor(stored);
}

void AtlasNode::setOpacity(uint8_t opacity) {
  Node::setOpacity(opacity);
  // Starts from the unscaled colour, so repeated opacity changes do not darken it step by step.
  // The base call comes first because setColor scales by the displayed opacity.
  if (_isOpacityModifyRGB) setColor(_colorUnmodified);
}

void AtlasNode::setOpacityModifyRGB(bool value) {
  // Read under the old flag, which decides whether the plain colour sits in _colorUnmodified or on
  // the node; flipping the flag first could pick up the wrong one.
  const Color3B kept = getColor();
  _isOpacityModifyRGB = value;
  setColor(kept);
}

void AtlasNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  if (_textureAtlas == nullptr || _textureAtlas->getTotalQuads() == 0) return;
  Texture2D* texture = getTexture();
  _programState->setTexture(_textureLocation, 0, texture->getBackendTexture());
  const Mat4& projection = _director->getMatrix(MATRIX_STACK_TYPE::PROJECTION);
  // Only the projection goes in, because the node's transform is applied to the quads themselves.
  _programState->setUniform(_mvpMatrixLocation, projection.m, sizeof(projection.m));
  // The renderer applies the transform to the quads as it batches them.
  _quadCommand.init(_globalZOrder, texture, _blendFunc, _textureAtlas->getQuads(),
                    static_cast<int>(_quadsToDraw), transform, flags);
  renderer->addCommand(&_quadCommand);
}

}  // namespace engine
