// Encodes signed 16-bit PCM to AAC (FFmpeg's own encoder) in an M4A file.
// The file is written under a temporary name beside the target and renamed
// over it only when everything was written, so a failed encode never leaves a
// half file and keeps whatever was at the target before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class M4aWriter {
 public:
  M4aWriter();
  ~M4aWriter();
  M4aWriter(const M4aWriter&) = delete;
  M4aWriter& operator=(const M4aWriter&) = delete;

  // Starts the temporary file for one or two interleaved channels.
  bool open(const std::string& path, uint32_t sampleRate, uint32_t channels);
  // Encodes the frames; false once anything failed.
  bool write(const int16_t* interleaved, size_t frames);
  // Flushes the encoder, closes the file and puts it in place; false (and no
  // file at the target changed) when any step failed.
  bool finish();

 private:
  struct State;
  bool encodePending(bool flush);
  bool drainPackets();
  void discard();

  std::unique_ptr<State> _state;
  std::string _path;
  std::string _temporaryPath;
  bool _failed = false;
};

}  // namespace engine
