// The application's own window as a picture source for screen recording: the
// front buffer of the current GL context, read back once per frame.
// GL comes from epoxy; GLFW is kept from pulling in the system GL header.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <epoxy/gl.h>

#include <cstring>

#include "platform/CameraSource.h"

namespace platform {
namespace {

class WindowScreenSource final : public CameraSource {
 public:
  CameraStart start() override {
    return glfwGetCurrentContext() != nullptr ? CameraStart::Started : CameraStart::Absent;
  }

  bool readFrame(RgbaImage& frame) override {
    GLFWwindow* window = glfwGetCurrentContext();
    if (window == nullptr) return false;
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    if (width <= 0 || height <= 0) return false;
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
    // GL rows run bottom to top; pictures here run top to bottom.
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> row(stride);
    for (int y = 0; y < height / 2; ++y) {
      uint8_t* top = &frame.pixels[y * stride];
      uint8_t* bottom = &frame.pixels[(height - 1 - y) * stride];
      std::memcpy(row.data(), top, stride);
      std::memcpy(top, bottom, stride);
      std::memcpy(bottom, row.data(), stride);
    }
    return true;
  }

  void stop() override {}
};

}  // namespace

std::unique_ptr<CameraSource> makeWindowScreenSource() { return std::make_unique<WindowScreenSource>(); }

}  // namespace platform
