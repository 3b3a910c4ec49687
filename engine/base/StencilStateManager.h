// Clips a node's children to the shape of another node through the stencil
// buffer, one stencil bit per nesting level.
//
// The owner visits the stencil node and the children itself; the manager adds
// the steps that run between their render commands: it saves the renderer's
// stencil state when a level begins and restores it when the level ends, so
// levels nest. Depends on the director's renderer.
#pragma once

#include <cstdint>

#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/backend/Types.h"
#include "engine/renderer/backend/UniformLocation.h"

namespace engine {

namespace backend {
class ProgramState;
}

class StencilStateManager {
 public:
  // Every depth-stencil attachment the engine draws into is D24S8, so eight
  // levels fit; deeper ones are refused rather than shifted past the width.
  static constexpr int STENCIL_BITS = 8;

  StencilStateManager();
  ~StencilStateManager();
  StencilStateManager(const StencilStateManager&) = delete;
  StencilStateManager& operator=(const StencilStateManager&) = delete;

  // Visit time, before the stencil node is visited: queues the quad that
  // clears this level's bit over the whole viewport.
  void onBeforeVisit(float globalZOrder);
  // Render time, from callback commands the owner queues after the stencil
  // node and after the children.
  void onAfterDrawStencil();
  void onAfterVisit();

  // Shows the children outside the stencil's shape instead of inside.
  void setInverted(bool inverted) { _inverted = inverted; }
  bool isInverted() const { return _inverted; }

  // The innermost active level at render time; -1 outside every level.
  static int getLayer() { return s_layer; }

 private:
  void onBeforeDrawQuad();
  void onAfterDrawQuad();
  // Draws nothing and touches no stencil bit: a refused level's quad and
  // stencil node leave the buffer as the enclosing levels made it.
  void drawNothing();
  void restoreSavedState();

  static int s_layer;

  bool _inverted = false;
  // Set when this level would need a bit beyond the buffer's width.
  bool _refused = false;
  bool _savedStencilEnabled = false;
  unsigned int _savedStencilWriteMask = ~0u;
  backend::CompareFunction _savedStencilFunc = backend::CompareFunction::ALWAYS;
  unsigned int _savedStencilRef = 0;
  unsigned int _savedStencilReadMask = ~0u;
  backend::StencilOperation _savedStencilFail = backend::StencilOperation::KEEP;
  backend::StencilOperation _savedStencilPassDepthFail = backend::StencilOperation::KEEP;
  backend::StencilOperation _savedStencilPassDepthPass = backend::StencilOperation::KEEP;
  bool _savedDepthWrite = true;
  unsigned int _maskLayerLE = 0;
  unsigned int _maskLayer = 0;
  CustomCommand _quadCommand;
  backend::UniformLocation _mvpMatrixLocation;
  backend::UniformLocation _colorLocation;
  backend::ProgramState* _programState = nullptr;
};

}  // namespace engine
