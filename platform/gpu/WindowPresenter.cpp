#include "platform/gpu/WindowPresenter.h"

// clang-format off
// Our types first: the X headers define names (Region, None, Success) as macros.
#include "platform/gpu/Texture.h"
#include "platform/gpu/XErrorTrap.h"
#include "platform/gpu/XShmWindowImage.h"

#include <epoxy/gl.h>
#include <epoxy/glx.h>
// clang-format on

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#define GLFW_EXPOSE_NATIVE_GLX
#include <GLFW/glfw3native.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace mtl {

struct WindowPresenter::Native {
  Display* display = nullptr;
  GLXWindow drawable = 0;
  GLXContext shared = nullptr;
  GLXFBConfig config = nullptr;
  // Made and used by the thread only.
  GLXContext context = nullptr;
  GLuint readFramebuffer = 0;
  // Where frames are put without the GL swap; null to swap.
  std::unique_ptr<XShmWindowImage> image;
  std::string displayName;
  Window window = 0;
  // Whether the context is bound to the window (else to no drawable).
  bool boundToWindow = false;
  // Whether the window shows the image's rows, as they were at the last frame
  // put: then the next frame needs to put only what it changed.
  bool imageShown = false;
  const uint8_t* shownRows = nullptr;
  size_t shownWidth = 0;
  size_t shownHeight = 0;
  // The window's size in pixels when the presenter was made: the size the
  // first frame most likely has.
  int width = 0;
  int height = 0;
};

namespace {

// A fence that never signals (a lost frame) must not hold the window forever.
constexpr GLuint64 kFenceWaitNanoseconds = 2'000'000'000;

// The frame buffer configuration the window's context was made with, so the
// thread's context can be bound to the same window.
GLXFBConfig configOf(Display* display, GLXContext context) {
  int id = 0;
  if (glXQueryContext(display, context, GLX_FBCONFIG_ID, &id) != Success) return nullptr;
  const int attributes[] = {GLX_FBCONFIG_ID, id, None};
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
  if (configs == nullptr) return nullptr;
  GLXFBConfig config = count > 0 ? configs[0] : nullptr;
  XFree(configs);
  return config;
}

}  // namespace

std::unique_ptr<WindowPresenter> WindowPresenter::create(GLFWwindow* window, Route route) {
  if (window == nullptr) return nullptr;
  auto native = std::make_unique<Native>();
  native->display = glfwGetX11Display();
  native->drawable = glfwGetGLXWindow(window);
  native->shared = glfwGetGLXContext(window);
  if (native->display == nullptr || native->drawable == 0 || native->shared == nullptr) return nullptr;
  if (!epoxy_has_glx_extension(native->display, DefaultScreen(native->display), "GLX_ARB_create_context")) {
    return nullptr;
  }
  native->config = configOf(native->display, native->shared);
  if (native->config == nullptr) return nullptr;
  if (route == Route::SharedMemory) {
    native->displayName = DisplayString(native->display);
    native->window = glfwGetX11Window(window);
    glfwGetFramebufferSize(window, &native->width, &native->height);
  }
  std::unique_ptr<WindowPresenter> presenter(new WindowPresenter(std::move(native)));
  presenter->thread_ = std::thread([p = presenter.get()] { p->run(); });
  return presenter;
}

WindowPresenter::WindowPresenter(std::unique_ptr<Native> native) : native_(std::move(native)) {}

WindowPresenter::~WindowPresenter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // The textures still held go with the members, here on the caller's thread.
  if (thread_.joinable()) thread_.join();
}

bool WindowPresenter::present(std::shared_ptr<Texture> texture, std::optional<ScissorRegion> changed) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return state_ != State::Starting && handed_ - shown_ < kFramesInFlight; });
  if (state_ == State::Failed || !texture) return false;
  // The slot's last frame is shown: its texture can go, here on the caller's thread.
  const size_t slot = handed_ % kFramesInFlight;
  held_[slot] = std::move(texture);
  GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  // The fence reaches the rasteriser before the thread waits on it.
  glFlush();
  frames_[slot] = {held_[slot]->glTexture(), held_[slot]->width(), held_[slot]->height(), fence, std::move(changed)};
  ++handed_;
  lock.unlock();
  changed_.notify_all();
  return true;
}

void WindowPresenter::waitUntilShown() {
  std::unique_lock lock(mutex_);
  changed_.wait(
      lock, [this] { return state_ == State::Failed || (state_ == State::Running && shown_ == handed_); });
}

uint64_t WindowPresenter::shownCount() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

bool WindowPresenter::startContext() {
  const int attributes[] = {GLX_CONTEXT_MAJOR_VERSION_ARB,
                            3,
                            GLX_CONTEXT_MINOR_VERSION_ARB,
                            3,
                            GLX_CONTEXT_PROFILE_MASK_ARB,
                            GLX_CONTEXT_CORE_PROFILE_BIT_ARB,
                            GLX_CONTEXT_FLAGS_ARB,
                            GLX_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB,
                            None};
  Native& n = *native_;
  {
    XErrorTrap trap(n.display);
    n.context = glXCreateContextAttribsARB(n.display, n.config, n.shared, True, attributes);
    trap.sync();
    if (trap.failed() && n.context != nullptr) {
      glXDestroyContext(n.display, n.context);
      n.context = nullptr;
    }
  }
  if (n.context == nullptr) return false;
  // Frames put through shared memory need no window buffers of this context:
  // made current without a drawable, it leaves the window's to its own context.
  bool bound = false;
  if (n.window != 0) bound = makeCurrent(None);
  if (!bound) bound = n.boundToWindow = makeCurrent(n.drawable);
  if (!bound) {
    glXDestroyContext(n.display, n.context);
    n.context = nullptr;
    return false;
  }
  glGenFramebuffers(1, &n.readFramebuffer);
  // Rows are read four-byte aligned, as the image has them.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  if (n.window != 0) n.image = XShmWindowImage::create(n.displayName.c_str(), n.window);
  if (n.image) prepareImage();
  return true;
}

void WindowPresenter::prepareImage() {
  Native& n = *native_;
  const auto width = static_cast<size_t>(std::max(n.width, 0)), height = static_cast<size_t>(std::max(n.height, 0));
  if (width == 0 || height == 0) return;
  uint8_t* rows = n.image->pixels(width, height);
  if (rows == nullptr) {
    // The server takes no segment: frames are swapped from the first on.
    n.image.reset();
    return;
  }
  // The segment's pages are given to this process as they are first written;
  // writing them now, while the caller makes its first frame, keeps that out
  // of the first frame's way to the window.
  std::memset(rows, 0, n.image->bytesPerRow() * height);
}

bool WindowPresenter::makeCurrent(unsigned long drawable) {
  Native& n = *native_;
  XErrorTrap trap(n.display);
  const bool made = glXMakeContextCurrent(n.display, drawable, drawable, n.context);
  trap.sync();
  return made && !trap.failed();
}

void WindowPresenter::run() {
  const bool started = startContext();
  {
    std::lock_guard lock(mutex_);
    state_ = started ? State::Running : State::Failed;
    sharedMemory_ = started && native_->image != nullptr;
  }
  changed_.notify_all();
  if (!started) return;

  for (;;) {
    std::unique_lock lock(mutex_);
    // Stopping waits for the frames still in hand: they are shown first.
    changed_.wait(lock, [this] { return taken_ < handed_ || stopping_; });
    if (taken_ == handed_) break;
    const Frame frame = frames_[taken_ % kFramesInFlight];
    ++taken_;
    lock.unlock();

    show(frame);

    lock.lock();
    ++shown_;
    lock.unlock();
    changed_.notify_all();
  }

  Native& n = *native_;
  n.image.reset();
  glDeleteFramebuffers(1, &n.readFramebuffer);
  glXMakeContextCurrent(n.display, None, None, nullptr);
  glXDestroyContext(n.display, n.context);
  n.context = nullptr;
}

void WindowPresenter::show(const Frame& frame) {
  auto sync = static_cast<GLsync>(frame.fence);
  glClientWaitSync(sync, 0, kFenceWaitNanoseconds);
  glDeleteSync(sync);
  Native& n = *native_;
  uint8_t* rows = n.image ? n.image->pixels(frame.width, frame.height) : nullptr;
  if (rows == nullptr && n.image) {
    // The server took no segment of this size: swap from now on.
    n.image.reset();
    std::lock_guard lock(mutex_);
    sharedMemory_ = false;
  }
  if (rows == nullptr && !n.boundToWindow) n.boundToWindow = makeCurrent(n.drawable);
  if (rows == nullptr && !n.boundToWindow) {
    n.imageShown = false;
    return;
  }
  // Only the part that changed is read and put, when the window holds the
  // rest from the frame before; else (a new image, a frame swapped instead,
  // a window shown again) all of it.
  const ScissorRect whole{0, 0, frame.width, frame.height};
  ScissorRegion parts(whole);
  if (rows != nullptr && n.imageShown && rows == n.shownRows && n.shownWidth == frame.width &&
      n.shownHeight == frame.height && frame.changed) {
    parts = frame.changed->intersection(whole);
  }

  glBindFramebuffer(GL_READ_FRAMEBUFFER, n.readFramebuffer);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame.texture, 0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  const auto w = static_cast<GLint>(frame.width), h = static_cast<GLint>(frame.height);
  if (rows != nullptr) {
    // The texture's row 0 is the top, as it is for X: read here, in the
    // window's byte order, the rasteriser's threads are left to the next frame.
    glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(n.image->bytesPerRow() / 4));
    for (const ScissorRect& part : parts.rects()) {
      glReadPixels(static_cast<GLint>(part.x), static_cast<GLint>(part.y), static_cast<GLsizei>(part.width),
                   static_cast<GLsizei>(part.height), GL_BGRA, GL_UNSIGNED_BYTE,
                   rows + part.y * n.image->bytesPerRow() + part.x * 4);
    }
  } else {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // Let go of the texture, so this context holds no reference to it once it is
  // shown and its owner may delete it.
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  if (rows != nullptr) {
    n.image->put(parts.rects());
  } else {
    glXSwapBuffers(n.display, n.drawable);
  }
  n.imageShown = rows != nullptr;
  n.shownRows = rows;
  n.shownWidth = frame.width;
  n.shownHeight = frame.height;
}

bool WindowPresenter::usesSharedMemory() const {
  std::lock_guard lock(mutex_);
  return sharedMemory_;
}

}  // namespace mtl
