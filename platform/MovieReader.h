// Reads the pictures of a movie file (FFmpeg), for the hint player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/RgbaImage.h"

namespace platform {

class MovieReader {
 public:
  // The largest picture side accepted; larger streams are refused.
  static constexpr int kMaxSide = 8192;

  MovieReader();
  ~MovieReader();
  MovieReader(const MovieReader&) = delete;
  MovieReader& operator=(const MovieReader&) = delete;

  // Opens the file's first video stream; false when there is none or it cannot be decoded.
  bool open(const std::string& path);
  // The same over bytes in memory, which must outlive the reader.
  bool openMemory(const uint8_t* data, size_t size);

  // The next picture and the second at which it is shown; false at the end of
  // the stream or when the rest cannot be decoded.
  bool readFrame(RgbaImage& frame, double& seconds);

  int videoStreamCount() const;
  int audioStreamCount() const;

 private:
  bool openInput();
  struct State;
  std::unique_ptr<State> _state;
};

}  // namespace platform
