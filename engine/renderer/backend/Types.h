// Numbered enumerations that cross the graphics backend interface.
// The numbers are stored in commands and descriptors and turned into native
// GPU values by fixed tables in each backend, so they must never be renumbered.
#pragma once

#include <cstdint>

namespace engine::backend {

enum class BufferType : uint32_t { VERTEX = 0, INDEX = 1 };

// A DYNAMIC buffer is rewritten every frame; the backend rotates copies of it so
// the CPU never writes into memory a frame in flight still reads.
enum class BufferUsage : uint32_t { STATIC = 0, DYNAMIC = 1 };

enum class IndexFormat : uint32_t { U_SHORT = 0, U_INT = 1 };

// Values above TRIANGLE_STRIP draw triangles.
enum class PrimitiveType : uint32_t { POINT = 0, LINE = 1, LINE_STRIP = 2, TRIANGLE = 3, TRIANGLE_STRIP = 4 };

enum class CullMode : uint32_t { NONE = 0, BACK = 1, FRONT = 2 };

enum class Winding : uint32_t { CLOCK_WISE = 0, COUNTER_CLOCK_WISE = 1 };

enum class CompareFunction : uint32_t {
  NEVER = 0,
  LESS = 1,
  LESS_EQUAL = 2,
  GREATER = 3,
  GREATER_EQUAL = 4,
  EQUAL = 5,
  NOT_EQUAL = 6,
  ALWAYS = 7,
};

enum class StencilOperation : uint32_t {
  KEEP = 0,
  ZERO = 1,
  REPLACE = 2,
  INVERT = 3,
  INCREMENT_WRAP = 4,
  DECREMENT_WRAP = 5,
};

// REVERSE_SUBTRACT is destination minus source.
enum class BlendOperation : uint32_t { ADD = 0, SUBTRACT = 1, REVERSE_SUBTRACT = 2 };

enum class BlendFactor : uint32_t {
  ZERO = 0,
  ONE = 1,
  SRC_COLOR = 2,
  ONE_MINUS_SRC_COLOR = 3,
  SRC_ALPHA = 4,
  ONE_MINUS_SRC_ALPHA = 5,
  DST_COLOR = 6,
  ONE_MINUS_DST_COLOR = 7,
  DST_ALPHA = 8,
  ONE_MINUS_DST_ALPHA = 9,
  CONSTANT_ALPHA = 10,
  SRC_ALPHA_SATURATE = 11,
  ONE_MINUS_CONSTANT_ALPHA = 12,
  BLEND_COLOR = 13,
};

// Bit set of the colour channels a draw may write.
enum class ColorWriteMask : uint32_t { NONE = 0, RED = 1, GREEN = 2, BLUE = 4, ALPHA = 8, ALL = 15 };

enum class ShaderStage : uint32_t { VERTEX = 0, FRAGMENT = 1, VERTEX_AND_FRAGMENT = 2 };

enum class VertexFormat : uint32_t {
  FLOAT4 = 0,
  FLOAT3 = 1,
  FLOAT2 = 2,
  FLOAT = 3,
  INT4 = 4,
  INT3 = 5,
  INT2 = 6,
  INT = 7,
  USHORT4 = 8,
  USHORT2 = 9,
  UBYTE4 = 10,
};

enum class VertexStepMode : uint32_t { VERTEX = 0, INSTANCE = 1 };

enum class TextureType : uint32_t { TEXTURE_2D = 0, TEXTURE_CUBE = 1 };

enum class TextureUsage : uint32_t { READ = 0, WRITE = 1, RENDER_TARGET = 2 };

// DONT_CARE keeps whatever filter the texture already has.
enum class SamplerFilter : uint32_t {
  NEAREST = 0,
  NEAREST_MIPMAP_NEAREST = 1,
  NEAREST_MIPMAP_LINEAR = 2,
  LINEAR = 3,
  LINEAR_MIPMAP_LINEAR = 4,
  LINEAR_MIPMAP_NEAREST = 5,
  DONT_CARE = 6,
};

// DONT_CARE keeps whatever address mode the texture already has.
enum class SamplerAddressMode : uint32_t { REPEAT = 0, MIRROR_REPEAT = 1, CLAMP_TO_EDGE = 2, DONT_CARE = 3 };

// Used directly as the slice index of a cube texture.
enum class TextureCubeFace : uint32_t {
  POSITIVE_X = 0,
  NEGATIVE_X = 1,
  POSITIVE_Y = 2,
  NEGATIVE_Y = 3,
  POSITIVE_Z = 4,
  NEGATIVE_Z = 5,
};

// Uniforms every built-in program names the same way; 3 and 4 are kept free.
enum class Uniform : uint32_t {
  MVP_MATRIX = 0,
  TEXTURE = 1,
  TEXTURE1 = 2,
  TEXT_COLOR = 5,
  EFFECT_TYPE = 6,
  EFFECT_COLOR = 7,
  UNIFORM_MAX = 8,
};

enum class Attribute : uint32_t { POSITION = 0, COLOR = 1, TEXCOORD = 2, ATTRIBUTE_MAX = 3 };

// Shader names of the built-in uniforms and attributes; null for reserved slots.
const char* getUniformName(Uniform uniform);
const char* getAttributeName(Attribute attribute);

}  // namespace engine::backend
