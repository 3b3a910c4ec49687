/*
 * Fills in a command's order, 3D flag and depth, the values RenderQueue later reads to choose a
 * sub-queue and to sort.
 */
#include "engine/renderer/RenderCommand.h"

#include <cstdio>

#include "engine/renderer/SceneView.h"

namespace engine {

void RenderCommand::init(float globalOrder, const Mat4& transform, uint32_t flags) {
  _globalOrder = globalOrder;
  if (flags & FLAGS_RENDER_AS_3D) {
    _is3D = true;
    // Without a visiting camera the depth keeps its last value.
    const SceneView* view = SceneView::getInstance();
    if (view && view->hasVisitingCamera()) {
      _depth = view->getDepthInView(transform);
    }
  } else {
    // Undoes the 3D state an earlier init may have left behind.
    _is3D = false;
    _depth = 0.0f;
  }
}

void RenderCommand::printDepth() const { std::printf("Command Depth: %f\n", static_cast<double>(_depth)); }

}  // namespace engine
