// The window modal calls serve while they wait, installed by its owner.
#include "platform/ModalWindow.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

namespace platform {
namespace {

ModalWindow* installed = nullptr;

}  // namespace

void setModalWindow(ModalWindow* window) { installed = window; }

ModalWindow* modalWindow() { return installed; }

unsigned long modalParentWindowId() {
  GLFWwindow* window = installed != nullptr ? installed->modalParent() : nullptr;
  return window != nullptr ? static_cast<unsigned long>(glfwGetX11Window(window)) : 0UL;
}

std::vector<std::string> dialogParentArguments() {
  std::vector<std::string> arguments;
  const unsigned long parent = modalParentWindowId();
  if (parent == 0) return arguments;
  arguments.push_back("--attach=" + std::to_string(parent));
  // Untitled, zenity names its window after itself.
  const std::string title = installed->modalParentTitle();
  if (!title.empty()) arguments.push_back("--title=" + title);
  return arguments;
}

}  // namespace platform
