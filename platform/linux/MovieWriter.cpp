/*
 * Turns RGBA pictures into MPEG-4 video in a MOV file through FFmpeg. One State holds the muxer,
 * encoder, scaler and reused picture from a successful open until finish or the next open. Each
 * accepted picture is scaled to the encoder's size and pixel format, encoded, and its finished
 * packets are written at once. finish must end a recording, because it drains the encoder and
 * writes the trailer, whereas destroying the State just releases things and closes the file.
 */
#include "platform/MovieWriter.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include "platform/Ffmpeg.h"

namespace platform {

struct MovieWriter::State {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* picture = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  int64_t lastIndex = -1;
  int64_t written = 0;
  bool headerWritten = false;
  bool failed = false;

  ~State() {
    ffmpeg().sws_freeContext(scaler);
    ffmpeg().av_packet_free(&packet);
    ffmpeg().av_frame_free(&picture);
    ffmpeg().avcodec_free_context(&codec);
    if (format != nullptr) {
      if (format->pb != nullptr) ffmpeg().avio_closep(&format->pb);
      ffmpeg().avformat_free_context(format);
    }
  }

  // Hands the encoder's finished packets to the file; `frame` null drains it.
  bool encode(AVFrame* frame) {
    if (ffmpeg().avcodec_send_frame(codec, frame) < 0) return false;
    for (;;) {
      int result = ffmpeg().avcodec_receive_packet(codec, packet);
      if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
      if (result < 0) return false;
      // Packets carry times in frame counts, while the header step may have given the stream a
      // finer unit. At 30 frames per second, index 15 is half a second, which becomes 7680 if the
      // stream counts in 1/15360.
      ffmpeg().av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (ffmpeg().av_interleaved_write_frame(format, packet) < 0) return false;
    }
  }
};

MovieWriter::MovieWriter() = default;
MovieWriter::~MovieWriter() = default;

bool MovieWriter::isOpen() const { return _state != nullptr; }
int64_t MovieWriter::framesWritten() const { return _state ? _state->written : 0; }

bool MovieWriter::open(const std::string& path, int width, int height, int framesPerSecond) {
  _state.reset();
  // The 4:2:0 format halves the colour planes both ways, so odd sides are rounded down: 641
  // becomes 640, and 1 becomes 0 and is refused below.
  width &= ~1;
  height &= ~1;
  if (width < 2 || height < 2 || framesPerSecond <= 0 || !ffmpeg().loaded) return false;
  auto state = std::make_unique<State>();
  if (ffmpeg().avformat_alloc_output_context2(&state->format, nullptr, "mov", path.c_str()) < 0) return false;
  const AVCodec* encoder = ffmpeg().avcodec_find_encoder_by_name("mpeg4");
  if (encoder == nullptr) return false;
  state->stream = ffmpeg().avformat_new_stream(state->format, nullptr);
  state->codec = ffmpeg().avcodec_alloc_context3(encoder);
  state->picture = ffmpeg().av_frame_alloc();
  state->packet = ffmpeg().av_packet_alloc();
  if (state->stream == nullptr || state->codec == nullptr || state->picture == nullptr ||
      state->packet == nullptr) {
    return false;
  }
  state->codec->width = width;
  state->codec->height = height;
  state->codec->time_base = AVRational{1, framesPerSecond};
  state->codec->framerate = AVRational{framesPerSecond, 1};
  state->codec->pix_fmt = AV_PIX_FMT_YUV420P;
  // Four bits per pixel each second, so 640x480 gives 1228800; the cast widens the product before
  // it can overflow an int.
  state->codec->bit_rate = static_cast<int64_t>(width) * height * 4;
  state->codec->gop_size = framesPerSecond;
  // Must be set before the encoder opens, so that its setup data goes to the container's header
  // rather than into the stream.
  if (state->format->oformat->flags & AVFMT_GLOBALHEADER) state->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (ffmpeg().avcodec_open2(state->codec, encoder, nullptr) < 0) return false;
  // Copied after opening, when the encoder's setup data exists.
  if (ffmpeg().avcodec_parameters_from_context(state->stream->codecpar, state->codec) < 0) return false;
  state->stream->time_base = state->codec->time_base;
  state->picture->format = AV_PIX_FMT_YUV420P;
  state->picture->width = width;
  state->picture->height = height;
  if (ffmpeg().av_frame_get_buffer(state->picture, 0) < 0) return false;
  if (ffmpeg().avio_open(&state->format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
  if (ffmpeg().avformat_write_header(state->format, nullptr) < 0) return false;
  state->headerWritten = true;
  // Stored last, so an early return destroys the local State and leaves the writer closed.
  _state = std::move(state);
  return true;
}

bool MovieWriter::writeFrame(const RgbaImage& frame, int64_t index) {
  if (!_state || _state->failed || frame.empty()) return false;
  if (frame.pixels.size() < static_cast<size_t>(frame.width) * frame.height * 4) return false;
  // Times must rise, so a repeated or older index is dropped yet reported as success, without
  // counting in framesWritten.
  if (index <= _state->lastIndex) return true;
  State& state = *_state;
  state.scaler =
      ffmpeg().sws_getCachedContext(state.scaler, frame.width, frame.height, AV_PIX_FMT_RGBA, state.codec->width,
                           state.codec->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  // The encoder may still hold the previous picture's buffer; this gives the frame a fresh one in
  // that case instead of overwriting it.
  if (state.scaler == nullptr || ffmpeg().av_frame_make_writable(state.picture) < 0) return false;
  const uint8_t* source[1] = {frame.pixels.data()};
  const int stride[1] = {frame.width * 4};
  ffmpeg().sws_scale(state.scaler, source, stride, 0, frame.height, state.picture->data, state.picture->linesize);
  state.picture->pts = index;
  if (!state.encode(state.picture)) {
    // An encoding or writing failure is final: later frames are refused and finish returns false.
    state.failed = true;
    return false;
  }
  state.lastIndex = index;
  ++state.written;
  return true;
}

bool MovieWriter::finish() {
  if (!_state) return false;
  bool whole = !_state->failed && _state->encode(nullptr);
  // Calls stand left of `&& whole` so that the trailer and the close still happen after an earlier
  // failure.
  if (_state->headerWritten) whole = ffmpeg().av_write_trailer(_state->format) == 0 && whole;
  // Clears the pointer too, so the destructor does not close the file again.
  whole = ffmpeg().avio_closep(&_state->format->pb) == 0 && whole;
  _state.reset();
  return whole;
}

}  // namespace platform
