/*
 * Stores shapes as vertices in CPU arrays mirrored by GPU buffers, and submits up to three
 * commands when drawn. init gives each array its program state and buffer; append then copies new
 * vertices to both sides, growing them through ensureCapacity when they are full. draw sets
 * matrix, opacity and blending anew, so changing those needs no new vertices. Triangles, points
 * and lines are submitted in that order, whatever order the shapes were added in.
 */
#include "engine/2d/DrawNode.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/NodeProgramState.h"
#include "engine/base/Director.h"
#include "engine/base/SceneChanges.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/ProgramType.h"

namespace engine {

DrawNode* DrawNode::create(float lineWidth) {
  return autoreleasedAfter(new (std::nothrow) DrawNode(lineWidth),
                           [](DrawNode* node) { return node->init(); });
}

DrawNode::DrawNode(float lineWidth) : _lineWidth(lineWidth) {}

DrawNode::~DrawNode() {
  for (VertexArray* array : {&_triangles, &_points, &_lines}) {
    std::free(array->vertices);
    // The state is null if setUpCommand has not run; free likewise accepts a null block.
    if (array->programState != nullptr) array->programState->release();
  }
}

bool DrawNode::init() {
  _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  setUpCommand(_triangles, backend::ProgramType::SHAPE_ROUND, backend::PrimitiveType::TRIANGLE);
  setUpCommand(_points, backend::ProgramType::SHAPE_POINT, backend::PrimitiveType::POINT);
  setUpCommand(_lines, backend::ProgramType::SHAPE_ROUND, backend::PrimitiveType::LINE);
  ensureCapacity(_triangles, INITIAL_TRIANGLE_CAPACITY);
  ensureCapacity(_points, INITIAL_POINT_CAPACITY);
  ensureCapacity(_lines, INITIAL_LINE_CAPACITY);
  return true;
}

void DrawNode::setUpCommand(VertexArray& array, uint64_t programType, backend::PrimitiveType primitive) {
  // A repeated init would otherwise leak the former state.
  if (array.programState != nullptr) array.programState->release();
  array.programState = newV2fC4bT2fProgramState(programType);
  array.mvpLocation = array.programState->getUniformLocation("u_MVPMatrix");
  array.alphaLocation = array.programState->getUniformLocation("u_alpha");
  array.command.getPipelineDescriptor().programState = array.programState;
  array.command.setDrawType(CustomCommand::DrawType::ARRAY);
  array.command.setPrimitiveType(primitive);
}

void DrawNode::ensureCapacity(VertexArray& array, int n) {
  if (array.count + n <= array.capacity) return;
  // Grows by the larger of the capacity and n: 512 becomes 1024 for 6 more vertices and 2512 for
  // 2000 more, while a first request from 0 gets exactly n.
  const int grown = array.capacity + (array.capacity > n ? array.capacity : n);
  auto* vertices = static_cast<V2F_C4B_T2F*>(
      std::realloc(array.vertices, static_cast<size_t>(grown) * sizeof(V2F_C4B_T2F)));
  // realloc leaves the old block valid on failure, so vertices and capacity still match; append
  // notices the missing room.
  if (vertices == nullptr) return;
  // The whole block goes to the GPU, so the new tail must hold defined bytes.
  std::memset(static_cast<void*>(vertices + array.capacity), 0,
              static_cast<size_t>(grown - array.capacity) * sizeof(V2F_C4B_T2F));
  array.vertices = vertices;
  array.capacity = grown;
  array.command.createVertexBuffer(sizeof(V2F_C4B_T2F), static_cast<size_t>(grown),
                                   CustomCommand::BufferUsage::STATIC);
  // The buffer has just been created, so the earlier shapes have to be uploaded again along with
  // the tail.
  array.command.updateVertexBuffer(vertices, static_cast<size_t>(grown) * sizeof(V2F_C4B_T2F));
  array.command.setVertexDrawInfo(0, static_cast<size_t>(array.count));
}

void DrawNode::append(VertexArray& array, const V2F_C4B_T2F* vertices, int n) {
  if (n <= 0) return;
  ensureCapacity(array, n);
  // A failed growth leaves the array as it was: the shape is dropped.
  if (array.count + n > array.capacity) return;
  std::memcpy(static_cast<void*>(array.vertices + array.count), vertices,
              static_cast<size_t>(n) * sizeof(V2F_C4B_T2F));
  // Offset and size are in bytes. The CPU copy is still needed to refill the buffer at the next
  // growth.
  array.command.updateVertexBuffer(vertices, static_cast<size_t>(array.count) * sizeof(V2F_C4B_T2F),
                                   static_cast<size_t>(n) * sizeof(V2F_C4B_T2F));
  array.count += n;
  array.command.setVertexDrawInfo(0, static_cast<size_t>(array.count));
}

void DrawNode::clear() {
  noteSceneChanged();
  for (VertexArray* array : {&_triangles, &_points, &_lines}) {
    array->count = 0;
    array->command.setVertexDrawInfo(0, 0);
  }
  _lineWidth = 0.0f;
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
  const Mat4 mvp = _director->getMatrix(MATRIX_STACK_TYPE::PROJECTION) * transform;
  if (_triangles.count != 0) drawArray(renderer, _triangles, mvp);
  if (_points.count != 0) drawArray(renderer, _points, mvp);
  if (_lines.count != 0) {
    // One width serves all stored lines, so changing it also alters lines added earlier.
    _lines.command.setLineWidth(_lineWidth);
    drawArray(renderer, _lines, mvp);
  }
}

void DrawNode::drawArray(Renderer* renderer, VertexArray& array, const Mat4& mvp) {
  // Anything but straight alpha draws as premultiplied alpha.
  const bool straight = _blendFunc == BlendFunc::ALPHA_NON_PREMULTIPLIED;
  auto& blend = array.command.getPipelineDescriptor().blendDescriptor;
  blend.blendEnabled = true;
  // Premultiplied colours already contain their alpha, so their source factor is ONE; straight
  // ones are scaled by SRC_ALPHA during blending.
  blend.sourceRGBBlendFactor = blend.sourceAlphaBlendFactor =
      straight ? backend::BlendFactor::SRC_ALPHA : backend::BlendFactor::ONE;
  blend.destinationRGBBlendFactor = blend.destinationAlphaBlendFactor =
      backend::BlendFactor::ONE_MINUS_SRC_ALPHA;
  setOpacityModifyRGB(!straight);

  // Opacity 51 gives 0.2. Passed as a uniform, it fades the shapes without touching their
  // vertices.
  const float alpha = _displayedOpacity / 255.0f;
  array.programState->setUniform(array.mvpLocation, mvp.m, sizeof(mvp.m));
  array.programState->setUniform(array.alphaLocation, &alpha, sizeof(alpha));

  array.command.init(_globalZOrder);
  renderer->addCommand(&array.command);
}

void DrawNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  // Only the inherited matrix is replaced; the flags pass through unchanged.
  Node::visit(renderer, _isolated ? Mat4::IDENTITY : parentTransform, parentFlags);
}

}  // namespace engine
