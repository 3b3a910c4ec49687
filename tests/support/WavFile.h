// Small WAV files that tests make for themselves: 16-bit mono PCM of a quiet
// tone, so that the platform measures a known duration and the audio engine
// can play it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace halcytest {

// Writes `seconds` of tone at the rate; false when the file cannot be written.
inline bool writeToneWav(const std::string& path, double seconds, uint32_t rate = 22050) {
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  std::string bytes;
  auto u32 = [&](uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(value >> shift));
  };
  auto u16 = [&](uint32_t value) {
    bytes.push_back(static_cast<char>(value));
    bytes.push_back(static_cast<char>(value >> 8));
  };
  bytes += "RIFF";
  u32(36 + frames * 2);
  bytes += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  bytes += "data";
  u32(frames * 2);
  for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>((i * 97u) % 2000u) - 1000));
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace halcytest
