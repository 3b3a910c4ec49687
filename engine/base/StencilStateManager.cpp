/*
 * Gives each nesting level one stencil bit and uses failing stencil tests to write it. At visit
 * time only the quad is queued; the rest runs as render callbacks: the quad resets the level's
 * bit, the stencil node's fragments flip it, and the children then draw where this bit and those
 * of all enclosing levels are set. The level counter is shared by all managers, so every level
 * begun must reach onAfterVisit, in reverse order of nesting.
 */
#include "engine/base/StencilStateManager.h"

#include <atomic>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/ProgramType.h"

namespace engine {

using backend::CompareFunction;
using backend::StencilOperation;

// Starts at -1 so that the first increment, in onBeforeDrawQuad, gives the outermost level bit 0.
int StencilStateManager::s_layer = -1;

namespace {
// A quad covering the whole viewport in clip space, drawn with the identity.
constexpr float kQuadVertices[] = {-1, -1, 1, -1, 1, 1, -1, 1};
constexpr uint16_t kQuadIndices[] = {0, 1, 2, 0, 2, 3};
constexpr float kWhite[] = {1, 1, 1, 1};

Renderer* renderer() { return Director::getInstance()->getRenderer(); }
}  // namespace

StencilStateManager::StencilStateManager() {
  auto* program = backend::Program::getBuiltinProgram(backend::ProgramType::POSITION_UNIFORM_COLOR);
  if (program != nullptr) {
    _programState = new backend::ProgramState(program);
    auto* layout = _programState->getVertexLayout();
    layout->setAttribute("a_position", static_cast<std::size_t>(program->getAttributeLocation("a_position")),
                         backend::VertexFormat::FLOAT2, 0, false);
    layout->setLayout(2 * sizeof(float));
    _mvpMatrixLocation = _programState->getUniformLocation("u_MVPMatrix");
    _colorLocation = _programState->getUniformLocation("u_color");
  }
  _quadCommand.getPipelineDescriptor().programState = _programState;
  _quadCommand.createVertexBuffer(2 * sizeof(float), 4, CustomCommand::BufferUsage::STATIC);
  _quadCommand.createIndexBuffer(CustomCommand::IndexFormat::U_SHORT, 6, CustomCommand::BufferUsage::STATIC);
  _quadCommand.updateVertexBuffer(kQuadVertices, sizeof(kQuadVertices));
  _quadCommand.updateIndexBuffer(kQuadIndices, sizeof(kQuadIndices));
  if (_programState != nullptr) _programState->setUniform(_colorLocation, kWhite, sizeof(kWhite));
}

StencilStateManager::~StencilStateManager() {
  if (_programState != nullptr) _programState->release();
}

void StencilStateManager::onBeforeVisit(float globalZOrder) {
  // The callbacks capture this and the renderer gets the address of a member, so the manager must
  // outlive the rendering of the queued quad.
  _quadCommand.setBeforeCallback([this] { onBeforeDrawQuad(); });
  _quadCommand.setAfterCallback([this] { onAfterDrawQuad(); });
  _quadCommand.init(globalZOrder);
  renderer()->addCommand(&_quadCommand);
  if (_programState != nullptr) {
    _programState->setUniform(_mvpMatrixLocation, Mat4::IDENTITY.m, sizeof(Mat4::IDENTITY.m));
  }
}

void StencilStateManager::onBeforeDrawQuad() {
  Renderer* r = renderer();
  ++s_layer;
  _savedStencilEnabled = r->getStencilTest();
  _savedStencilWriteMask = r->getStencilWriteMask();
  _savedStencilFunc = r->getStencilCompareFunction();
  _savedStencilRef = r->getStencilReferenceValue();
  _savedStencilReadMask = r->getStencilReadMask();
  _savedStencilFail = r->getStencilFailureOperation();
  _savedStencilPassDepthFail = r->getStencilPassDepthFailureOperation();
  _savedStencilPassDepthPass = r->getStencilDepthPassOperation();
  _savedDepthWrite = r->getDepthWrite();

  // Levels 0 to 7 fit; a ninth nested one gets s_layer 8 and is refused. It stays counted, and
  // onAfterVisit takes it off again.
  _refused = s_layer >= STENCIL_BITS;
  if (_refused) {
    // Shifting past the buffer's width would reuse or lose bits and clip
    // every enclosing level wrongly; said once, since it recurs every frame.
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true)) {
      log("StencilStateManager: clipping nested %d levels deep exceeds the %d stencil bits; the deeper "
          "levels "
          "do not clip",
          s_layer + 1, STENCIL_BITS);
    }
    r->setDepthWrite(false);
    drawNothing();
    return;
  }

  // At s_layer 2 the level's own bit is 4 and the mask of it and all enclosing bits is 7.
  _maskLayer = 1u << s_layer;
  _maskLayerLE = ~0u >> (31 - s_layer);
  r->setStencilTest(true);
  r->setStencilWriteMask(_maskLayer);
  r->setDepthWrite(false);
  // NEVER fails every fragment, so the quad leaves no colour and only the fail operation acts. The
  // write mask confines it to this level's bit: cleared normally, set when inverted.
  r->setStencilCompareFunction(CompareFunction::NEVER, _maskLayer, _maskLayer);
  r->setStencilOperation(_inverted ? StencilOperation::REPLACE : StencilOperation::ZERO,
                         StencilOperation::KEEP, StencilOperation::KEEP);
}

void StencilStateManager::onAfterDrawQuad() {
  if (_refused) return;
  // The stencil node draws next, also without colour, and its fragments give the bit the opposite
  // value to the quad's.
  renderer()->setStencilCompareFunction(CompareFunction::NEVER, _maskLayer, _maskLayer);
  renderer()->setStencilOperation(_inverted ? StencilOperation::ZERO : StencilOperation::REPLACE,
                                  StencilOperation::KEEP, StencilOperation::KEEP);
}

void StencilStateManager::onAfterDrawStencil() {
  Renderer* r = renderer();
  r->setDepthWrite(_savedDepthWrite);
  if (_refused) {
    // The children are clipped by the enclosing levels only.
    restoreSavedState();
    // restoreSavedState leaves the test switch alone, and drawNothing had turned it on.
    r->setStencilTest(_savedStencilEnabled);
    return;
  }
  // The children pass only where all bits up to this level are set: at s_layer 2, where the low
  // three bits read 7. KEEP stops them from altering the mask.
  r->setStencilCompareFunction(CompareFunction::EQUAL, _maskLayerLE, _maskLayerLE);
  r->setStencilOperation(StencilOperation::KEEP, StencilOperation::KEEP, StencilOperation::KEEP);
}

void StencilStateManager::onAfterVisit() {
  restoreSavedState();
  if (!_savedStencilEnabled) renderer()->setStencilTest(false);
  --s_layer;
}

void StencilStateManager::drawNothing() {
  Renderer* r = renderer();
  r->setStencilTest(true);
  r->setStencilWriteMask(0);
  r->setStencilCompareFunction(CompareFunction::NEVER, 0, 0);
  r->setStencilOperation(StencilOperation::KEEP, StencilOperation::KEEP, StencilOperation::KEEP);
}

void StencilStateManager::restoreSavedState() {
  Renderer* r = renderer();
  r->setStencilCompareFunction(_savedStencilFunc, _savedStencilRef, _savedStencilReadMask);
  r->setStencilOperation(_savedStencilFail, _savedStencilPassDepthFail, _savedStencilPassDepthPass);
  r->setStencilWriteMask(_savedStencilWriteMask);
}

}  // namespace engine
