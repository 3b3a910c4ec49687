// When the sound device is tried again after it could not be opened. Opening
// a device that is not there is slow (the sound library reads its back ends'
// configuration every time), and every sound a program plays would otherwise
// try it again: after a failure the next try waits a second, and each further
// failure doubles the wait up to half a minute, so a device plugged in later
// is still found.
#pragma once

#include <chrono>
#include <functional>

namespace engine {

class AudioDeviceRetry {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::milliseconds kFirstWait{1000};
  static constexpr std::chrono::milliseconds kLongestWait{30000};

  explicit AudioDeviceRetry(Clock clock = [] { return std::chrono::steady_clock::now(); });

  // Whether opening may be tried now: always before the first failure and
  // after a reset, else once the wait since the last failure is over.
  bool mayTry() const;
  void failed();
  // After a success, or when the engine ends: the next try is made at once.
  void reset();

  std::chrono::milliseconds currentWait() const { return _wait; }

 private:
  Clock _clock;
  bool _waiting = false;
  std::chrono::steady_clock::time_point _failedAt{};
  std::chrono::milliseconds _wait{0};
};

}  // namespace engine
