/*
 * Gates device opening by comparing the clock with the last failure.
 */
#include "engine/audio/AudioDeviceRetry.h"

#include <algorithm>
#include <utility>

namespace engine {

AudioDeviceRetry::AudioDeviceRetry(Clock clock) : _clock(std::move(clock)) {}

bool AudioDeviceRetry::mayTry() const { return !_waiting || _clock() - _failedAt >= _wait; }

void AudioDeviceRetry::failed() {
  // Failures in a row wait 1, 2, 4, 8, 16, then 30 s, 32 being capped.
  _wait = _waiting ? std::min(_wait * 2, kLongestWait) : kFirstWait;
  _waiting = true;
  _failedAt = _clock();
}

void AudioDeviceRetry::reset() {
  _waiting = false;
  _wait = std::chrono::milliseconds{0};
}

}  // namespace engine
