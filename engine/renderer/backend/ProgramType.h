#pragma once

#include <cstdint>

namespace engine::backend {

// Numbers of the built-in programs. Every program made directly from source
// text is CUSTOM_PROGRAM, and triangles drawn with one are never merged.
namespace ProgramType {
enum : uint64_t {
  SHAPE_ROUND = 0,
  SHAPE_POINT = 1,
  POSITION_COLOR = 2,
  POSITION_PLAIN = 3,
  POSITION_UNIFORM_COLOR = 4,
  POSITION_TEXTURE = 5,
  POSITION_TEXTURE_COLOR = 6,
  POSITION_TEXTURE_COLOR_ALPHA_TEST = 7,
  TEXT_NORMAL = 8,
  TEXT_EFFECT = 9,
  TEXT_DISTANCE_GLOW = 10,
  TEXT_DISTANCE_NORMAL = 11,
  RADIAL_GRADIENT = 12,
  TEXTURE_ALPHA_MASK = 13,
  TEXTURE_ALPHA_MASK_GRAY = 14,
  POSITION_TEXTURE_COLOR_GRAY = 15,
  CAMERA_CLEAR = 16,
  TERRAIN_3D = 17,
  LINE_COLOR_3D = 18,
  SKYBOX_3D = 19,
  SKIN_TEXTURE_3D = 20,
  SKIN_NORMAL_TEXTURE_3D = 21,
  NORMAL_TEXTURE_3D = 22,
  NORMAL_COLOR_3D = 23,
  TEXTURE_3D = 24,
  UNIFORM_COLOR_3D = 25,
  NORMAL_MAP_TEXTURE_3D = 26,
  SKIN_NORMAL_MAP_TEXTURE_3D = 27,
  PARTICLE_TEXTURE_3D = 28,
  PARTICLE_COLOR_3D = 29,
  // POSITION_TEXTURE_COLOR for vertices that are all opaque white: the
  // texture as it is, without the multiply by the vertex colour.
  POSITION_TEXTURE_COLOR_WHITE = 30,
  CUSTOM_PROGRAM = 31,
};
}  // namespace ProgramType

}  // namespace engine::backend
