// Creation, texture, blend and program of a batch node, and its drawing.
// Keeping the atlas in the scene-graph order is in SpriteBatchNodeAtlas.cpp.
#include "engine/2d/SpriteBatchNode.h"

#include <cstdio>
#include <new>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteVertexLayout.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/shaders/FragmentShaders2D.h"
#include "engine/renderer/shaders/VertexShaders2D.h"

namespace engine {

// Builds a batch node around one texture atlas and submits the whole atlas as a single quad
// command. Both factories end in initWithTexture, which creates the atlas first, then derives the
// blend function from its texture and sets up the program. Program state, pipeline descriptor,
// vertex layout and uniform locations are replaced together, because draw uses them as one set. On
// each visit the pending sort runs first, then the children refresh their quads, and only then is
// the atlas handed to the renderer.
SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int64_t capacity) {
  auto* batch = new (std::nothrow) SpriteBatchNode();
  if (batch == nullptr) return nullptr;
  if (!batch->initWithTexture(texture, capacity)) {
    delete batch;
    return nullptr;
  }
  batch->autorelease();
  return batch;
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& fileImage, int64_t capacity) {
  auto* batch = new (std::nothrow) SpriteBatchNode();
  if (batch == nullptr) return nullptr;
  if (!batch->initWithFile(fileImage, capacity)) {
    delete batch;
    return nullptr;
  }
  batch->autorelease();
  return batch;
}

SpriteBatchNode::~SpriteBatchNode() {
  if (_textureAtlas != nullptr) _textureAtlas->release();
}

// Starts with an empty texture. The capacity of 0 is below 1, so initWithTexture replaces it with
// DEFAULT_CAPACITY, 29 quads.
bool SpriteBatchNode::init() {
  auto* texture = new Texture2D();
  texture->autorelease();
  return initWithTexture(texture, 0);
}

// A null result from the cache makes initWithTexture return false, and create then deletes the
// node and returns null.
bool SpriteBatchNode::initWithFile(const std::string& fileImage, int64_t capacity) {
  return initWithTexture(Director::getInstance()->getTextureCache()->addImage(fileImage), capacity);
}

// Fails only for a null texture, and does so before any member is touched.
bool SpriteBatchNode::initWithTexture(Texture2D* texture, int64_t capacity) {
  if (texture == nullptr) return false;
  _blendFunc =
      texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
  if (capacity < 1) capacity = DEFAULT_CAPACITY;
  // A repeated init drops the atlas of the previous one, so the node keeps a single reference for
  // the destructor to release.
  if (_textureAtlas != nullptr) _textureAtlas->release();
  _textureAtlas = new TextureAtlas();
  _textureAtlas->initWithTexture(texture, capacity);
  // Must follow the atlas setup, because it reads the texture back from the atlas.
  updateBlendFunc();
  _children.reserve(static_cast<size_t>(capacity));
  _descendants.reserve(static_cast<size_t>(capacity));
  // The result is not checked: without a graphics device the init still succeeds and the node
  // simply has no program.
  updateShaders(VS_POSITION_TEXTURE_COLOR, FS_TEXTURE_COLOR);
  return true;
}

// The node holds one reference to its atlas. Passing the current atlas returns early and leaves
// its count alone.
void SpriteBatchNode::setTextureAtlas(TextureAtlas* textureAtlas) {
  if (textureAtlas == _textureAtlas) return;
  if (textureAtlas != nullptr) textureAtlas->retain();
  if (_textureAtlas != nullptr) _textureAtlas->release();
  _textureAtlas = textureAtlas;
}

Texture2D* SpriteBatchNode::getTexture() const { return _textureAtlas->getTexture(); }

// Replaces the blend function as well, so a custom one given to setBlendFunc has to be set again
// after a texture change.
void SpriteBatchNode::setTexture(Texture2D* texture) {
  _textureAtlas->setTexture(texture);
  updateBlendFunc();
}

// A missing texture counts as not premultiplied. The blend function and the opacity flag are set
// from the same value, so that colours are multiplied by opacity exactly when the blending expects
// it.
void SpriteBatchNode::updateBlendFunc() {
  const Texture2D* texture = _textureAtlas->getTexture();
  const bool premultiplied = texture != nullptr && texture->hasPremultipliedAlpha();
  _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
  Node::setOpacityModifyRGB(premultiplied);
}

void SpriteBatchNode::setProgramState(backend::ProgramState* programState) {
  Node::setProgramState(programState);
  // The quad command keeps its own pointer to the program state. The layout and the uniform
  // locations are then looked up again, as they belong to the previous program.
  _quadCommand.getPipelineDescriptor().programState = _programState;
  setVertexLayout();
  setUniformLocations();
}

void SpriteBatchNode::updateShaders(const std::string& vertexShader, const std::string& fragmentShader) {
  // Headless (no graphics device) the node keeps no program and draws nothing.
  auto* device = backend::Device::getInstance();
  if (device == nullptr) return;
  auto* program = device->newProgram(vertexShader, fragmentShader);
  if (program == nullptr) return;
  // The old state is released only once the new program exists, so a failed newProgram leaves the
  // node with its previous program.
  if (_programState != nullptr) _programState->release();
  _programState = new backend::ProgramState(program);
  _quadCommand.getPipelineDescriptor().programState = _programState;
  program->release();
  setVertexLayout();
  setUniformLocations();
}

void SpriteBatchNode::setVertexLayout() { setSpriteVertexLayout(_programState); }

void SpriteBatchNode::setUniformLocations() {
  if (_programState == nullptr) return;
  _mvpMatrixLocation = _programState->getUniformLocation("u_MVPMatrix");
  _textureLocation = _programState->getUniformLocation("u_texture");
}

std::string SpriteBatchNode::getDescription() const {
  char text[64];
  std::snprintf(text, sizeof(text), "<SpriteBatchNode | tag = %d>", _tag);
  return text;
}

// An invisible node returns before sorting, so a pending reorder waits until it is shown. Sorting
// precedes draw because it moves quads within the atlas.
void SpriteBatchNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!_visible) return;
  sortAllChildren();
  const uint32_t flags = processParentFlags(parentTransform, parentFlags);
  if (!isVisitableByVisitingCamera()) return;
  // The children are not visited: the atlas draws them.
  _director->pushMatrix(MATRIX_STACK_TYPE::MODELVIEW);
  _director->loadMatrix(MATRIX_STACK_TYPE::MODELVIEW, _modelViewTransform);
  draw(renderer, _modelViewTransform, flags);
  _director->popMatrix(MATRIX_STACK_TYPE::MODELVIEW);
}

void SpriteBatchNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  // Without a program (no graphics device) there is nothing to draw with.
  if (_programState == nullptr || _textureAtlas->getTotalQuads() == 0) return;
  // Brings the quads up to date before the command below is given the atlas's quad array.
  for (Node* child : _children) child->updateTransform();
  const Mat4& projection = _director->getMatrix(MATRIX_STACK_TYPE::PROJECTION);
  // Only the projection goes into the uniform; the node's model-view transform travels with the
  // quad command.
  _programState->setUniform(_mvpMatrixLocation, projection.m, sizeof(projection.m));
  Texture2D* texture = _textureAtlas->getTexture();
  _programState->setTexture(_textureLocation, 0, texture->getBackendTexture());
  _quadCommand.init(_globalZOrder, texture->getBackendTexture(), _blendFunc, _textureAtlas->getQuads(),
                    static_cast<int>(_textureAtlas->getTotalQuads()), transform, flags);
  renderer->addCommand(&_quadCommand);
}

}  // namespace engine
