/*
 * Records from the default input device by polling: read sleeps in short steps until enough
 * samples are waiting, then takes them from the device's ring buffer. open and start come first;
 * stop only raises a flag that read notices, and the device is closed by the destructor.
 */
#include "engine/audio/OpenAlCaptureSource.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/OpenAl.h"

namespace engine {

using platform::openAl;

namespace {

// How often the capture thread looks for new samples: well under the
// recorder's 0.1 s buffers.
constexpr auto kPollInterval = std::chrono::milliseconds(10);

}  // namespace

OpenAlCaptureSource::~OpenAlCaptureSource() {
  if (_device != nullptr) {
    openAl().alcCaptureStop(_device);
    openAl().alcCaptureCloseDevice(_device);
  }
}

bool OpenAlCaptureSource::open(uint32_t sampleRate, size_t bufferFrames) {
  // Room for several of the recorder's buffers, so a late read loses nothing.
  const ALCsizei ringFrames = static_cast<ALCsizei>(std::max<size_t>(bufferFrames * 5, sampleRate));
  // The ring holds at least one second: at 8000 Hz with 800-frame buffers, 8000 frames rather than
  // 4000.
  _device = openAl().alcCaptureOpenDevice(nullptr, sampleRate, AL_FORMAT_MONO16, ringFrames);
  return _device != nullptr;
}

bool OpenAlCaptureSource::start() {
  if (_device == nullptr) return false;
  openAl().alcCaptureStart(_device);
  return openAl().alcGetError(_device) == ALC_NO_ERROR;
}

size_t OpenAlCaptureSource::read(int16_t* samples, size_t frames) {
  if (_device == nullptr) return 0;
  for (;;) {
    // Read before the count, so once the stop is seen, the count includes everything captured
    // before it.
    const bool stopped = _stopped.load();
    ALCint available = 0;
    openAl().alcGetIntegerv(_device, ALC_CAPTURE_SAMPLES, 1, &available);
    if (available < 0 || openAl().alcGetError(_device) != ALC_NO_ERROR) return 0;
    if (static_cast<size_t>(available) >= frames || stopped) {
      const size_t count = std::min(frames, static_cast<size_t>(available));
      if (count > 0) openAl().alcCaptureSamples(_device, samples, static_cast<ALCsizei>(count));
      return count;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

void OpenAlCaptureSource::stop() { _stopped.store(true); }

}  // namespace engine
