/*
 * Turns interleaved 16-bit samples into AAC packets and muxes them into a temporary file that
 * finish moves over the target. The calls go open, then write as often as needed, then finish.
 * Samples collect in a pending list until a whole encoder frame is there, are converted to planar
 * floats, encoded, and the packets that come out are written at once. Everything FFmpeg allocates
 * belongs to one State object, whose presence also marks an open file. A failed write is
 * remembered, so finish then deletes the temporary file instead of placing it.
 */
#include "engine/audio/M4aWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/audio/AudioLog.h"
#include "platform/AtomicFile.h"
#include "platform/Ffmpeg.h"

namespace engine {
namespace {

using platform::ffmpeg;

constexpr int64_t kBitRate = 96000;

// The new file reaches the disk before it is renamed over the old one, so a
// crash leaves the old file or the whole new one.
bool flushToDisk(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  // fsync works on the file, not on what this descriptor wrote, so a read-only one opened after
  // FFmpeg closed its own is enough.
  const bool flushed = ::fsync(descriptor) == 0;
  ::close(descriptor);
  return flushed;
}

}  // namespace

// Owns the FFmpeg objects of one encode. It is made only after the library is known to be loaded,
// because its destructor calls into it.
struct M4aWriter::State {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  SwrContext* resampler = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  bool headerWritten = false;
  uint32_t channels = 0;
  // Interleaved samples waiting for a whole encoder frame.
  std::vector<int16_t> pending;
  // Counted in samples per channel, which matches the codec's time base of one over the sample
  // rate.
  int64_t nextPts = 0;

  // The free calls accept null members, so this also cleans up an open that stopped halfway. The
  // output file is closed before the context that holds its pointer is freed.
  ~State() {
    ffmpeg().av_packet_free(&packet);
    ffmpeg().av_frame_free(&frame);
    ffmpeg().swr_free(&resampler);
    ffmpeg().avcodec_free_context(&codec);
    if (format != nullptr) {
      if (format->pb != nullptr) ffmpeg().avio_closep(&format->pb);
      ffmpeg().avformat_free_context(format);
    }
  }
};

M4aWriter::M4aWriter() = default;

M4aWriter::~M4aWriter() {
  // After finish the state is null, so the destructor leaves a completed file alone.
  if (_state != nullptr) discard();
}

bool M4aWriter::open(const std::string& path, uint32_t sampleRate, uint32_t channels) {
  if (_state != nullptr) discard();
  _failed = false;
  if (path.empty() || sampleRate == 0 || channels < 1 || channels > 2) return false;
  if (!ffmpeg().loaded) {
    audioLog("M4aWriter: FFmpeg could not be loaded");
    return false;
  }
  _path = path;
  // The suffix says nothing about the container, so the format is named explicitly below instead
  // of being guessed from the path.
  _temporaryPath = path + ".tmp";
  // Held locally until every step has worked: an early return frees it all and leaves _state null,
  // which makes write and finish answer false.
  auto state = std::make_unique<State>();
  state->channels = channels;

  const AVCodec* encoder = ffmpeg().avcodec_find_encoder_by_name("aac");
  if (encoder == nullptr) {
    audioLog("M4aWriter: no AAC encoder");
    return false;
  }
  // "ipod" is FFmpeg's name for the M4A flavour of the MP4 container.
  if (ffmpeg().avformat_alloc_output_context2(&state->format, nullptr, "ipod", _temporaryPath.c_str()) < 0 ||
      state->format == nullptr) {
    return false;
  }
  state->codec = ffmpeg().avcodec_alloc_context3(encoder);
  if (state->codec == nullptr) return false;
  state->codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
  state->codec->sample_rate = static_cast<int>(sampleRate);
  state->codec->bit_rate = kBitRate;
  ffmpeg().av_channel_layout_default(&state->codec->ch_layout, static_cast<int>(channels));
  state->codec->time_base = AVRational{1, static_cast<int>(sampleRate)};
  // MP4 keeps the AAC configuration in its header instead of in the packets. The flag must be set
  // before the encoder is opened.
  if (state->format->oformat->flags & AVFMT_GLOBALHEADER) state->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (ffmpeg().avcodec_open2(state->codec, encoder, nullptr) < 0) {
    audioLog("M4aWriter: the AAC encoder refused %u Hz, %u channels", sampleRate, channels);
    return false;
  }

  state->stream = ffmpeg().avformat_new_stream(state->format, nullptr);
  if (state->stream == nullptr ||
      ffmpeg().avcodec_parameters_from_context(state->stream->codecpar, state->codec) < 0) {
    return false;
  }
  // Only a request: writing the header may choose another time base, which is why drainPackets
  // rescales each packet.
  state->stream->time_base = state->codec->time_base;

  if (ffmpeg().swr_alloc_set_opts2(&state->resampler, &state->codec->ch_layout, AV_SAMPLE_FMT_FLTP,
                          state->codec->sample_rate, &state->codec->ch_layout, AV_SAMPLE_FMT_S16,
                          state->codec->sample_rate, 0, nullptr) < 0 ||
      ffmpeg().swr_init(state->resampler) < 0) {
    return false;
  }

  state->frame = ffmpeg().av_frame_alloc();
  state->packet = ffmpeg().av_packet_alloc();
  if (state->frame == nullptr || state->packet == nullptr) return false;

  // The file is opened by name through avio only here, for a path the
  // application chose; nothing read from outside picks the protocol.
  if (ffmpeg().avio_open(&state->format->pb, _temporaryPath.c_str(), AVIO_FLAG_WRITE) < 0) {
    audioLog("M4aWriter: cannot write %s", _temporaryPath.c_str());
    return false;
  }
  if (ffmpeg().avformat_write_header(state->format, nullptr) < 0) {
    // Closing sets the pointer to null, so the state's destructor does not close the file a second
    // time.
    ffmpeg().avio_closep(&state->format->pb);
    std::remove(_temporaryPath.c_str());
    return false;
  }
  state->headerWritten = true;
  _state = std::move(state);
  return true;
}

bool M4aWriter::write(const int16_t* interleaved, size_t frames) {
  if (_state == nullptr || _failed) return false;
  // A frame is one sample per channel, so 8000 stereo frames append 16000 values.
  _state->pending.insert(_state->pending.end(), interleaved, interleaved + frames * _state->channels);
  if (!encodePending(false)) _failed = true;
  return !_failed;
}

// Encodes the whole frames in the pending list and, when flushing, the shorter rest too. With 1024
// samples per frame, a write of 8000 frames encodes 7 and keeps 832; the next 8000 make 8832, so 8
// are encoded and 640 stay. A short frame is accepted only as the last one, so flush belongs to
// finish alone.
bool M4aWriter::encodePending(bool flush) {
  State& state = *_state;
  const size_t frameSize = state.codec->frame_size > 0 ? static_cast<size_t>(state.codec->frame_size) : 1024;
  size_t offset = 0;
  while (state.pending.size() - offset >= frameSize * state.channels ||
         (flush && state.pending.size() > offset)) {
    const size_t count = std::min(frameSize, (state.pending.size() - offset) / state.channels);
    // The encoder may still hold a reference to the previous buffer, so each round drops ours and
    // allocates a new one.
    ffmpeg().av_frame_unref(state.frame);
    state.frame->format = AV_SAMPLE_FMT_FLTP;
    state.frame->sample_rate = state.codec->sample_rate;
    state.frame->nb_samples = static_cast<int>(count);
    if (ffmpeg().av_channel_layout_copy(&state.frame->ch_layout, &state.codec->ch_layout) < 0 ||
        ffmpeg().av_frame_get_buffer(state.frame, 0) < 0) {
      return false;
    }
    // Interleaved input is a single plane, so the address of one pointer serves as the plane
    // array.
    const uint8_t* input = reinterpret_cast<const uint8_t*>(state.pending.data() + offset);
    // The rate is the same on both sides, so the resampler holds nothing back and any other count
    // is an error.
    if (ffmpeg().swr_convert(state.resampler, state.frame->data, static_cast<int>(count), &input,
                    static_cast<int>(count)) != static_cast<int>(count)) {
      return false;
    }
    state.frame->pts = state.nextPts;
    state.nextPts += static_cast<int64_t>(count);
    offset += count * state.channels;
    if (ffmpeg().avcodec_send_frame(state.codec, state.frame) < 0 || !drainPackets()) return false;
  }
  // Removed once after the loop, so the remaining samples are not moved for every frame.
  state.pending.erase(state.pending.begin(), state.pending.begin() + static_cast<std::ptrdiff_t>(offset));
  return true;
}

bool M4aWriter::drainPackets() {
  State& state = *_state;
  for (;;) {
    const int received = ffmpeg().avcodec_receive_packet(state.codec, state.packet);
    // EAGAIN means the encoder wants more input, and EOF that it is empty after the flush; both
    // end the draining normally.
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
    if (received < 0) return false;
    ffmpeg().av_packet_rescale_ts(state.packet, state.codec->time_base, state.stream->time_base);
    state.packet->stream_index = state.stream->index;
    if (ffmpeg().av_interleaved_write_frame(state.format, state.packet) < 0) return false;
  }
}

bool M4aWriter::finish() {
  if (_state == nullptr) return false;
  bool ok = !_failed && encodePending(true);
  // A null frame tells the encoder that no more input comes, so it releases the packets it still
  // holds.
  ok = ok && ffmpeg().avcodec_send_frame(_state->codec, nullptr) >= 0 && drainPackets();
  ok = ok && ffmpeg().av_write_trailer(_state->format) >= 0;
  // Closing flushes the file; a failure there is a failed write as well.
  ok = ffmpeg().avio_closep(&_state->format->pb) >= 0 && ok;
  // From here a second finish answers false and the destructor has nothing to discard.
  _state.reset();
  ok = ok && flushToDisk(_temporaryPath);
  // Renamed in with the folder synced, so that the recording survives a power cut.
  if (ok && !platform::moveIntoPlace(_temporaryPath, _path)) ok = false;
  if (!ok) {
    audioLog("M4aWriter: writing %s failed", _path.c_str());
    std::remove(_temporaryPath.c_str());
  }
  return ok;
}

void M4aWriter::discard() {
  // Destroying the state closes the file, so that comes before the removal.
  _state.reset();
  std::remove(_temporaryPath.c_str());
}

}  // namespace engine
