/*
 * Turns off the device's framebuffer-only mode, when a device exists, and then stores the draw
 * order.
 */
#include "engine/renderer/CaptureScreenCallbackCommand.h"

#include "engine/renderer/backend/Device.h"

namespace engine {

void CaptureScreenCallbackCommand::init(float globalOrder) {
  if (auto* device = backend::Device::getInstance()) {
    device->setFrameBufferOnly(false);
  }
  _globalOrder = globalOrder;
}

}  // namespace engine
