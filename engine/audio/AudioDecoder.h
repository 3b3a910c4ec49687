// Turns a sound file (WAV, M4A/AAC, MP3, OGG, ...) into interleaved signed
// 16-bit PCM at the file's own sample rate, one or two channels, through
// FFmpeg. Frames are counted from the start of the sound; reads continue
// where the last read or seek left off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class AudioDecoder {
 public:
  static constexpr uint32_t INVALID_FRAME_INDEX = UINT32_MAX;

  AudioDecoder();
  ~AudioDecoder();
  AudioDecoder(const AudioDecoder&) = delete;
  AudioDecoder& operator=(const AudioDecoder&) = delete;

  bool open(const char* path);
  // Decodes sound data held in memory; the bytes must outlive the decoder.
  bool openMemory(const unsigned char* data, size_t size);
  void close();

  // Up to framesToRead frames into pcmBuf; fewer only at the end of the sound.
  // 0 at the end or on any failure.
  uint32_t read(uint32_t framesToRead, char* pcmBuf);
  // Reads until the count is reached or the sound ends; zeroes what is left.
  uint32_t readFixedFrames(uint32_t framesToRead, char* pcmBuf);
  bool seek(uint32_t frameOffset);
  uint32_t tell() const;

  bool isOpened() const { return _opened; }
  uint32_t getTotalFrames() const { return _totalFrames; }
  uint32_t getBytesPerFrame() const { return _bytesPerFrame; }
  uint32_t getSampleRate() const { return _sampleRate; }
  uint32_t getChannelCount() const { return _channelCount; }

 private:
  struct Stream;

  // name only labels the messages.
  bool openStream(const char* name);
  bool rewind();
  bool skipTo(uint64_t frame);

  bool _opened = false;
  std::unique_ptr<Stream> _file;
  uint32_t _totalFrames = 0;
  uint32_t _bytesPerFrame = 0;
  uint32_t _sampleRate = 0;
  uint32_t _channelCount = 0;
};

}  // namespace engine
