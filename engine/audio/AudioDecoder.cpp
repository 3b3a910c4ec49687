// FFmpeg stands in for the platform's audio file service here. Input is
// always read through our own byte callbacks (a file or a block of memory), so
// a sound name can never reach FFmpeg's protocols, and only the demuxers of
// sound formats are allowed.
#include "engine/audio/AudioDecoder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioLog.h"
#include "platform/Ffmpeg.h"
#include "platform/Platform.h"

namespace engine {
namespace {

using platform::ffmpeg;

constexpr int kIoBufferSize = 32768;
// Sound formats the decoder accepts; anything else (playlists, images, video
// containers that can open further files) is refused when opened.
constexpr const char* kFormatWhitelist = "wav,w64,mov,mp4,m4a,aac,mp3,ogg,flac,aiff,caf";
// No real sound file goes beyond this; a corrupt header claiming more would
// make every chunk buffer of the cache enormous.
constexpr int kLargestSampleRate = 384000;
// Forward seeks shorter than this many seconds decode and drop frames instead
// of asking the demuxer, which lands exactly and costs little.
constexpr uint32_t kForwardSkipSeconds = 10;

}  // namespace

// Where the bytes come from (kept across reopening) and the FFmpeg state that
// decodes them (rebuilt by each opening).
struct AudioDecoder::Stream {
  // The callbacks test file first and fall back to memory when it is null. The FILE belongs to
  // this struct and is closed by the destructor; the memory is borrowed from the caller of
  // openMemory and is not freed here.
  std::FILE* file = nullptr;
  const unsigned char* memory = nullptr;
  size_t memorySize = 0;
  size_t memoryPosition = 0;

  // Owned from here down to frame and released by closeDecoding, even when an opening stopped
  // halfway. io keeps a pointer to this Stream for its callbacks, so the struct has to stay at one
  // address while io lives.
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int streamIndex = -1;

  // The resampler's current input, so a change mid-stream sets it up anew.
  int inputRate = 0;
  int inputFormat = -1;
  AVChannelLayout inputLayout{};

  // Converted frames not yet handed out; position is the index of the first.
  std::vector<uint8_t> pending;
  // Byte offset in pending of the first frame not handed out; consuming moves it forward instead
  // of shifting the bytes.
  size_t pendingOffset = 0;
  int64_t position = 0;
  // After a demuxer seek the next decoded frame tells where we are.
  bool syncPending = false;
  // inputEnded means the demuxer has no more packets and the decoder was told so; drained means
  // the decoder has no more frames to give either. Between the two, fill still yields sound.
  bool inputEnded = false;
  bool drained = false;

  // Set by openStream after the first successful openDecoding and left alone by closeDecoding, so
  // a reopened sound comes out in the same format.
  uint32_t outChannels = 0;
  uint32_t outRate = 0;
  uint32_t bytesPerFrame = 0;

  // Decoding is torn down first because the callbacks of the I/O context read from file.
  ~Stream() {
    closeDecoding();
    if (file != nullptr) std::fclose(file);
  }

  // FFmpeg's read callback. A short count is fine, but the end has to be reported as AVERROR_EOF,
  // not 0. An fread that fails without yielding a byte also counts as the end.
  static int readBytes(void* opaque, uint8_t* buffer, int size) {
    auto* self = static_cast<Stream*>(opaque);
    if (self->file != nullptr) {
      size_t got = std::fread(buffer, 1, static_cast<size_t>(size), self->file);
      return got == 0 ? AVERROR_EOF : static_cast<int>(got);
    }
    size_t left = self->memorySize - self->memoryPosition;
    size_t got = std::min(left, static_cast<size_t>(size));
    if (got == 0) return AVERROR_EOF;
    std::memcpy(buffer, self->memory + self->memoryPosition, got);
    self->memoryPosition += got;
    return static_cast<int>(got);
  }

  // FFmpeg's seek callback: moves the source and returns the new byte position, or -1 when
  // refused. AVSEEK_SIZE asks for the total size instead and must leave the position as it was.
  static int64_t seekBytes(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<Stream*>(opaque);
    // AVSEEK_FORCE is an extra bit on top of whence; left in, it would keep whence from matching
    // the cases below.
    whence &= ~AVSEEK_FORCE;
    if (self->file != nullptr) {
      if (whence == AVSEEK_SIZE) {
        // The size is found by going to the end, so the old position is noted and restored for the
        // next read.
        long here = std::ftell(self->file);
        if (here < 0 || std::fseek(self->file, 0, SEEK_END) != 0) return -1;
        long size = std::ftell(self->file);
        std::fseek(self->file, here, SEEK_SET);
        return size;
      }
      if (std::fseek(self->file, static_cast<long>(offset), whence) != 0) return -1;
      return std::ftell(self->file);
    }
    int64_t base = 0;
    switch (whence) {
      case AVSEEK_SIZE:
        return static_cast<int64_t>(self->memorySize);
      case SEEK_SET:
        break;
      case SEEK_CUR:
        base = static_cast<int64_t>(self->memoryPosition);
        break;
      case SEEK_END:
        base = static_cast<int64_t>(self->memorySize);
        break;
      default:
        return -1;
    }
    int64_t target = base + offset;
    // The end itself is a valid position, where the next read reports the end of input. With 100
    // bytes and position 40, SEEK_CUR by 60 gives 100 and is accepted; by 61 it is refused and the
    // position stays 40.
    if (target < 0 || target > static_cast<int64_t>(self->memorySize)) return -1;
    self->memoryPosition = static_cast<size_t>(target);
    return target;
  }

  void rewindSource() {
    if (file != nullptr) {
      // fseek also clears the end-of-file mark that reading to the end leaves on the FILE.
      std::fseek(file, 0, SEEK_SET);
    } else {
      memoryPosition = 0;
    }
  }

  // Opens the container and the decoder of its best audio stream. The error
  // code is FFmpeg's, 0 on success.
  int openDecoding() {
    // Early returns below leave what was built in the members for closeDecoding to release. Only
    // this buffer is freed on the spot when avio_alloc_context fails, as no context owns it yet.
    auto* buffer = static_cast<unsigned char*>(ffmpeg().av_malloc(kIoBufferSize));
    if (buffer == nullptr) return AVERROR(ENOMEM);
    io = ffmpeg().avio_alloc_context(buffer, kIoBufferSize, 0, this, &Stream::readBytes, nullptr,
                                     &Stream::seekBytes);
    if (io == nullptr) {
      ffmpeg().av_free(buffer);
      return AVERROR(ENOMEM);
    }
    format = ffmpeg().avformat_alloc_context();
    if (format == nullptr) return AVERROR(ENOMEM);
    format->pb = io;
    // Marks pb as supplied by the caller: avformat_close_input then leaves it alone and
    // closeDecoding has to free it.
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = nullptr;
    ffmpeg().av_dict_set(&options, "format_whitelist", kFormatWhitelist, 0);
    ffmpeg().av_dict_set(&options, "protocol_whitelist", "", 0);
    int status = ffmpeg().avformat_open_input(&format, nullptr, nullptr, &options);
    // Options FFmpeg did not use come back in the dictionary, so it is freed whether or not the
    // opening worked.
    ffmpeg().av_dict_free(&options);
    if (status < 0) return status;  // the context is freed by FFmpeg
    status = ffmpeg().avformat_find_stream_info(format, nullptr);
    if (status < 0) return status;
    const AVCodec* decoder = nullptr;
    streamIndex = ffmpeg().av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (streamIndex < 0) return streamIndex;
    if (decoder == nullptr) return AVERROR_DECODER_NOT_FOUND;
    codec = ffmpeg().avcodec_alloc_context3(decoder);
    if (codec == nullptr) return AVERROR(ENOMEM);
    status = ffmpeg().avcodec_parameters_to_context(codec, format->streams[streamIndex]->codecpar);
    if (status < 0) return status;
    status = ffmpeg().avcodec_open2(codec, decoder, nullptr);
    if (status < 0) return status;
    packet = ffmpeg().av_packet_alloc();
    frame = ffmpeg().av_frame_alloc();
    if (packet == nullptr || frame == nullptr) return AVERROR(ENOMEM);
    return 0;
  }

  // Resets everything but the source and the output format, so rewind can open the same sound
  // again. The free functions null the pointers they are given, so a second call finds nothing
  // left to release.
  void closeDecoding() {
    ffmpeg().av_frame_free(&frame);
    ffmpeg().av_packet_free(&packet);
    ffmpeg().avcodec_free_context(&codec);
    if (format != nullptr) ffmpeg().avformat_close_input(&format);
    if (io != nullptr) {
      // FFmpeg may have replaced the buffer allocated in openDecoding, so the current one is freed
      // through io, and before the context, which does not free it itself.
      ffmpeg().av_freep(&io->buffer);
      ffmpeg().avio_context_free(&io);
    }
    ffmpeg().swr_free(&resampler);
    ffmpeg().av_channel_layout_uninit(&inputLayout);
    inputRate = 0;
    inputFormat = -1;
    streamIndex = -1;
    dropPending();
    syncPending = false;
    inputEnded = false;
    drained = false;
    position = 0;
  }

  AVStream* stream() const { return format->streams[streamIndex]; }

  // Divides by bytesPerFrame, which is 0 until openStream has accepted the format; fill and skipTo
  // must not run before that.
  size_t pendingFrames() const { return (pending.size() - pendingOffset) / bytesPerFrame; }

  void dropPending() {
    pending.clear();
    pendingOffset = 0;
  }

  // Callers pass at most pendingFrames(). With 4-byte stereo frames, consuming 100 moves the
  // offset by 400 and position by 100.
  void consume(size_t frames) {
    pendingOffset += frames * bytesPerFrame;
    position += static_cast<int64_t>(frames);
    if (pendingOffset >= pending.size()) dropPending();
  }

  // Converts from the frame's own rate, layout and sample format to signed 16-bit at outRate and
  // outChannels. If the resampler cannot be set up it is left null, append drops the frame, and
  // the next one tries again.
  bool setUpResampler(const AVFrame* input) {
    AVChannelLayout layout{};
    // An unspecified layout carries only a channel count, so the default layout for that count is
    // used, stereo for 2.
    if (input->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
      ffmpeg().av_channel_layout_default(&layout, input->ch_layout.nb_channels);
    } else if (ffmpeg().av_channel_layout_copy(&layout, &input->ch_layout) < 0) {
      return false;
    }
    AVChannelLayout output{};
    ffmpeg().av_channel_layout_default(&output, static_cast<int>(outChannels));
    ffmpeg().swr_free(&resampler);
    int status = ffmpeg().swr_alloc_set_opts2(
        &resampler, &output, AV_SAMPLE_FMT_S16, static_cast<int>(outRate), &layout,
        static_cast<AVSampleFormat>(input->format), input->sample_rate, 0, nullptr);
    ffmpeg().av_channel_layout_uninit(&output);
    if (status < 0 || ffmpeg().swr_init(resampler) < 0) {
      ffmpeg().av_channel_layout_uninit(&layout);
      ffmpeg().swr_free(&resampler);
      return false;
    }
    // The old layout is released and the new one handed over by plain assignment. From here
    // inputLayout owns whatever layout points to, so layout itself must not be uninitialized as
    // well.
    ffmpeg().av_channel_layout_uninit(&inputLayout);
    inputLayout = layout;
    inputRate = input->sample_rate;
    inputFormat = input->format;
    return true;
  }

  // Converts one decoded frame and appends it to the pending frames.
  void append(const AVFrame* decoded) {
    // A frame with unusable figures is dropped, and fill goes on to the next one.
    if (decoded->nb_samples <= 0 || decoded->sample_rate <= 0 || decoded->sample_rate > kLargestSampleRate ||
        decoded->ch_layout.nb_channels <= 0) {
      return;
    }
    if (resampler == nullptr || decoded->sample_rate != inputRate || decoded->format != inputFormat ||
        ffmpeg().av_channel_layout_compare(&decoded->ch_layout, &inputLayout) != 0) {
      if (!setUpResampler(decoded)) return;
    }
    // This is an upper bound: pending grows by it and is then cut back to what was converted. In
    // stereo, a bound of 1040 with 1024 frames converted grows it by 4160 bytes and keeps 4096.
    int room = ffmpeg().swr_get_out_samples(resampler, decoded->nb_samples);
    if (room <= 0) return;
    if (pendingOffset > 0) {
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(pendingOffset));
      pendingOffset = 0;
    }
    size_t start = pending.size();
    pending.resize(start + static_cast<size_t>(room) * bytesPerFrame);
    uint8_t* out = pending.data() + start;
    int got = ffmpeg().swr_convert(resampler, &out, room, const_cast<const uint8_t**>(decoded->extended_data),
                                   decoded->nb_samples);
    // A negative result is an error and counts as no frames, which removes the room again.
    pending.resize(start + static_cast<size_t>(std::max(got, 0)) * bytesPerFrame);
    // Replaces the position assumed by seek with the frame's real one. With a time base of 1/1000,
    // a start time of 0, a timestamp of 1500 and 44100 Hz, position becomes 66150. Without a
    // timestamp the assumed position stands.
    if (syncPending && got > 0) {
      syncPending = false;
      int64_t pts = decoded->best_effort_timestamp;
      if (pts != AV_NOPTS_VALUE) {
        int64_t begin = stream()->start_time == AV_NOPTS_VALUE ? 0 : stream()->start_time;
        position =
            ffmpeg().av_rescale_q(pts - begin, stream()->time_base, AVRational{1, static_cast<int>(outRate)});
      }
    }
  }

  // Decodes until frames are pending; false at the end of the sound.
  bool fill() {
    // Frames are asked for before packets are sent, so a packet goes in only after the decoder has
    // answered EAGAIN and will take it. One packet may give no frame or several, hence the loop.
    while (pendingFrames() == 0) {
      if (drained) return false;
      int status = ffmpeg().avcodec_receive_frame(codec, frame);
      if (status == 0) {
        append(frame);
        ffmpeg().av_frame_unref(frame);
        continue;
      }
      // Any status that is neither a frame nor a request for more input ends the sound, and so
      // does EAGAIN once the input is over. drained then stays set until a seek or a reopening
      // clears it.
      if (status != AVERROR(EAGAIN) || inputEnded) {
        drained = true;
        return false;
      }
      if (ffmpeg().av_read_frame(format, packet) < 0) {
        inputEnded = true;
        // A null packet starts draining, so frames the decoder still holds come out before the
        // end.
        ffmpeg().avcodec_send_packet(codec, nullptr);
        continue;
      }
      // A packet the decoder refuses is skipped, as a damaged stretch of sound.
      if (packet->stream_index == streamIndex) ffmpeg().avcodec_send_packet(codec, packet);
      ffmpeg().av_packet_unref(packet);
    }
    return true;
  }
};

AudioDecoder::AudioDecoder() = default;

// Defined in this file because destroying the unique_ptr needs the complete Stream type.
AudioDecoder::~AudioDecoder() { close(); }

// A null or empty path is refused before close(), so a sound already open stays open; later
// failures leave the decoder closed.
bool AudioDecoder::open(const char* path) {
  if (path == nullptr || std::strlen(path) == 0) {
    audioLog("E/AudioDecoder (57): (path == nullptr || strlen(path) == 0) failed, message: Invalid path!");
    return false;
  }
  close();
  _file = std::make_unique<Stream>();
  // A sound the user chose is read through the descriptor it was checked on:
  // a FIFO or a device in a sound file's place is refused, never waited on.
  const int fd = platform::openRegularFile(path);
  _file->file = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
  // After a successful fdopen the FILE owns fd and fclose closes it; only a failed one leaves fd
  // to be closed here.
  if (fd >= 0 && _file->file == nullptr) ::close(fd);
  if (_file->file == nullptr) {
    audioLog(
        "E/AudioDecoder (65): (status != noErr) failed, message: ExtAudioFileOpenURL FAILED, Error = %d\n",
        AVERROR(ENOENT));
    _file.reset();
    return false;
  }
  return openStream(path);
}

bool AudioDecoder::openMemory(const unsigned char* data, size_t size) {
  close();
  _file = std::make_unique<Stream>();
  _file->memory = data;
  // A null pointer counts as zero bytes, so the first read reports the end and the opening fails.
  _file->memorySize = data == nullptr ? 0 : size;
  return openStream("(memory)");
}

bool AudioDecoder::openStream(const char* name) {
  int status = ffmpeg().loaded ? _file->openDecoding() : AVERROR(ENOSYS);
  if (status < 0) {
    audioLog(
        "E/AudioDecoder (65): (status != noErr) failed, message: ExtAudioFileOpenURL FAILED, Error = %d\n",
        status);
    _file.reset();
    return false;
  }
  const AVCodecParameters* parameters = _file->stream()->codecpar;
  if (parameters->ch_layout.nb_channels > 2) {
    audioLog(
        "E/AudioDecoder (73): (fileFormat.mChannelsPerFrame > 2) failed, message: Unsupported Format, "
        "channel count "
        "is greater than stereo!");
    _file.reset();
    return false;
  }
  if (parameters->ch_layout.nb_channels <= 0 || parameters->sample_rate <= 0 ||
      parameters->sample_rate > kLargestSampleRate) {
    audioLog(
        "E/AudioDecoder (99): (status != noErr) failed, message: ExtAudioFileSetProperty FAILED, Error = "
        "%d\n",
        AVERROR_INVALIDDATA);
    _file.reset();
    return false;
  }
  _sampleRate = static_cast<uint32_t>(parameters->sample_rate);
  _channelCount = static_cast<uint32_t>(parameters->ch_layout.nb_channels);
  // Two bytes for each 16-bit sample: 2 for a mono frame, 4 for a stereo one.
  _bytesPerFrame = 2 * _channelCount;
  _file->outChannels = _channelCount;
  _file->outRate = _sampleRate;
  _file->bytesPerFrame = _bytesPerFrame;

  const AVStream* stream = _file->stream();
  const AVRational perFrame{1, parameters->sample_rate};
  int64_t frames = 0;
  // The stream's own length is preferred; the container's, in microseconds, is the fallback:
  // 1,500,000 at 44100 Hz gives 66150 frames. The count is informative only, as read stops where
  // decoding ends.
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
    frames = ffmpeg().av_rescale_q(stream->duration, stream->time_base, perFrame);
  } else if (_file->format->duration != AV_NOPTS_VALUE && _file->format->duration > 0) {
    frames = ffmpeg().av_rescale_q(_file->format->duration, AV_TIME_BASE_Q, perFrame);
  }
  if (frames <= 0) {
    audioLog(
        "E/AudioDecoder (106): (totalFrames <= 0) failed, message: Total frames is 0, it's an invalid audio "
        "file: "
        "%s\n",
        name);
    _file.reset();
    // The format fields were filled in above, so they are cleared again to match a closed decoder.
    _sampleRate = _channelCount = _bytesPerFrame = 0;
    return false;
  }
  // Capped one below INVALID_FRAME_INDEX, so a real length cannot be mistaken for that marker.
  _totalFrames = static_cast<uint32_t>(std::min<int64_t>(frames, INVALID_FRAME_INDEX - 1));
  _opened = true;
  return true;
}

void AudioDecoder::close() {
  _file.reset();
  _opened = false;
  _totalFrames = 0;
  _bytesPerFrame = 0;
  _sampleRate = 0;
  _channelCount = 0;
}

uint32_t AudioDecoder::read(uint32_t framesToRead, char* pcmBuf) {
  if (!isOpened()) {
    audioLog("E/AudioDecoder (143): (!isOpened()) failed, message: decoder isn't openned");
    return 0;
  }
  if (framesToRead == INVALID_FRAME_INDEX) {
    audioLog(
        "E/AudioDecoder (144): (framesToRead == INVALID_FRAME_INDEX) failed, message: frameToRead is "
        "INVALID_FRAME_INDEX");
    return 0;
  }
  if (framesToRead == 0) {
    audioLog("E/AudioDecoder (145): (framesToRead == 0) failed, message: frameToRead is 0");
    return 0;
  }
  if (pcmBuf == nullptr) {
    audioLog("E/AudioDecoder (146): (pcmBuf == nullptr) failed, message: pcmBuf is nullptr");
    return 0;
  }
  // Frames left over stay pending for the next call. For 1000 frames with 600 pending, the first
  // pass copies 600; if fill then brings 1024, the second takes 400 and leaves 624.
  uint32_t done = 0;
  while (done < framesToRead && _file->fill()) {
    size_t take = std::min<size_t>(_file->pendingFrames(), framesToRead - done);
    std::memcpy(pcmBuf + static_cast<size_t>(done) * _bytesPerFrame,
                _file->pending.data() + _file->pendingOffset, take * _bytesPerFrame);
    _file->consume(take);
    done += static_cast<uint32_t>(take);
  }
  return done;
}

// Returns the frames really decoded, without the zeroed ones, so a result below framesToRead tells
// the caller that the sound ended or a read failed.
uint32_t AudioDecoder::readFixedFrames(uint32_t framesToRead, char* pcmBuf) {
  uint32_t done = 0;
  while (done < framesToRead) {
    uint32_t got = read(framesToRead - done, pcmBuf + static_cast<size_t>(done) * _bytesPerFrame);
    if (got == 0) break;
    done += got;
  }
  if (done < framesToRead && pcmBuf != nullptr) {
    std::memset(pcmBuf + static_cast<size_t>(done) * _bytesPerFrame, 0,
                static_cast<size_t>(framesToRead - done) * _bytesPerFrame);
  }
  return done;
}

bool AudioDecoder::seek(uint32_t frameOffset) {
  if (!isOpened()) {
    audioLog("E/AudioDecoder (186): (!isOpened()) failed, message: decoder isn't openned");
    return false;
  }
  if (frameOffset == INVALID_FRAME_INDEX) {
    audioLog(
        "E/AudioDecoder (187): (frameOffset == INVALID_FRAME_INDEX) failed, message: frameIndex is "
        "INVALID_FRAME_INDEX");
    return false;
  }
  const int64_t target = frameOffset;
  const int64_t here = _file->position;
  // At 44100 Hz, a target up to 441,000 frames ahead is reached by decoding; backward targets and
  // longer jumps go on below.
  if (target >= here && target - here <= static_cast<int64_t>(_sampleRate) * kForwardSkipSeconds) {
    return skipTo(static_cast<uint64_t>(target));
  }
  if (target > 0) {
    AVStream* stream = _file->stream();
    int64_t begin = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    int64_t timestamp = begin + ffmpeg().av_rescale_q(target, AVRational{1, static_cast<int>(_sampleRate)},
                                                      stream->time_base);
    // The backward flag asks for a point at or before the target, so skipTo can drop the frames in
    // between.
    if (ffmpeg().av_seek_frame(_file->format, _file->streamIndex, timestamp, AVSEEK_FLAG_BACKWARD) >= 0) {
      // Frames from before the jump, in the decoder and in pending, have to go, and both end flags
      // are cleared so that a sound already played out can be read again.
      ffmpeg().avcodec_flush_buffers(_file->codec);
      _file->dropPending();
      _file->inputEnded = false;
      _file->drained = false;
      _file->syncPending = true;
      // Only an assumption until append sees the first frame's timestamp; it must be set before
      // skipTo, which compares against it.
      _file->position = target;
      return skipTo(static_cast<uint64_t>(target));
    }
  }
  // Back to the start by opening anew, which lands exactly on frame 0.
  return rewind() && skipTo(static_cast<uint64_t>(target));
}

// The source goes back to its first byte before opening, as the new demuxer reads the header from
// there. If that opening fails the whole decoder is closed, so isOpened() can be false after a
// failed seek.
bool AudioDecoder::rewind() {
  _file->closeDecoding();
  _file->rewindSource();
  if (_file->openDecoding() < 0) {
    close();
    return false;
  }
  return true;
}

bool AudioDecoder::skipTo(uint64_t frame) {
  const auto target = static_cast<int64_t>(frame);
  for (;;) {
    // Filling comes before the comparison, because the first frame after a demuxer seek may
    // correct position.
    if (_file->pendingFrames() == 0 && !_file->fill()) break;
    if (_file->position >= target) break;
    // With position 100, 50 frames pending and a target of 120, 20 are dropped and 30 stay for the
    // next read.
    _file->consume(std::min<size_t>(_file->pendingFrames(), static_cast<size_t>(target - _file->position)));
  }
  // Past the end of the sound the position is where the caller asked to be.
  if (_file->position < target) _file->position = target;
  return true;
}

uint32_t AudioDecoder::tell() const {
  if (!isOpened()) {
    audioLog("E/AudioDecoder (201): (!isOpened()) failed, message: decoder isn't openned");
    return INVALID_FRAME_INDEX;
  }
  // Counts frames handed out or skipped, not those decoded and still pending. The clamp keeps a
  // negative position out and INVALID_FRAME_INDEX reserved for a closed decoder.
  return static_cast<uint32_t>(std::clamp<int64_t>(_file->position, 0, INVALID_FRAME_INDEX - 1));
}

}  // namespace engine
