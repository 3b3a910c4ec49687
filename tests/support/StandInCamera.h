// A camera for tests: serves one still picture as every frame, or reports
// itself absent or refused.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/CameraSource.h"
#include "platform/Capture.h"
#include "platform/Platform.h"
#include "support/QrCodeEncoder.h"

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
  static platform::CameraSourceFactory factory(
      std::shared_ptr<platform::RgbaImage> picture,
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

  // Draws a QR code of the text black into the picture, 8 pixels a module,
  // 64 pixels in from its top left corner (the white around it is the quiet
  // zone). False when the text does not fit a code the encoder makes.
  static bool drawCode(platform::RgbaImage& picture, const std::string& text) {
    const auto modules = QrCodeEncoder::encode(text);
    if (modules.empty()) return false;
    for (size_t row = 0; row < modules.size(); ++row) {
      for (size_t column = 0; column < modules.size(); ++column) {
        if (!modules[row][column]) continue;
        for (size_t y = 0; y < 8; ++y) {
          for (size_t x = 0; x < 8; ++x) {
            const size_t at =
                ((64 + row * 8 + y) * static_cast<size_t>(picture.width) + 64 + column * 8 + x) * 4;
            picture.pixels[at] = picture.pixels[at + 1] = picture.pixels[at + 2] = 0;
          }
        }
      }
    }
    return true;
  }

 private:
  std::shared_ptr<platform::RgbaImage> _picture;
  platform::CameraStart _outcome;
};

// Keeps every answer a camera request receives; `whileAnswering` runs inside
// the answer, where a test makes its next request.
struct CameraAnswers : PECameraDelegate {
  std::vector<std::string> paths;
  std::function<void()> whileAnswering;
  void onCameraImage(const std::string& path, bool flag) override {
    flags.push_back(flag);
    paths.push_back(path);
    if (whileAnswering) whileAnswering();
  }
  std::vector<bool> flags;
};

// Writes a stand-in for zenity into the folder and returns its path: it prints
// the text in the environment variable `answer` and ends with the status in
// `status` (0 when unset), after writing its arguments, one to a line, to the
// file named by $PANEL_ARGUMENTS when that is set.
inline std::string writeStandInPanel(const std::string& folder, const std::string& answer,
                                     const std::string& status) {
  const std::string script = folder + "panel-" + answer + ".sh";
  std::ofstream(script) << "#!/bin/sh\n"
                           "[ -n \"$PANEL_ARGUMENTS\" ] && for a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                           "\"$PANEL_ARGUMENTS\"\n"
                           "[ -n \"$" +
                               answer + "\" ] && printf '%s\\n' \"$" + answer +
                               "\"\n"
                               "exit ${" +
                               status + ":-0}\n";
  ::chmod(script.c_str(), 0755);
  return script;
}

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
