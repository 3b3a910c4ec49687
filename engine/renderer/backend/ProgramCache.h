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

// The thirty built-in programs. The cache offers all of them from the start
// but compiles each one only when it is first asked for, so a start-up pays
// only for the programs its first frames draw with.
class ProgramCache : public Ref {
 public:
  // Creates and fills the cache on the first call.
  static ProgramCache* getInstance();
  // Releases every program, then the shader cache.
  static void destroyInstance();

  // The configuration sets these at start-up, before the first program is made.
  static void setLightLimits(const ShaderLightLimits& limits);
  static const ShaderLightLimits& getLightLimits();

  // Offers every built-in program again; none is compiled yet.
  bool init();
  // Compiles the built-in program of that type (0 to 30) unless it is cached.
  void addProgram(uint64_t type);
  // No new reference; compiles an offered program on its first request. Null
  // for a type that is not offered (removed, or past the built-ins) or that
  // did not compile.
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
  // Compiles the built-in program of that type unless it is cached.
  void make(uint64_t type) const;

  // Built once per type, on its first request; a request is no change the
  // caller can see, hence the const lookup that fills these.
  mutable std::unordered_map<uint64_t, Program*> _cachedPrograms;
  // The types offered but not compiled yet, one bit each.
  mutable uint64_t _offered = 0;
};

}  // namespace engine::backend
