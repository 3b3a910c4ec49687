/*
 * Draws one rectangle the size of the layer and leaves the gradient itself to a shader program,
 * which gets colours, centre, radius and expand as uniforms. The constructor builds the program
 * state, looks up the uniform locations and allocates the vertex buffer. After that initWithColor
 * can run, because its setContentSize call uploads the corners into that buffer. The other setters
 * store values, and draw hands the current ones to the program state on each call.
 */
#include "engine/2d/LayerRadialGradient.h"

#include <new>

#include "engine/2d/NodeProgramState.h"
#include "engine/base/Director.h"
#include "engine/base/SceneChanges.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/ProgramType.h"

namespace engine {

namespace {
const Color4B kOpaqueBlack(0, 0, 0, 255);
}  // namespace

LayerRadialGradient* LayerRadialGradient::create() {
  auto* layer = new (std::nothrow) LayerRadialGradient();
  if (layer == nullptr) return nullptr;
  layer->initWithColor(kOpaqueBlack, kOpaqueBlack, 0.0f, Vec2::ZERO, 0.0f);
  layer->autorelease();
  return layer;
}

LayerRadialGradient* LayerRadialGradient::create(const Color4B& startColor, const Color4B& endColor,
                                                 float radius, const Vec2& center, float expand) {
  auto* layer = new (std::nothrow) LayerRadialGradient();
  if (layer == nullptr) return nullptr;
  layer->initWithColor(startColor, endColor, radius, center, expand);
  layer->autorelease();
  return layer;
}

LayerRadialGradient::LayerRadialGradient() {
  auto* state = newNodeProgramState(backend::ProgramType::RADIAL_GRADIENT,
                                    {{"a_position", backend::VertexFormat::FLOAT2, 0, false}}, sizeof(Vec2));
  setProgramState(state);
  // The code below goes on using state after this release, so it relies on the node holding its
  // own reference from setProgramState.
  state->release();
  _customCommand.getPipelineDescriptor().programState = state;
  _mvpMatrixLocation = state->getUniformLocation("u_MVPMatrix");
  _startColorLocation = state->getUniformLocation("u_startColor");
  _endColorLocation = state->getUniformLocation("u_endColor");
  _centerLocation = state->getUniformLocation("u_center");
  _radiusLocation = state->getUniformLocation("u_radius");
  _expandLocation = state->getUniformLocation("u_expand");

  _customCommand.createVertexBuffer(sizeof(Vec2), 4, CustomCommand::BufferUsage::STATIC);
  _customCommand.setDrawType(CustomCommand::DrawType::ARRAY);
  _customCommand.setPrimitiveType(CustomCommand::PrimitiveType::TRIANGLE_STRIP);
}

LayerRadialGradient::~LayerRadialGradient() = default;

bool LayerRadialGradient::initWithColor(const Color4B& startColor, const Color4B& endColor, float radius,
                                        const Vec2& center, float expand) {
  // setContentSize writes only the coordinates that depend on the size, so the zeros it leaves
  // untouched must be in place first.
  for (auto& corner : _vertices) corner = Vec2::ZERO;
  setContentSize(_director->getWinSize());
  setStartColor(startColor);
  setEndColor(endColor);
  _radius = radius;
  _center = center;
  _expand = expand;
  return true;
}

void LayerRadialGradient::setStartColor(const Color4B& color) {
  noteSceneChanged();
  _startColor = color;
  // The colour is kept twice: bytes for the getters and floats for the uniform. Both must change
  // together, or draw would show a different colour from the one reported.
  _startColorRend = Color4F(color);
}

void LayerRadialGradient::setEndColor(const Color4B& color) {
  noteSceneChanged();
  _endColor = color;
  _endColorRend = Color4F(color);
}

void LayerRadialGradient::setStartOpacity(uint8_t opacity) {
  noteSceneChanged();
  _startColor.a = opacity;
  // Only alpha changes, scaled from 0..255 to 0..1: an opacity of 51 becomes 0.2.
  _startColorRend.a = opacity / 255.0f;
}

void LayerRadialGradient::setEndOpacity(uint8_t opacity) {
  noteSceneChanged();
  _endColor.a = opacity;
  _endColorRend.a = opacity / 255.0f;
}

void LayerRadialGradient::setContentSize(const Size& size) {
  // Corner 0 stays at the origin. A size of 200 by 100 gives (0,0), (200,0), (0,100), (200,100),
  // the order a triangle strip needs to cover the rectangle with two triangles.
  _vertices[1].x = size.width;
  _vertices[2].y = size.height;
  _vertices[3] = Vec2(size.width, size.height);
  Layer::setContentSize(size);
  _customCommand.updateVertexBuffer(_vertices, sizeof(_vertices));
}

void LayerRadialGradient::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
  _customCommand.init(_globalZOrder, _blendFunc);
  renderer->addCommand(&_customCommand);

  const Mat4 mvp = _director->getMatrix(MATRIX_STACK_TYPE::PROJECTION) * transform;
  _programState->setUniform(_mvpMatrixLocation, mvp.m, sizeof(mvp.m));
  // The sizes passed here are those of the members, so a change of a member's type must be matched
  // in the shader.
  _programState->setUniform(_startColorLocation, &_startColorRend, sizeof(_startColorRend));
  _programState->setUniform(_endColorLocation, &_endColorRend, sizeof(_endColorRend));
  _programState->setUniform(_centerLocation, &_center, sizeof(_center));
  _programState->setUniform(_radiusLocation, &_radius, sizeof(_radius));
  _programState->setUniform(_expandLocation, &_expand, sizeof(_expand));
}

}  // namespace engine
