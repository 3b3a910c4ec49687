#include "engine/2d/LayerColor.h"

#include <algorithm>
#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/NodeProgramState.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/ProgramType.h"

namespace engine {

namespace {
// Two triangles over the corners: 0-1-2 and 2-1-3.
constexpr uint16_t kIndices[6] = {0, 1, 2, 2, 1, 3};
}  // namespace

LayerColor* LayerColor::create() {
  return autoreleasedAfter(new (std::nothrow) LayerColor(), [](LayerColor* layer) { return layer->init(); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  return autoreleasedAfter(new (std::nothrow) LayerColor(),
                           [&](LayerColor* layer) { return layer->initWithColor(color, width, height); });
}

LayerColor* LayerColor::create(const Color4B& color) {
  return autoreleasedAfter(new (std::nothrow) LayerColor(),
                           [&](LayerColor* layer) { return layer->initWithColor(color); });
}

LayerColor::LayerColor() {
  auto* state = newNodeProgramState(backend::ProgramType::POSITION_COLOR,
                                    {{"a_position", backend::VertexFormat::FLOAT3, 0, false},
                                     {"a_color", backend::VertexFormat::FLOAT4, 12, false}},
                                    sizeof(Vertex));
  setProgramState(state);
  state->release();
  _customCommand.getPipelineDescriptor().programState = state;
  _mvpMatrixLocation = state->getUniformLocation("u_MVPMatrix");

  _customCommand.createIndexBuffer(CustomCommand::IndexFormat::U_SHORT, 6,
                                   CustomCommand::BufferUsage::STATIC);
  _customCommand.updateIndexBuffer(kIndices, sizeof(kIndices));
  _customCommand.createVertexBuffer(sizeof(Vertex), 4, CustomCommand::BufferUsage::DYNAMIC);
  _customCommand.setDrawType(CustomCommand::DrawType::ELEMENT);
  _customCommand.setPrimitiveType(CustomCommand::PrimitiveType::TRIANGLE);
}

LayerColor::~LayerColor() {
  if (_cover != nullptr) _cover->release();
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
  const Size& window = _director->getWinSize();
  return initWithColor(color, window.width, window.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  setContentSize(_director->getWinSize());
  _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  _displayedColor = _realColor = Color3B(color.r, color.g, color.b);
  _displayedOpacity = _realOpacity = color.a;
  for (auto& corner : _squareVertices) corner = Vec2::ZERO;
  updateColor();
  setContentSize(Size(width, height));
  return true;
}

void LayerColor::setContentSize(const Size& size) {
  _squareVertices[1].x = size.width;
  _squareVertices[2].y = size.height;
  _squareVertices[3] = Vec2(size.width, size.height);
  Layer::setContentSize(size);
}

void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

void LayerColor::changeWidth(float width) { setContentSize(Size(width, _contentSize.height)); }

void LayerColor::changeHeight(float height) { setContentSize(Size(_contentSize.width, height)); }

void LayerColor::updateColor() {
  const Color4F color(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                      _displayedOpacity / 255.0f);
  for (auto& vertex : _vertexData) vertex.color = color;
}

bool LayerColor::drawsNothing() const {
  // Weighted by an alpha of 0, the colour adds nothing and the destination
  // keeps its colour and alpha whole.
  return _displayedOpacity == 0 && _blendFunc.src == backend::BlendFactor::SRC_ALPHA &&
         (_blendFunc.dst == backend::BlendFactor::ONE_MINUS_SRC_ALPHA || _blendFunc.dst == backend::BlendFactor::ONE);
}

void LayerColor::setCover(LayerColor* cover) {
  if (cover == _cover || cover == this) return;
  if (cover != nullptr) cover->retain();
  if (_cover != nullptr) _cover->release();
  _cover = cover;
}

namespace {

// The node's rectangle (0, 0)-(size) in world space, when its transform to
// the world only scales and moves it.
bool worldRectangle(const Node* node, float& left, float& bottom, float& right, float& top) {
  const Mat4 world = node->getNodeToWorldTransform();
  // No rotation, skew or depth: the corners stay on the axes.
  if (world.m[1] != 0 || world.m[2] != 0 || world.m[4] != 0 || world.m[6] != 0 || world.m[3] != 0 ||
      world.m[7] != 0 || world.m[15] != 1)
    return false;
  const Size& size = node->getContentSize();
  left = std::min(world.m[12], world.m[12] + world.m[0] * size.width);
  right = std::max(world.m[12], world.m[12] + world.m[0] * size.width);
  bottom = std::min(world.m[13], world.m[13] + world.m[5] * size.height);
  top = std::max(world.m[13], world.m[13] + world.m[5] * size.height);
  return true;
}

}  // namespace

bool LayerColor::isHiddenByCover() const {
  const LayerColor* cover = _cover;
  if (cover == nullptr || !cover->isVisible() || cover->getGlobalZOrder() != getGlobalZOrder()) return false;
  // The cover replaces every pixel it draws, colour and alpha.
  const BlendFunc& blend = cover->_blendFunc;
  const bool replaces = cover->_displayedOpacity == 255 &&
                        (blend.src == backend::BlendFactor::SRC_ALPHA || blend.src == backend::BlendFactor::ONE) &&
                        (blend.dst == backend::BlendFactor::ONE_MINUS_SRC_ALPHA || blend.dst == backend::BlendFactor::ZERO);
  if (!replaces) return false;
  // And it is drawn after this layer in the same visit: a child drawn after
  // its parent's own draw, or a sibling sorted after it.
  const bool after = cover->getParent() == this
                         ? cover->getLocalZOrder() >= 0
                         : cover->getParent() == getParent() && cover->getSortKey() > getSortKey();
  if (!after) return false;
  float l = 0, b = 0, r = 0, t = 0, cl = 0, cb = 0, cr = 0, ct = 0;
  return worldRectangle(this, l, b, r, t) && worldRectangle(cover, cl, cb, cr, ct) && cl <= l && cb <= b &&
         cr >= r && ct >= t;
}

void LayerColor::draw(Renderer* renderer, const Mat4& /*transform*/, uint32_t /*flags*/) {
  // A software rasteriser pays for every pixel a draw covers, also one it
  // leaves as it was or one drawn over whole later in the frame: most
  // screens' window-sized content layers are clear, and some lie on others.
  if (drawsNothing() || isHiddenByCover()) return;
  // Queued before its data is refreshed: the renderer reads it only when the frame renders.
  _customCommand.init(_globalZOrder, _blendFunc);
  renderer->addCommand(&_customCommand);

  const Mat4& projection = _director->getMatrix(MATRIX_STACK_TYPE::PROJECTION);
  _programState->setUniform(_mvpMatrixLocation, projection.m, sizeof(projection.m));

  for (int i = 0; i < 4; ++i) {
    Vec4 corner(_squareVertices[i].x, _squareVertices[i].y, _positionZ, 1.0f);
    _modelViewTransform.transformVector(&corner);
    _vertexData[i].position = Vec3(corner.x / corner.w, corner.y / corner.w, corner.z / corner.w);
  }
  updateVertexBuffer();
}

void LayerColor::updateVertexBuffer() { _customCommand.updateVertexBuffer(_vertexData, sizeof(_vertexData)); }

}  // namespace engine
