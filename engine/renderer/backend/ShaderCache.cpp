/*
 * Compiles shader stages through the device and keeps one reference to each module, keyed by the
 * hash of its source. The two static entry points create the cache when needed and share
 * newShaderModule, which searches the map before it compiles.
 */
#include "engine/renderer/backend/ShaderCache.h"

#include <functional>
#include <new>

#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/ShaderModule.h"

namespace engine::backend {

namespace {
ShaderCache* gShaderCache = nullptr;
}  // namespace

ShaderCache* ShaderCache::getInstance() {
  if (!gShaderCache) {
    gShaderCache = new (std::nothrow) ShaderCache();
  }
  return gShaderCache;
}

// Modules retained elsewhere survive this; the next request starts an empty cache.
void ShaderCache::destroyInstance() {
  ShaderCache* cache = gShaderCache;
  gShaderCache = nullptr;
  if (cache) {
    cache->release();
  }
}

ShaderCache::~ShaderCache() {
  for (auto& entry : _cachedShaders) {
    entry.second->release();
  }
}

ShaderModule* ShaderCache::newVertexShaderModule(const std::string& source) {
  auto* cache = getInstance();
  return cache ? cache->newShaderModule(ShaderStage::VERTEX, source) : nullptr;
}

ShaderModule* ShaderCache::newFragmentShaderModule(const std::string& source) {
  auto* cache = getInstance();
  return cache ? cache->newShaderModule(ShaderStage::FRAGMENT, source) : nullptr;
}

ShaderModule* ShaderCache::newShaderModule(ShaderStage stage, const std::string& source) {
  const std::size_t hash = std::hash<std::string>{}(source);
  if (const auto found = _cachedShaders.find(hash); found != _cachedShaders.end()) {
    // A hit returns before the device is needed, so cached modules are available even without one.
    return found->second;
  }
  auto* device = Device::getInstance();
  ShaderModule* module = device ? device->newShaderModule(stage, source) : nullptr;
  // A failure is not remembered, so the next request for the same source tries to compile it
  // again.
  if (!module) {
    return nullptr;
  }
  module->setHashValue(hash);
  _cachedShaders.emplace(hash, module);
  return module;
}

void ShaderCache::removeUnusedShader() {
  for (auto it = _cachedShaders.begin(); it != _cachedShaders.end();) {
    // A count of 1 means only the cache holds the module. A caller that kept a pointer without
    // retaining it would be left with a dangling one.
    if (it->second->getReferenceCount() == 1) {
      it->second->release();
      it = _cachedShaders.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::backend
