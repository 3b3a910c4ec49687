/*
 * Builds the engine's built-in shader programs on demand and keeps one reference to each. A table
 * maps a program type to its two stage texts and prefixes, while the bits of _offered say which
 * types may still be compiled by a lookup. A lookup first searches the map, then compiles through
 * make if the type's bit is set, and make clears that bit before it calls the device. Removing
 * programs leaves their bits clear, so lookups give null for them until addProgram or init brings
 * them back. Light limits are file-wide and go into the shader text, so they must be set before
 * the lit programs are compiled.
 */
#include "engine/renderer/backend/ProgramCache.h"

#include <array>
#include <cstdio>
#include <new>

#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ShaderCache.h"
#include "engine/renderer/shaders/FragmentShaders2D.h"
#include "engine/renderer/shaders/LitShaders3D.h"
#include "engine/renderer/shaders/Shaders3D.h"
#include "engine/renderer/shaders/VertexShaders2D.h"

namespace engine::backend {

namespace {

ProgramCache* gProgramCache = nullptr;
ShaderLightLimits gLightLimits;

// Which prefixes go in front of both stage texts; lights come first.
enum Prefix : unsigned { kNoPrefix = 0, kLights = 1, kNormalMap = 2 };

// One row of the table below; prefixes is a mask of Prefix bits, so kLights | kNormalMap is 3 and
// puts both texts in front.
struct BuiltinProgram {
  const char* vertex;
  const char* fragment;
  unsigned prefixes;
};

// Indexed by program type.
const std::array<BuiltinProgram, ProgramType::CUSTOM_PROGRAM> kBuiltinPrograms = {{
    {VS_SHAPE_ROUND, FS_SHAPE_ROUND, kNoPrefix},
    {VS_SHAPE_POINT, FS_COLOR, kNoPrefix},
    {VS_POSITION_COLOR, FS_COLOR, kNoPrefix},
    {VS_POSITION, FS_COLOR, kNoPrefix},
    {VS_UNIFORM_COLOR, FS_COLOR, kNoPrefix},
    {VS_POSITION_TEXTURE, FS_TEXTURE, kNoPrefix},
    {VS_POSITION_TEXTURE_COLOR, FS_TEXTURE_COLOR, kNoPrefix},
    {VS_POSITION_TEXTURE_COLOR, FS_ALPHA_TEST, kNoPrefix},
    {VS_POSITION_TEXTURE_COLOR, FS_TEXT_NORMAL, kNoPrefix},
    {VS_POSITION_TEXTURE_COLOR, FS_TEXT_EFFECT, kNoPrefix},
    {VS_POSITION_TEXTURE_COLOR, FS_TEXT_GLOW, kNoPrefix},
    {VS_POSITION_TEXTURE_COLOR, FS_TEXT_DISTANCE, kNoPrefix},
    {VS_POSITION, FS_RADIAL_GRADIENT, kNoPrefix},
    {VS_POSITION_TEXTURE_COLOR, FS_ALPHA_MASK, kNoPrefix},
    {VS_POSITION_TEXTURE_COLOR, FS_ALPHA_MASK_GRAY, kNoPrefix},
    {VS_POSITION_TEXTURE_COLOR, FS_GRAY, kNoPrefix},
    {VS_CAMERA_CLEAR, FS_CAMERA_CLEAR, kNoPrefix},
    {VS_TERRAIN_3D, FS_TERRAIN_3D, kNoPrefix},
    {VS_LINE_3D, FS_COLOR, kNoPrefix},
    {VS_SKYBOX_3D, FS_SKYBOX_3D, kNoPrefix},
    {VS_SKIN_TEXTURE_3D, FS_TEXTURE_3D, kNoPrefix},
    {VS_SKIN_NORMAL_3D, FS_NORMAL_TEXTURE_3D, kLights},
    {VS_NORMAL_3D, FS_NORMAL_TEXTURE_3D, kLights},
    {VS_NORMAL_3D, FS_NORMAL_COLOR_3D, kLights},
    {VS_TEXTURE_3D, FS_TEXTURE_3D, kNoPrefix},
    {VS_TEXTURE_3D, FS_UNIFORM_COLOR, kNoPrefix},
    {VS_NORMAL_3D, FS_NORMAL_TEXTURE_3D, kLights | kNormalMap},
    {VS_SKIN_NORMAL_3D, FS_NORMAL_TEXTURE_3D, kLights | kNormalMap},
    {VS_PARTICLE_3D, FS_PARTICLE_TEXTURE_3D, kNoPrefix},
    {VS_PARTICLE_3D, FS_PARTICLE_COLOR_3D, kNoPrefix},
    {VS_POSITION_TEXTURE_COLOR, FS_TEXTURE, kNoPrefix},
}};

// The built-in programs the cache offers.
constexpr std::array<uint64_t, ProgramType::CUSTOM_PROGRAM> kInitOrder = {
    6,  13, 11, 8,  9,  10, 0,  1,  2,  3,  12, 5,  7,  4,  14,
    15, 18, 16, 19, 20, 21, 22, 24, 25, 23, 26, 27, 17, 28, 29, 30,
};

// One bit per built-in program marks those offered but not compiled yet.
static_assert(ProgramType::CUSTOM_PROGRAM <= 64);

constexpr const char* kNormalMapPrefix = "\n#define USE_NORMAL_MAPPING 1 \n";

}  // namespace

// Programs already cached keep the limits they were compiled with; the new ones reach only
// programs made afterwards.
void ProgramCache::setLightLimits(const ShaderLightLimits& limits) { gLightLimits = limits; }

const ShaderLightLimits& ProgramCache::getLightLimits() { return gLightLimits; }

// Null only when the allocation fails, in which case the next call tries again. The init call
// compiles nothing, so the first use is cheap.
ProgramCache* ProgramCache::getInstance() {
  if (!gProgramCache) {
    gProgramCache = new (std::nothrow) ProgramCache();
    if (gProgramCache) {
      gProgramCache->init();
    }
  }
  return gProgramCache;
}

void ProgramCache::destroyInstance() {
  ProgramCache* cache = gProgramCache;
  // The pointer is cleared before the release, so a later getInstance builds a new cache instead
  // of returning the one being given up.
  gProgramCache = nullptr;
  if (cache) {
    cache->release();
  }
}

ProgramCache::~ProgramCache() {
  removeAllPrograms();
  ShaderCache::destroyInstance();
}

bool ProgramCache::init() {
  _offered = 0;
  for (const uint64_t type : kInitOrder) {
    // Type 6 sets bit 6, the value 64. Cached types are skipped, which keeps a type from being
    // both cached and offered, and calling init again leaves compiled programs in place.
    if (_cachedPrograms.count(type) == 0) _offered |= uint64_t{1} << type;
  }
  return true;
}

// The fixed text and three ints of at most 11 characters each fit well within the 256 bytes. With
// the default limits each macro is defined as 1.
std::string ProgramCache::getShaderMacrosForLight() const {
  char text[256];
  std::snprintf(text, sizeof(text),
                "\n#define MAX_DIRECTIONAL_LIGHT_NUM %d \n\n#define MAX_POINT_LIGHT_NUM %d \n\n#define "
                "MAX_SPOT_LIGHT_NUM %d \n",
                gLightLimits.directional, gLightLimits.point, gLightLimits.spot);
  return text;
}

// Does not look at _offered, so it can bring back a removed type or retry one whose compilation
// failed, which getBuiltinProgram will not do.
void ProgramCache::addProgram(uint64_t type) { make(type); }

void ProgramCache::make(uint64_t type) const {
  // The range check also protects the shift and the table access further down: the types end at
  // 30, while a shift by 64 or more would be undefined.
  if (type >= kBuiltinPrograms.size() || _cachedPrograms.count(type) != 0) {
    return;
  }
  // Without a device nothing was tried: the type stays offered, so that a
  // program asked for before the window's device exists (a sprite made
  // early, a headless run before a window) is compiled once it does.
  auto* device = Device::getInstance();
  if (!device) {
    return;
  }
  // Compiled or failed, the type is no longer waiting for its first request.
  _offered &= ~(uint64_t{1} << type);
  const BuiltinProgram& entry = kBuiltinPrograms[type];
  std::string prefix;
  // Both stages get the same prefix. Type 26, for instance, has both bits set, so its texts start
  // with the three light macros, followed by USE_NORMAL_MAPPING.
  if (entry.prefixes & kLights) {
    prefix += getShaderMacrosForLight();
  }
  if (entry.prefixes & kNormalMap) {
    prefix += kNormalMapPrefix;
  }
  Program* program = device->newProgram(prefix + entry.vertex, prefix + entry.fragment);
  // The type's bit is already clear here, so a program that fails to compile is not tried again on
  // every lookup, which could mean every frame.
  if (!program) {
    return;
  }
  // A new program counts as CUSTOM_PROGRAM until this sets its built-in number.
  program->setProgramType(type);
  _cachedPrograms.emplace(type, program);
}

Program* ProgramCache::getBuiltinProgram(uint64_t type) const {
  auto found = _cachedPrograms.find(type);
  // The range test must come before the shift, since type can be any 64-bit value. After make the
  // map is searched again, because a missing device or a failed compilation leaves it without an
  // entry.
  if (found == _cachedPrograms.end() && type < kBuiltinPrograms.size() && (_offered >> type & 1u) != 0) {
    make(type);
    found = _cachedPrograms.find(type);
  }
  return found == _cachedPrograms.end() ? nullptr : found->second;
}

// Finds the entry by pointer, not by type, so a program that is not in the cache is left alone and
// loses no reference. Other holders keep a removed program alive.
void ProgramCache::removeProgram(Program* program) {
  if (!program) {
    return;
  }
  for (auto it = _cachedPrograms.begin(); it != _cachedPrograms.end(); ++it) {
    if (it->second == program) {
      program->release();
      _cachedPrograms.erase(it);
      return;
    }
  }
}

void ProgramCache::removeUnusedProgram() {
  // A program never asked for is unused too.
  _offered = 0;
  for (auto it = _cachedPrograms.begin(); it != _cachedPrograms.end();) {
    // A count of 1 is the cache's own reference. Programs held elsewhere stay cached and can still
    // be looked up.
    if (it->second->getReferenceCount() == 1) {
      it->second->release();
      it = _cachedPrograms.erase(it);
    } else {
      ++it;
    }
  }
}

void ProgramCache::removeAllPrograms() {
  _offered = 0;
  for (auto& entry : _cachedPrograms) {
    // Gives up the cache's reference only; a program still retained by a node lives on outside the
    // cache.
    entry.second->release();
  }
  _cachedPrograms.clear();
}

}  // namespace engine::backend
