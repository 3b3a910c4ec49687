#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/Types.h"

namespace engine::backend {

class ShaderModule;

// Compiled shader stages shared by source text, so identical stage texts are
// compiled once. The key is the hash of the whole text; the stage is not part
// of it.
class ShaderCache : public Ref {
 public:
  static ShaderCache* getInstance();
  static void destroyInstance();

  // The cached module for this source, or a new one made by the device; no new
  // reference for the caller, who retains what it keeps.
  static ShaderModule* newVertexShaderModule(const std::string& source);
  static ShaderModule* newFragmentShaderModule(const std::string& source);

  // Drops the modules nobody but the cache holds.
  void removeUnusedShader();

  ~ShaderCache() override;

 private:
  ShaderCache() = default;
  ShaderModule* newShaderModule(ShaderStage stage, const std::string& source);

  std::unordered_map<std::size_t, ShaderModule*> _cachedShaders;
};

}  // namespace engine::backend
