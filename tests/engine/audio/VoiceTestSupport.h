// What the voice service tests share: a capture source that plays a WAV file
// in place of the microphone, sound files made to measure, and a look at
// finished files through ffprobe and the engine's decoder.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AudioTestFiles.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/VoiceCaptureSource.h"

namespace audiotest {

// Every sample of a sound file, interleaved; empty when it cannot be read.
inline std::vector<int16_t> decodeAll(const std::string& path, uint32_t* channels = nullptr,
                                      uint32_t* sampleRate = nullptr) {
  engine::AudioDecoder decoder;
  std::vector<int16_t> samples;
  if (!decoder.open(path.c_str())) return samples;
  if (channels != nullptr) *channels = decoder.getChannelCount();
  if (sampleRate != nullptr) *sampleRate = decoder.getSampleRate();
  std::vector<int16_t> chunk(4096 * decoder.getChannelCount());
  for (;;) {
    const uint32_t got = decoder.read(4096, reinterpret_cast<char*>(chunk.data()));
    if (got == 0) break;
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + got * decoder.getChannelCount());
  }
  return samples;
}

// A sine of the amplitude at 441 Hz (a whole number of periods per 0.1 s).
inline std::vector<int16_t> tone(uint32_t frames, double amplitude, uint32_t sampleRate = 44100) {
  std::vector<int16_t> samples(frames);
  for (uint32_t frame = 0; frame < frames; ++frame) {
    samples[frame] =
        static_cast<int16_t>(std::lround(amplitude * std::sin(2.0 * M_PI * 441.0 * frame / sampleRate)));
  }
  return samples;
}

// What ffprobe says of a file: "codec_name", "sample_rate", "channels",
// "format_name" and "duration". Empty when it cannot read the file. The path
// is a test's own temporary file.
inline std::map<std::string, std::string> probe(const std::string& path) {
  std::map<std::string, std::string> fields;
  const std::string command =
      "ffprobe -v error -select_streams a:0 -show_entries stream=codec_name,sample_rate,channels:"
      "format=format_name,duration -of default=noprint_wrappers=1 '" +
      path + "' 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return fields;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const size_t equals = text.find('=');
    if (equals != std::string::npos) fields[text.substr(0, equals)] = text.substr(equals + 1);
  }
  pclose(pipe);
  return fields;
}

// The samples a stand-in source hands out, shared between the test and the
// source the recorder owns.
class CaptureFeed {
 public:
  explicit CaptureFeed(std::vector<int16_t> samples, bool opens = true)
      : _samples(std::move(samples)), _opens(opens) {}

  static std::shared_ptr<CaptureFeed> fromWav(const std::string& path) {
    return std::make_shared<CaptureFeed>(decodeAll(path));
  }

  bool opens() const { return _opens; }

  size_t read(int16_t* out, size_t frames) {
    std::unique_lock<std::mutex> lock(_lock);
    if (_next < _samples.size()) {
      const size_t count = std::min(frames, _samples.size() - _next);
      std::copy(_samples.begin() + static_cast<std::ptrdiff_t>(_next),
                _samples.begin() + static_cast<std::ptrdiff_t>(_next + count), out);
      _next += count;
      return count;
    }
    // Asked again after the last sample: everything handed out has been
    // dealt with. Like a microphone, it then has nothing until stopped.
    _drained = true;
    _changed.notify_all();
    _changed.wait(lock, [this] { return _stopped; });
    return 0;
  }

  void stop() {
    std::lock_guard<std::mutex> hold(_lock);
    _stopped = true;
    _changed.notify_all();
  }

  // Whether the recorder took and handled every sample within the time.
  bool waitUntilDrained(std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    std::unique_lock<std::mutex> lock(_lock);
    return _changed.wait_for(lock, limit, [this] { return _drained; });
  }

  int sourcesMade = 0;

 private:
  std::vector<int16_t> _samples;
  bool _opens;
  size_t _next = 0;
  bool _drained = false;
  bool _stopped = false;
  std::mutex _lock;
  std::condition_variable _changed;
};

class StandInCaptureSource : public engine::VoiceCaptureSource {
 public:
  explicit StandInCaptureSource(std::shared_ptr<CaptureFeed> feed) : _feed(std::move(feed)) {}
  bool open(uint32_t sampleRate, size_t) override { return _feed->opens() && sampleRate == 44100; }
  bool start() override { return true; }
  size_t read(int16_t* samples, size_t frames) override { return _feed->read(samples, frames); }
  void stop() override { _feed->stop(); }

 private:
  std::shared_ptr<CaptureFeed> _feed;
};

// Installs the feed as the recorder's input for the test's lifetime.
class ScopedCaptureFeed {
 public:
  explicit ScopedCaptureFeed(std::shared_ptr<CaptureFeed> feed) {
    engine::VoiceCaptureSource::setFactory([feed] {
      ++feed->sourcesMade;
      return std::make_unique<StandInCaptureSource>(feed);
    });
  }
  ~ScopedCaptureFeed() { engine::VoiceCaptureSource::setFactory(nullptr); }
};

}  // namespace audiotest
