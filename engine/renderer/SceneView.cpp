/*
 * Holds one process-wide view pointer, null until setInstance stores a view.
 */
#include "engine/renderer/SceneView.h"

namespace engine {

namespace {
SceneView* gSceneView = nullptr;
}  // namespace

SceneView* SceneView::getInstance() { return gSceneView; }

void SceneView::setInstance(SceneView* view) { gSceneView = view; }

}  // namespace engine
