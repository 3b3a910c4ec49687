// Re-encodes uncompressed pixel buffers from one pixel format into another
// before they are uploaded.
//
// A conversion that happens hands back a new malloc'ed buffer the caller frees;
// one that does not hands back the input, which the caller must not free.
#pragma once

#include <cstddef>

#include "engine/renderer/backend/PixelFormat.h"

namespace engine::backend::PixelFormatUtils {

// Every (source, target) pair that writes a new buffer.
#define HALCY_PIXEL_CONVERSIONS(X) \
  X(I8, RGBA8888)                  \
  X(I8, RGB888)                    \
  X(I8, RGB565)                    \
  X(I8, AI88)                      \
  X(I8, RGBA4444)                  \
  X(I8, RGB5A1)                    \
  X(I8, MTL_RGB565)                \
  X(I8, MTL_BGR5A1)                \
  X(I8, MTL_ABGR4)                 \
  X(AI88, RGBA8888)                \
  X(AI88, RGB888)                  \
  X(AI88, RGB565)                  \
  X(AI88, A8)                      \
  X(AI88, I8)                      \
  X(AI88, RGBA4444)                \
  X(AI88, RGB5A1)                  \
  X(AI88, MTL_RGB565)              \
  X(AI88, MTL_BGR5A1)              \
  X(AI88, MTL_ABGR4)               \
  X(RGB888, RGBA8888)              \
  X(RGB888, RGB565)                \
  X(RGB888, A8)                    \
  X(RGB888, I8)                    \
  X(RGB888, AI88)                  \
  X(RGB888, RGBA4444)              \
  X(RGB888, RGB5A1)                \
  X(RGB888, MTL_RGB565)            \
  X(RGB888, MTL_BGR5A1)            \
  X(RGB888, MTL_ABGR4)             \
  X(RGBA8888, RGB888)              \
  X(RGBA8888, RGB565)              \
  X(RGBA8888, A8)                  \
  X(RGBA8888, I8)                  \
  X(RGBA8888, AI88)                \
  X(RGBA8888, RGBA4444)            \
  X(RGBA8888, RGB5A1)              \
  X(RGBA8888, MTL_RGB565)          \
  X(RGBA8888, MTL_BGR5A1)          \
  X(RGBA8888, MTL_ABGR4)           \
  X(BGRA8888, RGBA8888)            \
  X(RGB565, RGBA8888)              \
  X(RGBA4444, RGBA8888)            \
  X(RGB5A1, RGBA8888)              \
  X(RGB5A1, MTL_BGR5A1)            \
  X(A8, RGBA8888)

// Per-pair routines: write the whole pixels of the input into outData, which
// the caller has sized for them.
#define HALCY_DECLARE_PIXEL_CONVERSION(from, to) \
  void convert##from##To##to(const unsigned char* data, std::size_t dataLen, unsigned char* outData);
HALCY_PIXEL_CONVERSIONS(HALCY_DECLARE_PIXEL_CONVERSION)
#undef HALCY_DECLARE_PIXEL_CONVERSION

// Returns the format outData is in; the conversion took place when it equals
// the target. Unlisted pairs, AUTO and an unchanged format keep the input.
PixelFormat convertDataToFormat(const unsigned char* data, std::size_t dataLen, PixelFormat originFormat,
                                PixelFormat format, unsigned char** outData, std::size_t* outDataLen);

// The same, for one known source format: convertI8ToFormat and so on.
#define HALCY_PIXEL_SOURCES(X) \
  X(I8) X(AI88) X(RGB888) X(RGBA8888) X(RGB5A1) X(RGB565) X(A8) X(RGBA4444) X(BGRA8888)
#define HALCY_DECLARE_SOURCE_ENTRY(from)                                                                  \
  PixelFormat convert##from##ToFormat(const unsigned char* data, std::size_t dataLen, PixelFormat format, \
                                      unsigned char** outData, std::size_t* outDataLen);
HALCY_PIXEL_SOURCES(HALCY_DECLARE_SOURCE_ENTRY)
#undef HALCY_DECLARE_SOURCE_ENTRY

}  // namespace engine::backend::PixelFormatUtils
