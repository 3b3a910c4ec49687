// FFmpeg's functions, loaded from its shared libraries at their first use.
//
// Linked in, FFmpeg would bring some hundred and thirty libraries (its codecs'
// own) into every start of the application, sound or no sound; loaded here,
// only a start that plays, records or shows media pays for them.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/SharedLibrary.h"

// Every FFmpeg function the application calls.
#define HALCY_FFMPEG_FUNCTIONS(X)                                                                          \
  X(av_channel_layout_compare) X(av_channel_layout_copy) X(av_channel_layout_default)                     \
  X(av_channel_layout_uninit) X(av_dict_free) X(av_dict_set) X(av_find_best_stream) X(av_frame_alloc)     \
  X(av_frame_free) X(av_frame_get_buffer) X(av_frame_make_writable) X(av_frame_unref) X(av_free)          \
  X(av_freep) X(av_interleaved_write_frame) X(av_malloc) X(av_packet_alloc) X(av_packet_free)             \
  X(av_packet_rescale_ts) X(av_packet_unref) X(av_read_frame) X(av_rescale_q) X(av_seek_frame)            \
  X(av_write_trailer) X(avcodec_alloc_context3) X(avcodec_find_decoder) X(avcodec_find_encoder_by_name)   \
  X(avcodec_flush_buffers) X(avcodec_free_context) X(avcodec_open2) X(avcodec_parameters_from_context)    \
  X(avcodec_parameters_to_context) X(avcodec_receive_frame) X(avcodec_receive_packet)                     \
  X(avcodec_send_frame) X(avcodec_send_packet) X(avformat_alloc_context) X(avformat_alloc_output_context2) \
  X(avformat_close_input) X(avformat_find_stream_info) X(avformat_free_context) X(avformat_new_stream)     \
  X(avformat_open_input) X(avformat_write_header) X(avio_alloc_context) X(avio_closep)                    \
  X(avio_context_free) X(avio_open) X(swr_alloc_set_opts2) X(swr_convert) X(swr_free)                     \
  X(swr_get_out_samples) X(swr_init) X(sws_freeContext) X(sws_getCachedContext) X(sws_scale)

namespace platform {

struct FfmpegFunctions : LoadedFunctions {
  static constexpr const char* kLabel = "FFmpeg";
  // The major versions the headers were written for, in the order they are
  // opened: another major version may lay out its structures differently.
  static std::vector<std::string> libraries();
  HALCY_LIBRARY_FUNCTIONS(HALCY_FFMPEG_FUNCTIONS)
};

// Loads the libraries at the first call, from any thread; later calls answer
// the same functions.
inline const FfmpegFunctions& ffmpeg() { return loadOnce<FfmpegFunctions>(); }

}  // namespace platform
