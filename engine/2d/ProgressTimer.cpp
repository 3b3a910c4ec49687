/*
 * Builds and draws the part of a sprite's image that a percentage uncovers, as an indexed triangle
 * fan for the radial type and as one or two strips for the bar type. A new percentage runs
 * updateProgress, which computes points in the unit square, maps them through the sprite's quad,
 * colours them and uploads them to the custom commands; draw then only sets uniforms and queues
 * those commands. The size of _vertexData doubles as a cache key: setters that change the layout
 * empty it, so the next update rebuilds the buffers and the fixed vertices. While it is empty,
 * nothing is drawn.
 */
#include "engine/2d/ProgressTimer.h"

#include <algorithm>
#include <cfloat>
#include <new>

#include "engine/2d/NodeProgramState.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/SceneChanges.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/ProgramType.h"

namespace engine {

namespace {
constexpr float kTwoPi = 6.2831855f;
// Bits of the corner sequence: corner i is (bit 2i + 1, bit 2i), or read from
// the other end when reversed.
constexpr unsigned kCornerBits = 0x4B;
constexpr size_t kVertexSize = sizeof(V2F_C4B_T2F);

float bit(int n) { return static_cast<float>((kCornerBits >> n) & 1u); }

// Moves the span [low, high] of one axis back inside 0..1 without changing its length.
void slideInside(float& low, float& high) {
  // The span must be no longer than 1, or the second step would push low under 0 again. For
  // example, -0.125..0.125 becomes 0..0.25.
  if (low < 0.0f) {
    high += -low;
    low = 0.0f;
  }
  if (high > 1.0f) {
    low -= high - 1.0f;
    high = 1.0f;
  }
}
}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
  auto* timer = new (std::nothrow) ProgressTimer();
  if (timer == nullptr) return nullptr;
  timer->initWithSprite(sprite);
  timer->autorelease();
  return timer;
}

ProgressTimer::~ProgressTimer() {
  if (_sprite != nullptr) _sprite->release();
  if (_programState1 != nullptr) _programState1->release();
  if (_programState2 != nullptr) _programState2->release();
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _midpoint = Vec2(0.5f, 0.5f);
  _barChangeRate = Vec2(1.0f, 1.0f);
  // On a new timer _vertexData is still empty, so this builds no geometry; the first percentage
  // other than 0 does.
  setSprite(sprite);
  setUpCommand(_customCommand, _programState1, _locMVP1, _locTexture1);
  setUpCommand(_customCommand2, _programState2, _locMVP2, _locTexture2);
  _customCommand.setDrawType(CustomCommand::DrawType::ELEMENT);
  _customCommand.setPrimitiveType(CustomCommand::PrimitiveType::TRIANGLE);
  // This command serves only the second strip of a reversed bar. setType leaves it alone, so its
  // mode stays fixed.
  _customCommand2.setDrawType(CustomCommand::DrawType::ARRAY);
  _customCommand2.setPrimitiveType(CustomCommand::PrimitiveType::TRIANGLE_STRIP);
  return true;
}

void ProgressTimer::setUpCommand(CustomCommand& command, backend::ProgramState*& state,
                                 backend::UniformLocation& mvpLocation,
                                 backend::UniformLocation& textureLocation) {
  // The parameters are references to one command's members, so the state is replaced in place and
  // running the init again gives up the earlier one.
  if (state != nullptr) state->release();
  state = newV2fC4bT2fProgramState(backend::ProgramType::POSITION_TEXTURE_COLOR);
  command.getPipelineDescriptor().programState = state;
  mvpLocation = state->getUniformLocation("u_MVPMatrix");
  textureLocation = state->getUniformLocation("u_texture");
}

void ProgressTimer::setSprite(Sprite* sprite) {
  if (_sprite == sprite) return;
  // Retained before the old sprite is released, because that release could otherwise take the new
  // one with it.
  if (sprite != nullptr) sprite->retain();
  if (_sprite != nullptr) _sprite->release();
  _sprite = sprite;
  if (sprite != nullptr) setContentSize(sprite->getContentSize());
  if (!_vertexData.empty()) {
    // Emptied so that the update finds a size mismatch and computes every vertex from the new
    // quad. With a null sprite the list stays empty and nothing is drawn.
    _vertexData.clear();
    updateProgress();
  }
}

void ProgressTimer::setType(Type type) {
  const bool radial = type == Type::RADIAL;
  // Set ahead of the early return, so it happens even when the type is unchanged. The fan reads
  // the index buffer, while the strips take their vertices in order.
  _customCommand.setDrawType(radial ? CustomCommand::DrawType::ELEMENT : CustomCommand::DrawType::ARRAY);
  _customCommand.setPrimitiveType(radial ? CustomCommand::PrimitiveType::TRIANGLE
                                         : CustomCommand::PrimitiveType::TRIANGLE_STRIP);
  if (type == _type) return;
  // The size alone cannot tell the layouts apart: a plain bar and a fan with one passed corner
  // both have 4 vertices, so updateRadial would take bar vertices for its centre and corner.
  _vertexData.clear();
  _type = type;
}

void ProgressTimer::setReverseDirection(bool reverse) {
  if (reverse == _reverseDirection) return;
  _reverseDirection = reverse;
  // The fan's corner order and the bar's vertex count (4, or 8 when reversed) depend on the
  // direction, so no vertex can be kept.
  _vertexData.clear();
}

void ProgressTimer::setPercentage(float percentage) {
  // The stored value is clamped, so an out-of-range value always differs from it.
  if (percentage == _percentage) return;
  _percentage = std::clamp(percentage, 0.0f, 100.0f);
  updateProgress();
}

void ProgressTimer::setMidpoint(const Vec2& point) {
  _midpoint = Vec2(std::clamp(point.x, 0.0f, 1.0f), std::clamp(point.y, 0.0f, 1.0f));
}

void ProgressTimer::setAnchorPoint(const Vec2& anchorPoint) { Node::setAnchorPoint(anchorPoint); }

uint8_t ProgressTimer::getOpacity() const {
  return _sprite != nullptr ? _sprite->getOpacity() : Node::getOpacity();
}

void ProgressTimer::setOpacity(uint8_t opacity) {
  // The sprite goes first, because updateColor reads the colour back from its quad.
  if (_sprite != nullptr) _sprite->setOpacity(opacity);
  updateColor();
}

const Color3B& ProgressTimer::getColor() const {
  return _sprite != nullptr ? _sprite->getColor() : Node::getColor();
}

void ProgressTimer::setColor(const Color3B& color) {
  if (_sprite != nullptr) _sprite->setColor(color);
  updateColor();
}

// One colour, that of the quad's top-left vertex, covers the whole shape. vertexAt leaves colours
// at their default, so updateRadial and updateBar call this after writing vertices and before
// uploading them.
void ProgressTimer::updateColor() {
  if (_sprite == nullptr || _vertexData.empty()) return;
  const Color4B color = _sprite->getQuad().tl.colors;
  for (auto& vertex : _vertexData) vertex.colors = color;
}

void ProgressTimer::updateProgress() {
  noteSceneChanged();
  if (_type == Type::BAR) {
    updateBar();
  } else {
    updateRadial();
  }
}

// Forward, the corners are (1, 1), (1, 0), (0, 0), (0, 1): index 1 reads bits 3 and 2, which are 1
// and 0. Reversed, index 1 reads bits 5 and 4 and gives (0, 0). An index of 4 would read outside
// the eight bits, so it answers zero.
Vec2 ProgressTimer::boundaryTexCoord(int index) const {
  if (index >= 4) return Vec2::ZERO;
  return _reverseDirection ? Vec2(bit(7 - 2 * index), bit(6 - 2 * index))
                           : Vec2(bit(2 * index + 1), bit(2 * index));
}

Vec2 ProgressTimer::textureCoordFromAlphaPoint(Vec2 alpha) const {
  if (_sprite == nullptr) return Vec2::ZERO;
  const V3F_C4B_T2F_Quad& quad = _sprite->getQuad();
  // In a rotated texture rectangle the image's x axis runs along v, so the two fractions trade
  // places: (1, 0) takes u from the bottom-left vertex and v from the top-right one.
  if (_sprite->isTextureRectRotated()) std::swap(alpha.x, alpha.y);
  const Vec2 min(quad.bl.texCoords.u, quad.bl.texCoords.v);
  const Vec2 max(quad.tr.texCoords.u, quad.tr.texCoords.v);
  return Vec2(min.x * (1 - alpha.x) + max.x * alpha.x, min.y * (1 - alpha.y) + max.y * alpha.y);
}

// Blends between two opposite corners, which assumes an axis-aligned quad. On a quad from (0, 0)
// to (200, 100), alpha (0.25, 1) gives (50, 100).
Vec2 ProgressTimer::vertexFromAlphaPoint(const Vec2& alpha) const {
  if (_sprite == nullptr) return Vec2::ZERO;
  const V3F_C4B_T2F_Quad& quad = _sprite->getQuad();
  const Vec2 min(quad.bl.vertices.x, quad.bl.vertices.y);
  const Vec2 max(quad.tr.vertices.x, quad.tr.vertices.y);
  return Vec2(min.x * (1 - alpha.x) + max.x * alpha.x, min.y * (1 - alpha.y) + max.y * alpha.y);
}

V2F_C4B_T2F ProgressTimer::vertexAt(const Vec2& alpha) const {
  const Vec2 texture = textureCoordFromAlphaPoint(alpha);
  return {vertexFromAlphaPoint(alpha), Color4B(), {texture.x, texture.y}};
}

// Turns a hand from straight up about the midpoint and finds where it leaves the unit square. At
// 25 percent with midpoint (0.5, 0.5) the angle is three quarters of a turn counter-clockwise, so
// the hand points right and hits (1, 0.5) on edge 1. The fan is then the midpoint, (0.5, 1),
// corner (1, 1) and that hit.
void ProgressTimer::updateRadial() {
  if (_sprite == nullptr) return;
  const float alpha = _percentage / 100.0f;
  const float angle = kTwoPi * (_reverseDirection ? alpha : 1.0f - alpha);
  const Vec2 topMid(_midpoint.x, 1.0f);
  const Vec2 percentagePt = topMid.rotateByAngle(_midpoint, angle);

  int index = 0;
  Vec2 hit;
  // At 0 and 100 percent the hand points the same way, so an intersection could not tell empty
  // from full. Index 0 gives one triangle without area, index 4 a closed fan of five.
  if (alpha == 0.0f) {
    hit = topMid;
    index = 0;
  } else if (alpha == 1.0f) {
    hit = topMid;
    index = 4;
  } else {
    // Edge i runs from corner i back to the corner before it; the top edge is
    // split at topMid into edge 0 (its right part) and edge 4 (its left part).
    float minT = FLT_MAX;
    const float mx = _midpoint.x;
    for (int i = 0; i <= 4; ++i) {
      Vec2 edgeStart = boundaryTexCoord(i % 4);
      Vec2 edgeEnd = boundaryTexCoord((i + 3) % 4);
      if (i == 0) edgeEnd = edgeStart * mx + edgeEnd * (1 - mx);
      if (i == 4) edgeStart = edgeStart * mx + edgeEnd * (1 - mx);
      float s = 0.0f;
      float t = 0.0f;
      if (!Vec2::isLineIntersect(edgeStart, edgeEnd, _midpoint, percentagePt, &s, &t)) continue;
      // Edges 0 and 4 lie on one line, so only s, the position along the edge, tells which half
      // was hit. For the others the smallest t is enough, as the hand starts inside the square.
      if ((i == 0 || i == 4) && !(s >= 0.0f && s <= 1.0f)) continue;
      // A negative t is a hit behind the midpoint, opposite to the hand.
      if (t >= 0.0f && t < minT) {
        minT = t;
        index = i;
      }
    }
    hit = _midpoint + (percentagePt - _midpoint) * minT;
  }

  // The midpoint, topMid, one vertex for each passed corner, and the hit.
  const size_t vertexCount = static_cast<size_t>(index + 3);
  const bool sizeChanged = _vertexData.size() != vertexCount;
  if (sizeChanged) {
    _vertexData.resize(vertexCount);
    _customCommand.createVertexBuffer(kVertexSize, vertexCount, CustomCommand::BufferUsage::DYNAMIC);
  }
  const size_t indexCount = static_cast<size_t>(3 + 3 * index);
  // Tested apart from the vertices, since emptying _vertexData leaves the indices and their buffer
  // in place.
  if (_indexData.size() != indexCount) {
    _indexData.resize(indexCount);
    _customCommand.createIndexBuffer(CustomCommand::IndexFormat::U_SHORT, indexCount,
                                     CustomCommand::BufferUsage::STATIC);
  }
  // None of these vertices depends on the percentage. With a centred midpoint, going from 25 to 30
  // percent stays on edge 1 and moves just the last vertex; past 37.5 percent another corner joins
  // and the fan is rebuilt.
  if (sizeChanged) {
    _vertexData[0] = vertexAt(_midpoint);
    _vertexData[1] = vertexAt(topMid);
    for (int i = 0; i < index; ++i) _vertexData[static_cast<size_t>(i + 2)] = vertexAt(boundaryTexCoord(i));
    // A fan around the centre.
    for (int i = 0; i <= index; ++i) {
      _indexData[static_cast<size_t>(i * 3)] = 0;
      _indexData[static_cast<size_t>(i * 3 + 1)] = static_cast<uint16_t>(i + 2);
      _indexData[static_cast<size_t>(i * 3 + 2)] = static_cast<uint16_t>(i + 1);
    }
    _customCommand.updateIndexBuffer(_indexData.data(), _indexData.size() * sizeof(uint16_t));
  }
  _vertexData[vertexCount - 1] = vertexAt(hit);
  updateColor();
  _customCommand.updateVertexBuffer(_vertexData.data(), _vertexData.size() * kVertexSize);
}

void ProgressTimer::updateBar() {
  if (_sprite == nullptr) return;
  const float alpha = _percentage / 100.0f;
  // Half the size of the box. Change rate (1, 0) at 25 percent gives (0.125, 0.5), a quarter of
  // the width and the full height. Around midpoint (0, 0.5), x runs from -0.125 to 0.125 and
  // slides to 0..0.25, so the bar grows from the left edge.
  const Vec2 offset = Vec2((1.0f - _barChangeRate.x) + alpha * _barChangeRate.x,
                           (1.0f - _barChangeRate.y) + alpha * _barChangeRate.y) *
                      0.5f;
  Vec2 min = _midpoint - offset;
  Vec2 max = _midpoint + offset;
  // Keep the box inside the image, sliding it rather than shrinking it: x first, then y.
  slideInside(min.x, max.x);
  slideInside(min.y, max.y);

  if (!_reverseDirection) {
    if (_vertexData.size() != 4) {
      _vertexData.resize(4);
      _customCommand.createVertexBuffer(kVertexSize, 4, CustomCommand::BufferUsage::DYNAMIC);
    }
    _vertexData[0] = vertexAt({min.x, max.y});
    _vertexData[1] = vertexAt({min.x, min.y});
    _vertexData[2] = vertexAt({max.x, max.y});
    _vertexData[3] = vertexAt({max.x, min.y});
    updateColor();
    _customCommand.updateVertexBuffer(_vertexData.data(), 4 * kVertexSize);
    return;
  }

  // Two strips: from the image's left edge to the box, and from the box to the right edge.
  if (_vertexData.size() != 8) {
    // The outer four vertices sit on the image's left and right edges at any percentage, so they
    // are written once and only the four at the box move. With a box from 0.375 to 0.625 in x, the
    // strips span 0..0.375 and 0.625..1.
    _vertexData.resize(8);
    _customCommand.createVertexBuffer(kVertexSize, 4, CustomCommand::BufferUsage::DYNAMIC);
    _customCommand2.createVertexBuffer(kVertexSize, 4, CustomCommand::BufferUsage::DYNAMIC);
    _vertexData[0] = vertexAt({0, 1});
    _vertexData[1] = vertexAt({0, 0});
    _vertexData[6] = vertexAt({1, 1});
    _vertexData[7] = vertexAt({1, 0});
  }
  _vertexData[2] = vertexAt({min.x, max.y});
  _vertexData[3] = vertexAt({min.x, min.y});
  _vertexData[4] = vertexAt({max.x, max.y});
  _vertexData[5] = vertexAt({max.x, min.y});
  updateColor();
  _customCommand.updateVertexBuffer(_vertexData.data(), 4 * kVertexSize);
  _customCommand2.updateVertexBuffer(_vertexData.data() + 4, 4 * kVertexSize);
}

// Runs on each draw, so the sprite's current texture is used without a progress update. _sprite
// must not be null, which draw checks.
void ProgressTimer::setUniforms(backend::ProgramState* state, const backend::UniformLocation& mvpLocation,
                                const backend::UniformLocation& textureLocation, const Mat4& mvp) {
  state->setUniform(mvpLocation, mvp.m, sizeof(mvp.m));
  Texture2D* texture = _sprite->getTexture();
  state->setTexture(textureLocation, 0, texture != nullptr ? texture->getBackendTexture() : nullptr);
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
  if (_vertexData.empty() || _sprite == nullptr) return;
  // The vertices stay in the quad's local space, so moving the node changes only this matrix.
  const Mat4 mvp = _director->getMatrix(MATRIX_STACK_TYPE::PROJECTION) * transform;
  setUniforms(_programState1, _locMVP1, _locTexture1, mvp);
  _customCommand.init(_globalZOrder, _sprite->getBlendFunc());
  renderer->addCommand(&_customCommand);
  // Here _vertexData holds 8 vertices, since a change of type or direction empties it and draw has
  // found it filled. The second buffer is therefore ready.
  if (_type == Type::BAR && _reverseDirection) {
    setUniforms(_programState2, _locMVP2, _locTexture2, mvp);
    _customCommand2.init(_globalZOrder, _sprite->getBlendFunc());
    renderer->addCommand(&_customCommand2);
  }
}

}  // namespace engine
