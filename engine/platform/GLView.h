// The window the director draws into.
//
// A headless stand-in: no window opens, so polling, presenting and closing only
// name their calls through the probe. The GLFW window arrives behind the same
// virtual operations.
#pragma once

#include "engine/base/CallProbe.h"
#include "engine/base/Ref.h"

namespace engine {

class Renderer;
class Scene;

class GLView : public Ref, public CallProbe {
 public:
  GLView() = default;

  // Asks the window to close, forgets it and releases the view itself.
  virtual void end();
  virtual void swapBuffers() { noteCall("swapBuffers"); }
  // Runs the input callbacks of the window system's pending events.
  virtual void pollEvents() { noteCall("pollEvents"); }
  virtual bool windowShouldClose() { return false; }
  virtual bool isOpenGLReady() { return true; }
  // Renders the scene with the identity transform.
  virtual void renderScene(Scene* scene, Renderer* renderer);
};

}  // namespace engine
