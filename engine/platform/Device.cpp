#include "engine/platform/Device.h"

#include <GLFW/glfw3.h>

#include <utility>

namespace engine {

namespace {

Device::TextRenderer& textRenderer() {
  static Device::TextRenderer renderer;
  return renderer;
}

}  // namespace

int Device::dpiFor(int widthPixels, int widthMillimetres) {
  // Virtual displays (Xvfb, some projectors) report no physical size.
  if (widthPixels <= 0 || widthMillimetres <= 0) return 96;
  return static_cast<int>(static_cast<double>(widthPixels) / widthMillimetres * static_cast<double>(25.4f));
}

int Device::getDPI() {
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  if (monitor == nullptr) return dpiFor(0, 0);
  const GLFWvidmode* mode = glfwGetVideoMode(monitor);
  int widthMillimetres = 0;
  glfwGetMonitorPhysicalSize(monitor, &widthMillimetres, nullptr);
  return dpiFor(mode != nullptr ? mode->width : 0, widthMillimetres);
}

Data Device::getTextureDataForText(const char* text, const FontDefinition& definition, int align, int& width,
                                   int& height, bool& hasPremultipliedAlpha) {
  if (textRenderer()) return textRenderer()(text, definition, align, width, height, hasPremultipliedAlpha);
  return renderTextToBitmap(text, definition, align, width, height, hasPremultipliedAlpha);
}

void Device::setTextRenderer(TextRenderer renderer) { textRenderer() = std::move(renderer); }

}  // namespace engine
