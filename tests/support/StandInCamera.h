// A camera for tests: serves one still picture as every frame, or reports
// itself absent or refused.
#pragma once

#include <chrono>
#include <memory>
#include <thread>

#include "platform/CameraSource.h"
#include "platform/Platform.h"

namespace halcytest {

class StandInCamera final : public platform::CameraSource {
 public:
  StandInCamera(std::shared_ptr<platform::RgbaImage> picture, platform::CameraStart outcome)
      : _picture(std::move(picture)), _outcome(outcome) {}

  platform::CameraStart start() override { return _outcome; }
  bool readFrame(platform::RgbaImage& frame) override {
    if (_picture == nullptr || _picture->empty()) return false;
    frame = *_picture;
    return true;
  }
  void stop() override {}

  // A factory for the capture window that serves whatever `picture` holds when read.
  static platform::CameraSourceFactory factory(std::shared_ptr<platform::RgbaImage> picture,
                                               platform::CameraStart outcome = platform::CameraStart::Started) {
    return [picture, outcome] { return std::make_unique<StandInCamera>(picture, outcome); };
  }

  // A width x height picture of one colour.
  static platform::RgbaImage plain(int width, int height, uint8_t grey) {
    platform::RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height * 4, grey);
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
  }

 private:
  std::shared_ptr<platform::RgbaImage> _picture;
  platform::CameraStart _outcome;
};

// Runs main-thread frames until the condition holds. Bounded, so a request that
// is never answered fails the test instead of hanging it; between frames it
// gives way briefly, as a dialog child process answers on a thread of its own.
template <typename Condition>
bool runFramesUntil(Condition condition, int frames = 5000) {
  for (int frame = 0; frame < frames; ++frame) {
    if (condition()) return true;
    platform::processNativeMessages();
    if (frame > 50) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return condition();
}

// Runs a fixed number of frames.
inline void runFrames(int frames) {
  for (int frame = 0; frame < frames; ++frame) platform::processNativeMessages();
}

}  // namespace halcytest
