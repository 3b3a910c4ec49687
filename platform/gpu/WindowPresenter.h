// Shows a layer's drawables in a GLFW window from a thread of its own.
//
// With a software rasteriser, showing a frame means waiting until every pixel of it
// is drawn and then copying it to the X server. Done on the thread that draws, the
// next frame's work cannot start until then. Here a second GL context, sharing its
// objects with the window's and bound to the window, does it instead: presenting
// hands over the drawable's texture with a fence set after the frame's drawing, and
// the thread waits for the fence, copies the texture into the window and swaps, while
// the caller goes on with the next frames. At most two frames are in hand, so with a
// layer's three drawables the caller draws into the third: presenting a third first
// waits until the oldest is shown. Each texture stays held until its frame is shown,
// released on the caller's thread, as its GL objects belong to the caller's context.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/gpu/ScissorRegion.h"

struct GLFWwindow;

namespace mtl {

class Texture;

class WindowPresenter {
 public:
  // How frames reach the window: read back on the thread and put into the X
  // server through shared memory where the server allows it (else as GlSwap),
  // or copied into the window's back buffer and swapped.
  enum class Route { SharedMemory, GlSwap };

  // Starts the thread, which makes its context while the caller goes on. The
  // window's context must be current on the calling thread, now and whenever
  // present is called. Null where the window has no GLX context to share.
  static std::unique_ptr<WindowPresenter> create(GLFWwindow* window, Route route = Route::SharedMemory);
  // Shows the frames in hand, then ends the thread.
  ~WindowPresenter();
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  // Hands the texture over to be shown upside down (its row 0 on top) in the
  // window. False, with nothing handed over, when the thread could not make or
  // bind its context: the caller presents the texture itself then. `changed`,
  // where given, holds the only parts (origin at the top left) in which the
  // texture differs from the frame handed over before: through shared memory
  // only those are read back and put.
  bool present(std::shared_ptr<Texture> texture, std::optional<ScissorRegion> changed = std::nullopt);
  // Returns once every frame handed over is in the window.
  void waitUntilShown();
  // Frames shown so far.
  uint64_t shownCount() const;
  // Whether frames go through shared memory (once the thread has started).
  bool usesSharedMemory() const;

 private:
  struct Native;
  enum class State { Starting, Running, Failed };
  static constexpr uint64_t kFramesInFlight = 2;
  struct Frame {
    unsigned texture = 0;
    size_t width = 0;
    size_t height = 0;
    void* fence = nullptr;
    std::optional<ScissorRegion> changed;
  };

  explicit WindowPresenter(std::unique_ptr<Native> native);
  void run();
  bool startContext();
  // Makes the shared-memory image for the window's size at the start.
  void prepareImage();
  bool makeCurrent(unsigned long drawable);
  void show(const Frame& frame);

  std::unique_ptr<Native> native_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  State state_ = State::Starting;
  bool stopping_ = false;
  bool sharedMemory_ = false;
  // Frame k (counted from 0) is in slot k % kFramesInFlight from being handed
  // over until it is shown.
  std::array<Frame, kFramesInFlight> frames_;
  // The caller's references to the textures of the frames in hand.
  std::array<std::shared_ptr<Texture>, kFramesInFlight> held_;
  uint64_t handed_ = 0;
  uint64_t taken_ = 0;
  uint64_t shown_ = 0;
  std::thread thread_;
};

}  // namespace mtl
