// Writes pictures into a video-only QuickTime movie (FFmpeg, MPEG-4 video).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/RgbaImage.h"

namespace platform {

class MovieWriter {
 public:
  MovieWriter();
  ~MovieWriter();
  MovieWriter(const MovieWriter&) = delete;
  MovieWriter& operator=(const MovieWriter&) = delete;

  // Starts a movie at the path of the given picture size (rounded down to even
  // numbers, as the video format needs) and frame rate; false when it cannot be made.
  bool open(const std::string& path, int width, int height, int framesPerSecond);
  // Adds a picture shown from frame number `index` on; pictures of another size
  // are scaled to the movie's. Indexes must grow; a repeated one is skipped.
  bool writeFrame(const RgbaImage& frame, int64_t index);
  // Writes what is buffered and the movie's index; false when the file is not whole.
  bool finish();

  bool isOpen() const;
  int64_t framesWritten() const;

 private:
  struct State;
  std::unique_ptr<State> _state;
};

}  // namespace platform
