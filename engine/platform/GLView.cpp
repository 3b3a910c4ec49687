#include "engine/platform/GLView.h"

#include "engine/2d/Scene.h"

namespace engine {

void GLView::end() {
  noteCall("end");
  release();
}

void GLView::renderScene(Scene* scene, Renderer* renderer) {
  noteCall("renderScene");
  scene->render(renderer, Mat4::IDENTITY, 0);
}

}  // namespace engine
