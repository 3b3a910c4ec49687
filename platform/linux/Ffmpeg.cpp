#include "platform/Ffmpeg.h"

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <string>
#include <type_traits>

namespace platform {
namespace {

#define HALCY_STRINGIFY_(x) #x
#define HALCY_STRINGIFY(x) HALCY_STRINGIFY_(x)

// The major versions the headers were written for: another major version
// may lay out its structures differently, so only these are loaded.
constexpr std::array<const char*, 5> kLibraries = {
    "libavutil.so." HALCY_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswresample.so." HALCY_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
    "libswscale.so." HALCY_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." HALCY_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." HALCY_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};

template <typename Result, typename... Arguments>
Result nothing(Arguments...) {
  if constexpr (!std::is_void_v<Result>) return Result{};
}

template <typename Result, typename... Arguments>
void setNothing(Result (*&function)(Arguments...)) {
  function = &nothing<Result, Arguments...>;
}

template <typename Function>
bool find(const std::array<void*, kLibraries.size()>& handles, const char* name, Function& function) {
  for (void* handle : handles) {
    if (void* found = handle != nullptr ? ::dlsym(handle, name) : nullptr) {
      function = reinterpret_cast<Function>(found);
      return true;
    }
  }
  std::fprintf(stderr, "FFmpeg: no function %s\n", name);
  return false;
}

FfmpegFunctions load() {
  FfmpegFunctions functions;
  std::array<void*, kLibraries.size()> handles{};
  bool complete = true;
  for (size_t i = 0; i < kLibraries.size(); ++i) {
    handles[i] = ::dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL);
    if (handles[i] == nullptr) {
      std::fprintf(stderr, "FFmpeg: %s\n", ::dlerror());
      complete = false;
    }
  }
#define HALCY_FFMPEG_FIND(name) complete = complete && find(handles, #name, functions.name);
  HALCY_FFMPEG_FUNCTIONS(HALCY_FFMPEG_FIND)
#undef HALCY_FFMPEG_FIND
  if (complete) {
    functions.loaded = true;
    return functions;
  }
  // The libraries stay loaded (closing them could run their destructors
  // while nothing uses them anyway); the functions do nothing.
#define HALCY_FFMPEG_NOTHING(name) setNothing(functions.name);
  HALCY_FFMPEG_FUNCTIONS(HALCY_FFMPEG_NOTHING)
#undef HALCY_FFMPEG_NOTHING
  return functions;
}

}  // namespace

const FfmpegFunctions& ffmpeg() {
  static const FfmpegFunctions functions = load();
  return functions;
}

}  // namespace platform
