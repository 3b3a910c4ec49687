// The clipboard through the window library, which owns the X selection.
#include <GLFW/glfw3.h>

#include "platform/Platform.h"

namespace platform {

void copyToClipboard(const std::string& text) {
  // Without a window there is no one to own the selection.
  GLFWwindow* window = glfwGetCurrentContext();
  if (window == nullptr) return;
  glfwSetClipboardString(window, text.c_str());
}

std::string clipboardText() {
  GLFWwindow* window = glfwGetCurrentContext();
  if (window == nullptr) return {};
  const char* text = glfwGetClipboardString(window);
  return text != nullptr ? std::string(text) : std::string();
}

}  // namespace platform
