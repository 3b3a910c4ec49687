// Where the capture window takes its pictures from: the camera, or the
// application's own window while the screen is recorded.
#pragma once

#include <functional>
#include <memory>

#include "platform/RgbaImage.h"

namespace platform {

// How starting a source went: a camera that exists but may not be opened asks
// the user to allow it, a missing one is reported as absent.
enum class CameraStart { Started, Absent, Refused };

class CameraSource {
 public:
  virtual ~CameraSource() = default;

  virtual CameraStart start() = 0;
  // The newest picture; false when none is ready yet (the caller tries again
  // at the next frame) or the device failed.
  virtual bool readFrame(RgbaImage& frame) = 0;
  virtual void stop() = 0;
};

using CameraSourceFactory = std::function<std::unique_ptr<CameraSource>()>;

// The first V4L2 video device, or a source that reports the camera absent.
std::unique_ptr<CameraSource> makeDefaultCamera();

// The application's window, read back from the current GL context.
std::unique_ptr<CameraSource> makeWindowScreenSource();

}  // namespace platform
