// Ending the run. The platform layer cannot reach the engine's window itself
// (the layers point the other way), so the process entry names what ending
// means and every quit of the application goes through it.
#include <mutex>
#include <utility>

#include "platform/Platform.h"

namespace platform {
namespace {

std::mutex quitMutex;
std::function<void()> quitHandler;

}  // namespace

void setQuitHandler(std::function<void()> handler) {
  std::lock_guard<std::mutex> lock(quitMutex);
  quitHandler = std::move(handler);
}

void quitApplication() {
  std::function<void()> handler;
  {
    std::lock_guard<std::mutex> lock(quitMutex);
    handler = quitHandler;
  }
  if (handler) handler();
}

}  // namespace platform
