/*
 * Pairs the two shader modules taken from ShaderCache and forwards questions about uniforms and
 * attributes to them. Uniform location lookups ask both modules and join the answers into one
 * UniformLocation; attribute lookups ask only the vertex module. Either module may be null, and
 * the queries then answer with -1, zero or an empty result instead of calling it. The
 * constructor's retains and the destructor's releases have to stay paired.
 */
#include "engine/renderer/metal/ProgramMTL.h"

#include "engine/renderer/backend/ShaderCache.h"
#include "engine/renderer/metal/ShaderModuleMTL.h"

namespace engine::backend {

namespace {

// Static empties, so that the methods returning references have something that outlives the call
// when a module is missing.
const std::unordered_map<std::string, UniformInfo> kNoUniforms;
const UniformInfo kNoUniform;

// Here -1 means the stage lacks the uniform. Locations 2 and -1 give VERTEX, -1 and 3 give
// FRAGMENT, 2 and 3 give both. With -1 twice the first test wins and the stage is FRAGMENT, so a
// missing uniform shows in the locations, not in the stage.
UniformLocation locationIn(int vertexLocation, int fragmentLocation) {
  UniformLocation location;
  location.vertexLocation = vertexLocation;
  location.fragmentLocation = fragmentLocation;
  if (vertexLocation == -1) {
    location.shaderStage = ShaderStage::FRAGMENT;
  } else if (fragmentLocation == -1) {
    location.shaderStage = ShaderStage::VERTEX;
  } else {
    location.shaderStage = ShaderStage::VERTEX_AND_FRAGMENT;
  }
  return location;
}

}  // namespace

ProgramMTL::ProgramMTL(const std::string& vertexShader, const std::string& fragmentShader)
    : Program(vertexShader, fragmentShader) {
  // The cache keeps its own reference; the program holds one more for as long
  // as it lives.
  _vertexShader = static_cast<ShaderModuleMTL*>(ShaderCache::newVertexShaderModule(vertexShader));
  _fragmentShader =
      static_cast<ShaderModuleMTL*>(ShaderCache::newFragmentShaderModule(kFragmentPrefix + fragmentShader));
  if (_vertexShader) {
    _vertexShader->retain();
  }
  if (_fragmentShader) {
    _fragmentShader->retain();
  }
}

ProgramMTL::~ProgramMTL() {
  if (_vertexShader) {
    _vertexShader->release();
  }
  if (_fragmentShader) {
    _fragmentShader->release();
  }
}

UniformLocation ProgramMTL::getUniformLocation(const std::string& uniform) const {
  return locationIn(_vertexShader ? _vertexShader->getUniformLocation(uniform) : -1,
                    _fragmentShader ? _fragmentShader->getUniformLocation(uniform) : -1);
}

UniformLocation ProgramMTL::getUniformLocation(Uniform name) const {
  return locationIn(_vertexShader ? _vertexShader->getUniformLocation(name) : -1,
                    _fragmentShader ? _fragmentShader->getUniformLocation(name) : -1);
}

int ProgramMTL::getAttributeLocation(const std::string& name) const {
  return _vertexShader ? _vertexShader->getAttributeLocation(name) : -1;
}

int ProgramMTL::getAttributeLocation(Attribute name) const {
  return _vertexShader ? _vertexShader->getAttributeLocation(name) : -1;
}

int ProgramMTL::getMaxVertexLocation() const { return _vertexShader ? _vertexShader->getMaxLocation() : -1; }

int ProgramMTL::getMaxFragmentLocation() const {
  return _fragmentShader ? _fragmentShader->getMaxLocation() : -1;
}

// Returned by value, so the caller gets its own copy of the map.
const std::unordered_map<std::string, AttributeBindInfo> ProgramMTL::getActiveAttributes() const {
  return _vertexShader ? _vertexShader->getAttributeInfo()
                       : std::unordered_map<std::string, AttributeBindInfo>{};
}

// A size belongs to one stage: VERTEX_AND_FRAGMENT gives 0 here, although stageModule would map it
// to the fragment module.
std::size_t ProgramMTL::getUniformBufferSize(ShaderStage stage) const {
  switch (stage) {
    case ShaderStage::VERTEX:
    case ShaderStage::FRAGMENT: {
      const ShaderModuleMTL* module = stageModule(stage);
      return module ? module->getUniformBufferSize() : 0;
    }
    default:
      return 0;
  }
}

const UniformInfo& ProgramMTL::getActiveUniformInfo(ShaderStage stage, int location) const {
  ShaderModuleMTL* module = stageModule(stage);
  return module ? module->getActiveUniformInfo(location) : kNoUniform;
}

const std::unordered_map<std::string, UniformInfo>& ProgramMTL::getAllActiveUniformInfo(
    ShaderStage stage) const {
  const ShaderModuleMTL* module = stageModule(stage);
  return module ? module->getAllActiveUniformInfo() : kNoUniforms;
}

ShaderModuleMTL* ProgramMTL::stageModule(ShaderStage stage) const {
  // Every stage but the vertex one reads the fragment module.
  return stage == ShaderStage::VERTEX ? _vertexShader : _fragmentShader;
}

}  // namespace engine::backend
