// Writes the recorder's uncompressed file: an AIFF of big-endian signed 16-bit
// mono samples. The sizes in the header are filled in when it is closed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

class AiffWriter {
 public:
  AiffWriter() = default;
  ~AiffWriter();
  AiffWriter(const AiffWriter&) = delete;
  AiffWriter& operator=(const AiffWriter&) = delete;

  // Creates the file, replacing one that exists.
  bool create(const std::string& path, uint32_t sampleRate);
  // Appends the frames in the file's byte order; false when the write failed.
  bool write(const int16_t* samples, size_t frames);
  // Writes the final sizes and closes; false when that failed.
  bool close();

  uint32_t framesWritten() const { return _frames; }

 private:
  bool writeHeader();

  std::FILE* _file = nullptr;
  uint32_t _sampleRate = 0;
  uint32_t _frames = 0;
};

}  // namespace engine
