#include "platform/MovieReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavutil/imgutils.h>
}

#include "platform/Ffmpeg.h"
#include "platform/Platform.h"

namespace platform {
namespace {

// Bytes in memory read through FFmpeg's callbacks, as a file would be.
struct MemorySource {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t position = 0;
};

int readMemory(void* opaque, uint8_t* buffer, int wanted) {
  auto* source = static_cast<MemorySource*>(opaque);
  const size_t left = source->size - source->position;
  const size_t count = std::min(left, static_cast<size_t>(std::max(wanted, 0)));
  if (count == 0) return AVERROR_EOF;
  std::memcpy(buffer, source->data + source->position, count);
  source->position += count;
  return static_cast<int>(count);
}

int64_t seekMemory(void* opaque, int64_t offset, int whence) {
  auto* source = static_cast<MemorySource*>(opaque);
  if (whence == AVSEEK_SIZE) return static_cast<int64_t>(source->size);
  int64_t base = 0;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
      base = 0;
      break;
    case SEEK_CUR:
      base = static_cast<int64_t>(source->position);
      break;
    case SEEK_END:
      base = static_cast<int64_t>(source->size);
      break;
    default:
      return -1;
  }
  const int64_t target = base + offset;
  if (target < 0 || target > static_cast<int64_t>(source->size)) return -1;
  source->position = static_cast<size_t>(target);
  return target;
}

// A movie file read through the descriptor it was checked on, as a file
// would be read by FFmpeg itself.
int readFile(void* opaque, uint8_t* buffer, int wanted) {
  const size_t got =
      std::fread(buffer, 1, static_cast<size_t>(std::max(wanted, 0)), static_cast<FILE*>(opaque));
  return got == 0 ? AVERROR_EOF : static_cast<int>(got);
}

int64_t seekFile(void* opaque, int64_t offset, int whence) {
  auto* file = static_cast<FILE*>(opaque);
  if (whence == AVSEEK_SIZE) {
    struct stat info {};
    return ::fstat(::fileno(file), &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
  }
  if (::fseeko(file, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE) != 0) return -1;
  return static_cast<int64_t>(::ftello(file));
}

// How many packets one picture may take before the stream counts as broken, so
// a file of undecodable packets cannot keep the player busy for long.
constexpr int kPacketsPerPicture = 512;

// Rows of the scaler's output start on this boundary, as its vector code likes.
constexpr size_t kScaledRowAlignment = 64;

}  // namespace

struct MovieReader::State {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* decoded = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  std::vector<uint8_t> scaled;
  AVIOContext* io = nullptr;
  MemorySource memory;
  FILE* file = nullptr;
  int stream = -1;
  int videoStreams = 0;
  int audioStreams = 0;
  bool draining = false;

  ~State() {
    ffmpeg().sws_freeContext(scaler);
    ffmpeg().av_packet_free(&packet);
    ffmpeg().av_frame_free(&decoded);
    ffmpeg().avcodec_free_context(&codec);
    ffmpeg().avformat_close_input(&format);
    if (io != nullptr) {
      ffmpeg().av_freep(&io->buffer);
      ffmpeg().avio_context_free(&io);
    }
    if (file != nullptr) std::fclose(file);
  }

  // Gives the demuxer its bytes through the callbacks; false when FFmpeg
  // could not make what that takes.
  bool readThrough(void* opaque, int (*read)(void*, uint8_t*, int), int64_t (*seek)(void*, int64_t, int)) {
    constexpr int kBufferSize = 4096;
    auto* buffer = static_cast<uint8_t*>(ffmpeg().av_malloc(kBufferSize));
    io = ffmpeg().avio_alloc_context(buffer, kBufferSize, 0, opaque, read, nullptr, seek);
    format = ffmpeg().avformat_alloc_context();
    if (io == nullptr) ffmpeg().av_free(buffer);
    if (io == nullptr || format == nullptr) return false;
    format->pb = io;
    return true;
  }
};

MovieReader::MovieReader() = default;
MovieReader::~MovieReader() = default;

int MovieReader::videoStreamCount() const { return _state ? _state->videoStreams : 0; }
int MovieReader::audioStreamCount() const { return _state ? _state->audioStreams : 0; }

bool MovieReader::open(const std::string& path) {
  _state.reset();
  if (!ffmpeg().loaded) return false;
  _state = std::make_unique<State>();
  if (!path.empty() && path.front() == '/') {
    // A movie file that a program or the user picked may be a FIFO or a
    // device by now: it is read through the descriptor it was checked on,
    // and refused at once when that is no regular file.
    const int fd = openRegularFile(path);
    _state->file = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (fd >= 0 && _state->file == nullptr) ::close(fd);
    if (_state->file == nullptr || !_state->readThrough(_state->file, readFile, seekFile)) {
      _state.reset();
      return false;
    }
  }
  if (ffmpeg().avformat_open_input(&_state->format, _state->io != nullptr ? nullptr : path.c_str(), nullptr,
                                   nullptr) < 0) {
    _state.reset();
    return false;
  }
  return openInput();
}

bool MovieReader::openMemory(const uint8_t* data, size_t size) {
  _state.reset();
  if (!ffmpeg().loaded) return false;
  _state = std::make_unique<State>();
  _state->memory = MemorySource{data, size, 0};
  if (!_state->readThrough(&_state->memory, readMemory, seekMemory)) {
    _state.reset();
    return false;
  }
  if (ffmpeg().avformat_open_input(&_state->format, nullptr, nullptr, nullptr) < 0) {
    _state.reset();
    return false;
  }
  return openInput();
}

bool MovieReader::openInput() {
  State& state = *_state;
  if (ffmpeg().avformat_find_stream_info(state.format, nullptr) < 0) {
    _state.reset();
    return false;
  }
  for (unsigned i = 0; i < state.format->nb_streams; ++i) {
    const AVMediaType type = state.format->streams[i]->codecpar->codec_type;
    if (type == AVMEDIA_TYPE_VIDEO) ++state.videoStreams;
    if (type == AVMEDIA_TYPE_AUDIO) ++state.audioStreams;
  }
  state.stream = ffmpeg().av_find_best_stream(state.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (state.stream < 0) {
    _state.reset();
    return false;
  }
  const AVCodecParameters* parameters = state.format->streams[state.stream]->codecpar;
  const AVCodec* decoder = ffmpeg().avcodec_find_decoder(parameters->codec_id);
  if (decoder == nullptr || parameters->width <= 0 || parameters->height <= 0 ||
      parameters->width > kMaxSide || parameters->height > kMaxSide) {
    _state.reset();
    return false;
  }
  state.codec = ffmpeg().avcodec_alloc_context3(decoder);
  state.decoded = ffmpeg().av_frame_alloc();
  state.packet = ffmpeg().av_packet_alloc();
  if (state.codec == nullptr || state.decoded == nullptr || state.packet == nullptr ||
      ffmpeg().avcodec_parameters_to_context(state.codec, parameters) < 0 ||
      ffmpeg().avcodec_open2(state.codec, decoder, nullptr) < 0) {
    _state.reset();
    return false;
  }
  return true;
}

bool MovieReader::readFrame(RgbaImage& frame, double& seconds) {
  if (!_state) return false;
  State& state = *_state;
  for (int attempts = 0; attempts < kPacketsPerPicture; ++attempts) {
    int result = ffmpeg().avcodec_receive_frame(state.codec, state.decoded);
    if (result == 0) {
      const int width = state.decoded->width;
      const int height = state.decoded->height;
      if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
      state.scaler = ffmpeg().sws_getCachedContext(
          state.scaler, width, height, static_cast<AVPixelFormat>(state.decoded->format), width, height,
          AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (state.scaler == nullptr) return false;
      // The scaler's vector code may write past the end of a row and of the
      // picture, and it is not ours to check: it draws into a padded buffer
      // with aligned rows and a spare one, and the rows are copied out.
      const size_t rowBytes = static_cast<size_t>(width) * 4;
      const size_t paddedRow =
          (rowBytes + kScaledRowAlignment - 1) / kScaledRowAlignment * kScaledRowAlignment;
      state.scaled.assign(paddedRow * (static_cast<size_t>(height) + 1), 0);
      uint8_t* target[4] = {state.scaled.data(), nullptr, nullptr, nullptr};
      const int stride[4] = {static_cast<int>(paddedRow), 0, 0, 0};
      ffmpeg().sws_scale(state.scaler, state.decoded->data, state.decoded->linesize, 0, height, target,
                         stride);
      frame.width = width;
      frame.height = height;
      frame.pixels.resize(rowBytes * height);
      for (int y = 0; y < height; ++y)
        std::memcpy(frame.pixels.data() + rowBytes * y, state.scaled.data() + paddedRow * y, rowBytes);
      const AVRational base = state.format->streams[state.stream]->time_base;
      const int64_t pts = state.decoded->best_effort_timestamp;
      seconds = pts == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(pts) * av_q2d(base);
      ffmpeg().av_frame_unref(state.decoded);
      return true;
    }
    if (result != AVERROR(EAGAIN) || state.draining) return false;
    result = ffmpeg().av_read_frame(state.format, state.packet);
    if (result < 0) {
      state.draining = true;
      if (ffmpeg().avcodec_send_packet(state.codec, nullptr) < 0) return false;
      continue;
    }
    if (state.packet->stream_index == state.stream) {
      // A packet the decoder refuses is skipped; the next key picture recovers.
      ffmpeg().avcodec_send_packet(state.codec, state.packet);
    }
    ffmpeg().av_packet_unref(state.packet);
  }
  return false;
}

}  // namespace platform
