#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace engine::backend {

class Program;

// How many lights of each kind the 3D programs are compiled for.
struct ShaderLightLimits {
  int directional = 1;
  int point = 1;
  int spot = 1;
};

// The thirty built-in programs, all compiled at the first request.
class ProgramCache : public Ref {
 public:
  // Creates and fills the cache on the first call.
  static ProgramCache* getInstance();
  // Releases every program, then the shader cache.
  static void destroyInstance();

  // The configuration sets these at start-up, before the first program is made.
  static void setLightLimits(const ShaderLightLimits& limits);
  static const ShaderLightLimits& getLightLimits();

  bool init();
  // Compiles the built-in program of that type (0 to 29) unless it is cached.
  void addProgram(uint64_t type);
  // No new reference; null for a type that is not cached.
  Program* getBuiltinProgram(uint64_t type) const;
  void removeProgram(Program* program);
  // Drops the programs nobody but the cache holds.
  void removeUnusedProgram();
  void removeAllPrograms();

  // The lights prefix of the 3D stages.
  std::string getShaderMacrosForLight() const;

  ~ProgramCache() override;

 private:
  ProgramCache() = default;

  std::unordered_map<uint64_t, Program*> _cachedPrograms;
};

}  // namespace engine::backend
