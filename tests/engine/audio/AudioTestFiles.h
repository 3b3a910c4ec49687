// Sound files the audio tests make for themselves, and a bounded wait that
// drives the engine's main-thread work while OpenAL Soft's null output plays
// in real time.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "support/TestEnvironment.h"

namespace audiotest {

// The value of one sample, different for every frame and channel, so a test
// can tell exactly which frame it got.
inline int16_t sampleAt(uint32_t frame, uint32_t channel) {
  return static_cast<int16_t>(static_cast<int32_t>((frame * 37u + channel * 9001u) % 40000u) - 20000);
}

inline std::string writeBytes(const std::string& path, const std::string& content) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr) << path;
  if (file != nullptr) {
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
  }
  return path;
}

// A 16-bit PCM WAV of the interleaved samples.
inline std::string writeWavSamples(const std::string& path, const std::vector<int16_t>& samples,
                                   uint32_t channels = 1, uint32_t sampleRate = 22050) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size()) * 2;
  std::string bytes;
  bytes.reserve(44 + dataBytes);
  auto u32 = [&](uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(value >> shift));
  };
  auto u16 = [&](uint32_t value) {
    bytes.push_back(static_cast<char>(value));
    bytes.push_back(static_cast<char>(value >> 8));
  };
  bytes += "RIFF";
  u32(36 + dataBytes);
  bytes += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(channels);
  u32(sampleRate);
  u32(sampleRate * channels * 2);
  u16(channels * 2);
  u16(16);
  bytes += "data";
  u32(dataBytes);
  for (int16_t sample : samples) u16(static_cast<uint16_t>(sample));
  return writeBytes(path, bytes);
}

// A 16-bit PCM WAV of the given frames, filled with sampleAt.
inline std::string writeWav(const std::string& path, uint32_t frames, uint32_t channels = 1,
                            uint32_t sampleRate = 22050) {
  std::vector<int16_t> samples;
  samples.reserve(static_cast<size_t>(frames) * channels);
  for (uint32_t frame = 0; frame < frames; ++frame) {
    for (uint32_t channel = 0; channel < channels; ++channel) samples.push_back(sampleAt(frame, channel));
  }
  return writeWavSamples(path, samples, channels, sampleRate);
}

// Encodes a WAV with the ffmpeg tool; the paths are the test's own temporary
// files.
inline bool encode(const std::string& wavPath, const std::string& outPath, const std::string& codec) {
  const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -i '" + wavPath + "' -c:a " +
                              codec + " -b:a 64k '" + outPath + "'";
  return std::system(command.c_str()) == 0;
}

inline bool encodeM4a(const std::string& wavPath, const std::string& m4aPath) {
  return encode(wavPath, m4aPath, "aac");
}

inline std::string folder() {
  static const std::string made = halcytest::makeTemporaryFolder("audio");
  return made;
}

// Runs the scheduler (timers and posted functions) as the frames of the run
// loop would, until the condition holds or the time is up. Playback through
// the null output takes real time, so this is the one place the tests wait.
// The limit is generous: a sanitized build on a busy machine decodes and
// starts a sound many times slower than a plain one, and a wait that holds
// returns at once anyway.
inline bool runFramesUntil(const std::function<bool()>& done,
                           std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) {
  engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    scheduler->update(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace audiotest
