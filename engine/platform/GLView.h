// The window the director draws into.
//
// A headless stand-in: no window opens, so polling, presenting and closing only
// name their calls through the probe; the frame size is whatever the caller
// sets. The design resolution, its scales and the viewport rectangle are the
// view's own. The GLFW window arrives behind the same virtual operations.
#pragma once

#include <cstdint>

#include "engine/base/CallProbe.h"
#include "engine/base/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

class Renderer;
class Scene;

// How the design area is fitted into the frame.
enum class ResolutionPolicy : int32_t {
  EXACT_FIT = 0,     // each axis scaled on its own: stretched to fill the frame
  NO_BORDER = 1,     // the larger scale: covers the frame, the overflow cut off
  SHOW_ALL = 2,      // the smaller scale: fits inside, bars on two sides
  FIXED_HEIGHT = 3,  // the design width grows or shrinks to fill the frame
  FIXED_WIDTH = 4,   // the design height grows or shrinks to fill the frame
  UNKNOWN = 5,       // no design resolution set yet
};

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

  // ---- Frame and design resolution ----
  // The frame in frame units; a view with no design resolution yet takes the
  // frame size as its design size.
  virtual const Size& getFrameSize() const { return _screenSize; }
  virtual void setFrameSize(float width, float height);
  // The part of the design area the frame shows.
  virtual Size getVisibleSize() const;
  virtual Vec2 getVisibleOrigin() const;
  virtual Rect getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }
  virtual Rect getSafeAreaRect() const { return getVisibleRect(); }
  // Ignored when either size is 0. The director takes the design size as its
  // window size and sets its projection again.
  virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  virtual const Size& getDesignResolutionSize() const { return _designResolutionSize; }
  // A rectangle in design points becomes the viewport in frame units.
  virtual void setViewPortInPoints(float x, float y, float width, float height);

  float getScaleX() const { return _scaleX; }
  float getScaleY() const { return _scaleY; }
  // The design area in frame units.
  const Rect& getViewPortRect() const { return _viewPortRect; }

 private:
  void updateDesignResolutionSize();

  Size _screenSize;
  Size _designResolutionSize;
  Rect _viewPortRect;
  float _scaleX = 1.0f;
  float _scaleY = 1.0f;
  ResolutionPolicy _resolutionPolicy = ResolutionPolicy::UNKNOWN;
};

}  // namespace engine
