// Frames shown by a window presenter, read back from the X server: what a user
// sees in the window, whichever way the frame took there.
#include "GpuTestContext.h"
#include "platform/gpu/WindowPresenter.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

#include <array>
#include <optional>

namespace gputest {
namespace {

using Route = mtl::WindowPresenter::Route;

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

class WindowPresenterTest : public GpuTest, public ::testing::WithParamInterface<Route> {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    if (HasFatalFailure()) return;
    glfwGetFramebufferSize(window_, &width_, &height_);
    // The server keeps no pixels of an unmapped window, nor of parts of a window
    // that others on the shared test display cover, unless it is drawn off
    // screen: then its pixels are its own.
    Display* display = glfwGetX11Display();
    int event = 0, error = 0;
    ASSERT_TRUE(XCompositeQueryExtension(display, &event, &error));
    XCompositeRedirectWindow(display, glfwGetX11Window(window_), CompositeRedirectAutomatic);
    glfwShowWindow(window_);
    XSync(display, False);
    layer_.setDevice(device_);
    layer_.setDrawableSize(width_, height_);
  }

  void TearDown() override {
    // Every GL object goes while the window's context is current.
    layer_.setPresenter(nullptr);
    layer_.setDevice(nullptr);
    GpuTest::TearDown();
  }

  void startPresenter() {
    layer_.setPresenter(mtl::WindowPresenter::create(window_, GetParam()));
    ASSERT_NE(layer_.presenter(), nullptr);
  }

  // Draws a frame cleared to one colour, red in its top half when asked, and presents it.
  // `changed` tells the window that only that part of the frame is new.
  void presentFrame(mtl::ClearColor clear, bool redTop = false,
                    std::optional<mtl::ScissorRegion> changed = std::nullopt) {
    auto drawable = layer_.nextDrawable();
    ASSERT_NE(drawable, nullptr);
    if (changed) drawable->limitTo(*changed);
    auto commands = queue_->commandBuffer();
    auto encoder = beginPass(commands, drawable->texture(), clear);
    if (redTop)
      drawStrip(*encoder, makePipeline(kColorVertexShader, kColorFragmentShader), quad(-1, 1, 1, 0, kRed));
    encoder->endEncoding();
    commands->presentDrawable(drawable);
    commands->commit();
  }

  // The window's pixel as the X server has it.
  Rgba windowPixel(int x, int y) {
    Display* display = glfwGetX11Display();
    XImage* image = XGetImage(display, glfwGetX11Window(window_), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel),
            255};
  }

  mtl::Layer layer_;
  int width_ = 0;
  int height_ = 0;
};

TEST_P(WindowPresenterTest, ShowsTheTopRowOfAFrameAtTheTopOfTheWindow) {
  startPresenter();
  presentFrame({0, 0, 1, 1}, true);
  layer_.presenter()->waitUntilShown();

  EXPECT_EQ(layer_.presenter()->usesSharedMemory(), GetParam() == Route::SharedMemory);
  EXPECT_EQ(layer_.presenter()->shownCount(), 1u);
  EXPECT_EQ(windowPixel(width_ / 2, 1), kRed);
  EXPECT_EQ(windowPixel(width_ / 2, height_ - 2), kBlue);
}

TEST_P(WindowPresenterTest, ShowsEveryFrameInOrderWhileTheCallerRunsAhead) {
  startPresenter();
  // More frames than drawables: the caller draws into textures whose frames
  // were handed over two frames before.
  const std::array<mtl::ClearColor, 7> colours = {
      {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}}};
  for (const auto& colour : colours) presentFrame(colour);
  layer_.presenter()->waitUntilShown();

  EXPECT_EQ(layer_.presenter()->shownCount(), colours.size());
  EXPECT_EQ(windowPixel(3, 3), (Rgba{255, 255, 255, 255}));
}

TEST_P(WindowPresenterTest, FramesInHandAreShownWhenPresentingGoesBackToTheCaller) {
  startPresenter();
  presentFrame({0, 1, 0, 1});
  // The layer's textures go as well; the frame in hand keeps its own.
  layer_.setDrawableSize(width_, height_);
  int handled = 0;
  layer_.setPresentHandler([&] { ++handled; });
  EXPECT_EQ(layer_.presenter(), nullptr);
  EXPECT_EQ(windowPixel(3, 3), (Rgba{0, 255, 0, 255}));

  presentFrame({0, 0, 1, 1});
  EXPECT_EQ(handled, 1);
}

TEST_P(WindowPresenterTest, AFrameOfANewSizeFillsTheResizedWindow) {
  startPresenter();
  presentFrame({0, 0, 1, 1});
  const int oldWidth = width_, oldHeight = height_;
  glfwSetWindowSize(window_, oldWidth + 40, oldHeight + 30);
  // The size reaches the server before the frame of that size does.
  for (int i = 0; i < 100 && (width_ == oldWidth || height_ == oldHeight); ++i) {
    glfwWaitEventsTimeout(0.01);
    glfwGetFramebufferSize(window_, &width_, &height_);
  }
  ASSERT_GT(width_, oldWidth);
  layer_.setDrawableSize(width_, height_);
  presentFrame({1, 1, 0, 1});
  layer_.presenter()->waitUntilShown();

  EXPECT_EQ(windowPixel(width_ - 2, height_ - 2), (Rgba{255, 255, 0, 255}));
  EXPECT_EQ(windowPixel(1, 1), (Rgba{255, 255, 0, 255}));
}

// Through shared memory only what a frame changed is read back and put: here
// the frame is all red but says only its top half is new, so the bottom keeps
// the blue of the frame before. Swapped, the window takes the whole frame. A
// frame shown again after the window lost its picture is put whole.
TEST_P(WindowPresenterTest, PutsOnlyThePartAFrameChanged) {
  startPresenter();
  presentFrame({0, 0, 1, 1});
  layer_.presenter()->waitUntilShown();
  const auto half = static_cast<size_t>(height_ / 2);
  presentFrame({1, 0, 0, 1}, false, mtl::ScissorRegion({0, 0, static_cast<size_t>(width_), half}));
  layer_.presenter()->waitUntilShown();

  const bool shared = layer_.presenter()->usesSharedMemory();
  EXPECT_EQ(windowPixel(width_ / 2, 1), kRed);
  EXPECT_EQ(windowPixel(width_ / 2, height_ - 2), shared ? kBlue : kRed);
  layer_.presentAgain();
  layer_.presenter()->waitUntilShown();
  EXPECT_EQ(windowPixel(width_ / 2, height_ - 2), kRed);
}

INSTANTIATE_TEST_SUITE_P(Routes, WindowPresenterTest, ::testing::Values(Route::SharedMemory, Route::GlSwap),
                         [](const auto& info) {
                           return std::string(info.param == Route::SharedMemory ? "SharedMemory" : "GlSwap");
                         });

}  // namespace
}  // namespace gputest
