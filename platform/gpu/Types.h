// Metal's enumerations and small value types, with Metal's own numbers.
//
// The engine's Metal backend stores and compares these numbers (pixel formats in its
// tables, blend factors in pipeline keys), so every value below is the one Metal uses.
// Only the members the backend needs are listed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace mtl {

enum class PixelFormat : uint32_t {
  Invalid = 0,
  A8Unorm = 1,
  R8Unorm = 10,
  RGBA8Unorm = 70,
  BGRA8Unorm = 80,
  BC1_RGBA = 130,
  BC2_RGBA = 132,
  BC3_RGBA = 134,
  Depth32Float = 252,
  Depth24Unorm_Stencil8 = 255,
  Depth32Float_Stencil8 = 260,
};

enum class TextureType : uint32_t { Type2D = 2, TypeCube = 5 };

// Bit set, as Metal's MTLTextureUsage.
enum TextureUsage : uint32_t {
  TextureUsageUnknown = 0,
  TextureUsageShaderRead = 1,
  TextureUsageShaderWrite = 2,
  TextureUsageRenderTarget = 4,
};

enum class StorageMode : uint32_t { Shared = 0, Managed = 1, Private = 2 };

// Resource options pack the storage mode in bits 4-7, as Metal's MTLResourceOptions.
inline constexpr uint32_t kResourceStorageModeShift = 4;
inline constexpr uint32_t ResourceStorageModePrivate = 2u << kResourceStorageModeShift;

enum class SamplerAddressMode : uint32_t {
  ClampToEdge = 0,
  MirrorClampToEdge = 1,
  Repeat = 2,
  MirrorRepeat = 3,
};
enum class SamplerMinMagFilter : uint32_t { Nearest = 0, Linear = 1 };
enum class SamplerMipFilter : uint32_t { NotMipmapped = 0, Nearest = 1, Linear = 2 };

enum class CompareFunction : uint32_t {
  Never = 0,
  Less = 1,
  Equal = 2,
  LessEqual = 3,
  Greater = 4,
  NotEqual = 5,
  GreaterEqual = 6,
  Always = 7,
};

enum class StencilOperation : uint32_t {
  Keep = 0,
  Zero = 1,
  Replace = 2,
  IncrementClamp = 3,
  DecrementClamp = 4,
  Invert = 5,
  IncrementWrap = 6,
  DecrementWrap = 7,
};

enum class BlendFactor : uint32_t {
  Zero = 0,
  One = 1,
  SourceColor = 2,
  OneMinusSourceColor = 3,
  SourceAlpha = 4,
  OneMinusSourceAlpha = 5,
  DestinationColor = 6,
  OneMinusDestinationColor = 7,
  DestinationAlpha = 8,
  OneMinusDestinationAlpha = 9,
  SourceAlphaSaturated = 10,
  BlendColor = 11,
  OneMinusBlendColor = 12,
  BlendAlpha = 13,
  OneMinusBlendAlpha = 14,
};

enum class BlendOperation : uint32_t { Add = 0, Subtract = 1, ReverseSubtract = 2, Min = 3, Max = 4 };

// Bit set, as Metal's MTLColorWriteMask.
enum ColorWriteMask : uint32_t {
  ColorWriteMaskNone = 0,
  ColorWriteMaskAlpha = 1,
  ColorWriteMaskBlue = 2,
  ColorWriteMaskGreen = 4,
  ColorWriteMaskRed = 8,
  ColorWriteMaskAll = 15,
};

enum class VertexFormat : uint32_t {
  Invalid = 0,
  UChar2 = 1,
  UChar3 = 2,
  UChar4 = 3,
  Char2 = 4,
  Char3 = 5,
  Char4 = 6,
  UChar2Normalized = 7,
  UChar3Normalized = 8,
  UChar4Normalized = 9,
  Char2Normalized = 10,
  Char3Normalized = 11,
  Char4Normalized = 12,
  UShort2 = 13,
  UShort3 = 14,
  UShort4 = 15,
  Short2 = 16,
  Short3 = 17,
  Short4 = 18,
  UShort2Normalized = 19,
  UShort3Normalized = 20,
  UShort4Normalized = 21,
  Short2Normalized = 22,
  Short3Normalized = 23,
  Short4Normalized = 24,
  Float = 28,
  Float2 = 29,
  Float3 = 30,
  Float4 = 31,
  Int = 32,
  Int2 = 33,
  Int3 = 34,
  Int4 = 35,
  UInt = 36,
  UInt2 = 37,
  UInt3 = 38,
  UInt4 = 39,
};

enum class VertexStepFunction : uint32_t { Constant = 0, PerVertex = 1, PerInstance = 2 };

enum class PrimitiveType : uint32_t { Point = 0, Line = 1, LineStrip = 2, Triangle = 3, TriangleStrip = 4 };
enum class IndexType : uint32_t { UInt16 = 0, UInt32 = 1 };
enum class CullMode : uint32_t { None = 0, Front = 1, Back = 2 };
enum class Winding : uint32_t { Clockwise = 0, CounterClockwise = 1 };
enum class LoadAction : uint32_t { DontCare = 0, Load = 1, Clear = 2 };
enum class StoreAction : uint32_t { DontCare = 0, Store = 1 };

enum class CommandBufferStatus : uint32_t {
  NotEnqueued = 0,
  Enqueued = 1,
  Committed = 2,
  Scheduled = 3,
  Completed = 4,
};

// Feature-set numbers a device can be asked about (the macOS families).
enum class FeatureSet : uint32_t {
  macOS_GPUFamily1_v1 = 10000,
  macOS_GPUFamily1_v2 = 10001,
  macOS_ReadWriteTextureTier2 = 10002,
  macOS_GPUFamily1_v3 = 10003,
  macOS_GPUFamily1_v4 = 10004,
  macOS_GPUFamily2_v1 = 10005,
};

struct Origin {
  size_t x = 0, y = 0, z = 0;
};

struct Size {
  size_t width = 0, height = 0, depth = 1;
};

struct Region {
  Origin origin;
  Size size;
};

inline Region regionMake2D(size_t x, size_t y, size_t width, size_t height) {
  return Region{{x, y, 0}, {width, height, 1}};
}

struct ClearColor {
  double red = 0, green = 0, blue = 0, alpha = 1;
};

// Origin at the top left of the render target, y growing downwards.
struct Viewport {
  double originX = 0, originY = 0, width = 0, height = 0, znear = 0, zfar = 1;
  bool operator==(const Viewport&) const = default;
};

struct ScissorRect {
  size_t x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScissorRect&) const = default;
  bool empty() const { return width == 0 || height == 0; }
  // The part inside both; empty (at 0, 0) where they do not meet.
  ScissorRect intersection(const ScissorRect& other) const {
    const size_t left = std::max(x, other.x), top = std::max(y, other.y);
    const size_t right = std::min(x + width, other.x + other.width);
    const size_t bottom = std::min(y + height, other.y + other.height);
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
  }
  // The smallest rectangle holding both; an empty one adds nothing.
  ScissorRect boundingUnion(const ScissorRect& other) const {
    if (other.empty()) return *this;
    if (empty()) return other;
    const size_t left = std::min(x, other.x), top = std::min(y, other.y);
    const size_t right = std::max(x + width, other.x + other.width);
    const size_t bottom = std::max(y + height, other.y + other.height);
    return {left, top, right - left, bottom - top};
  }
};

}  // namespace mtl
