// The engine's view of the window's drawable area.
//
// It holds the frame size (the window in frame units), the design resolution
// every scene is laid out in and the policy that fits one into the other; from
// them come the scales, the viewport rectangle, the visible part of the design
// area and the conversion of viewport and scissor rectangles to framebuffer
// pixels. It also turns raw touch reports into touch events with stable slot
// numbers. The desktop window (GLViewImpl) is the real view; this base also
// serves headless tests and benchmarks, so its window operations only name
// their calls through the probe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/CallProbe.h"
#include "engine/base/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

class Renderer;
class Scene;
class Touch;

// How the design area is fitted into the frame.
enum class ResolutionPolicy : int32_t {
  EXACT_FIT = 0,     // each axis scaled on its own: stretched to fill the frame
  NO_BORDER = 1,     // the larger scale: covers the frame, the overflow cut off
  SHOW_ALL = 2,      // the smaller scale: fits inside, bars on two sides
  FIXED_HEIGHT = 3,  // the design width grows or shrinks to fill the frame
  FIXED_WIDTH = 4,   // the design height grows or shrinks to fill the frame
  UNKNOWN = 5,       // no design resolution set yet
};

// The bits and samples the window's framebuffer is asked for.
struct GLContextAttrs {
  int32_t redBits = 8;
  int32_t greenBits = 8;
  int32_t blueBits = 8;
  int32_t alphaBits = 8;
  int32_t depthBits = 24;
  int32_t stencilBits = 8;
  int32_t multisamplingCount = 0;
};

class GLView : public Ref, public CallProbe {
 public:
  // Touches tracked at once; further touches are dropped until a slot frees.
  static constexpr int kMaxTouches = 15;

  GLView() = default;
  ~GLView() override = default;

  // ---- Window ----
  // Asks the window to close, forgets it and releases the view itself.
  virtual void end();
  virtual bool isOpenGLReady() { return true; }
  virtual void swapBuffers() { noteCall("swapBuffers"); }
  virtual void setIMEKeyboardState(bool /*open*/) {}
  virtual bool windowShouldClose() { return false; }
  // Runs the input callbacks of the window system's pending events.
  virtual void pollEvents() { noteCall("pollEvents"); }
  // Renders the scene with the identity eye transform and no eye projection.
  void renderScene(Scene* scene, Renderer* renderer);

  // ---- Frame and design resolution ----
  virtual const Size& getFrameSize() const { return _screenSize; }
  // A view with no design resolution yet takes the frame size as its design size.
  virtual void setFrameSize(float width, float height);
  virtual void setFrameZoomFactor(float /*zoomFactor*/) {}
  virtual float getFrameZoomFactor() const { return 1.0f; }
  virtual void setCursorVisible(bool /*visible*/) {}
  virtual int getRetinaFactor() const { return 1; }
  virtual bool setContentScaleFactor(float /*scaleFactor*/) { return false; }
  virtual float getContentScaleFactor() const { return 1.0f; }
  virtual bool isRetinaDisplay() const { return false; }
  // The part of the design area the frame shows.
  virtual Size getVisibleSize() const;
  virtual Vec2 getVisibleOrigin() const;
  virtual Rect getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }
  virtual Rect getSafeAreaRect() const { return getVisibleRect(); }
  // Ignored when either size is 0. The director takes the design size as its
  // window size and sets its projection again.
  virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  virtual const Size& getDesignResolutionSize() const { return _designResolutionSize; }
  ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }

  // ---- Viewport and scissor, given in design points ----
  // Becomes the cameras' default viewport, in framebuffer pixels.
  virtual void setViewPortInPoints(float x, float y, float width, float height);
  // Becomes the renderer's scissor rectangle, in framebuffer pixels.
  virtual void setScissorInPoints(float x, float y, float width, float height);
  virtual bool isScissorEnabled() const;
  // The renderer's scissor rectangle back in design points.
  virtual Rect getScissorRect() const;

  virtual void setViewName(const std::string& viewName) { _viewName = viewName; }
  const std::string& getViewName() const { return _viewName; }

  float getScaleX() const { return _scaleX; }
  float getScaleY() const { return _scaleY; }
  // The design area in frame units.
  const Rect& getViewPortRect() const { return _viewPortRect; }

  // ---- Touches ----
  // Positions are in frame units from the top left of the frame; ids are the
  // caller's and stay the caller's, while the touches carry slot numbers.
  virtual void handleTouchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[]);
  virtual void handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[]);
  // Either force array may be null, meaning 0.
  virtual void handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[],
                                 const float forces[], const float maxForces[]);
  virtual void handleTouchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[]);
  virtual void handleTouchesCancel(int count, const intptr_t ids[], const float xs[], const float ys[]);
  // The live touches, slot 0 first.
  std::vector<Touch*> getAllTouches() const;

  // ---- Window attributes shared by every view of the process ----
  static void setGLContextAttrs(const GLContextAttrs& attrs);
  static GLContextAttrs getGLContextAttrs();

 protected:
  // Framebuffer pixels per frame unit; the desktop window multiplies its
  // double-density factor and zoom in.
  virtual float pixelsPerFrameUnit() const { return 1.0f; }
  void updateDesignResolutionSize();

  Size _screenSize;
  Size _designResolutionSize;
  Rect _viewPortRect;
  std::string _viewName;
  float _scaleX = 1.0f;
  float _scaleY = 1.0f;
  ResolutionPolicy _resolutionPolicy = ResolutionPolicy::UNKNOWN;

 private:
  // A frame point (top left origin) as a design point of the design area.
  Vec2 toViewPoint(float x, float y) const;
  void handleTouchesOfEndOrCancel(int eventCode, int count, const intptr_t ids[], const float xs[],
                                  const float ys[]);
};

}  // namespace engine
