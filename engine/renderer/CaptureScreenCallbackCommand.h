#pragma once

#include <functional>

#include "engine/renderer/RenderCommand.h"

namespace engine {

// Reads the finished frame back; func receives the pixels and their size.
class CaptureScreenCallbackCommand : public RenderCommand {
 public:
  CaptureScreenCallbackCommand() { _type = Type::CAPTURE_SCREEN_COMMAND; }

  // Lets the next drawable be read back, which a display-only drawable forbids.
  void init(float globalOrder);

  std::function<void(const unsigned char* pixels, int width, int height)> func;
};

}  // namespace engine
