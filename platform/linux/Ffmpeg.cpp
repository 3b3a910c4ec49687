/*
 * Names the FFmpeg shared libraries by the major versions of the headers this was built with.
 */
#include "platform/Ffmpeg.h"

namespace platform {

// Two steps, so that a version macro is expanded to its number before # quotes it.
#define HALCY_STRINGIFY_(x) #x
#define HALCY_STRINGIFY(x) HALCY_STRINGIFY_(x)

std::vector<std::string> FfmpegFunctions::libraries() {
  return {
      "libavutil.so." HALCY_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
      "libswresample.so." HALCY_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
      "libswscale.so." HALCY_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
      "libavcodec.so." HALCY_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
      "libavformat.so." HALCY_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
  };
}

}  // namespace platform
