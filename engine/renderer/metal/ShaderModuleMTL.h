// One GLSL shader stage translated for the Metal layer and compiled, with what
// the translator reported about its vertex inputs, uniforms and textures.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/renderer/backend/ShaderModule.h"
#include "engine/renderer/backend/UniformInfo.h"

namespace mtl {
class Device;
class Function;
class TranslatedShader;
}  // namespace mtl

namespace engine::backend {

class ShaderModuleMTL : public ShaderModule {
 public:
  // Translation and compile failures go to the system log and leave the module
  // without a function; the reflection is kept whenever translation succeeded.
  ShaderModuleMTL(const std::shared_ptr<mtl::Device>& device, ShaderStage stage, const std::string& source);
  ~ShaderModuleMTL() override;

  // Null when translation or compilation failed.
  const std::shared_ptr<mtl::Function>& getMTLFunction() const { return _mtlFunction; }

  // A uniform's byte offset in the stage's uniform block, or a texture's
  // index; -1 when the stage has no such name.
  int getUniformLocation(const std::string& name) const;
  int getUniformLocation(Uniform name) const;
  // A vertex input's attribute index, or -1.
  int getAttributeLocation(const std::string& name) const;
  int getAttributeLocation(Attribute name) const;

  int getMaxLocation() const { return _maxLocation; }
  std::size_t getUniformBufferSize() const { return _uniformBlockSize; }
  // Uniforms and textures by name.
  const std::unordered_map<std::string, UniformInfo>& getAllActiveUniformInfo() const {
    return _uniformsByName;
  }
  const std::unordered_map<std::string, AttributeBindInfo>& getAttributeInfo() const { return _attributes; }
  // The uniform at a byte offset; a location without one gets an empty entry
  // (location -1), kept from then on.
  const UniformInfo& getActiveUniformInfo(int location);

 private:
  void readAttributes(const mtl::TranslatedShader& shader);
  void readUniforms(const mtl::TranslatedShader& shader);
  void readTextures(const mtl::TranslatedShader& shader);
  void readBuiltinUniformLocations();
  void readBuiltinAttributeLocations();
  void compile(const std::shared_ptr<mtl::Device>& device, const std::string& metalSource);

  static constexpr std::size_t kBuiltinUniformCount = 8;
  static constexpr std::size_t kBuiltinAttributeCount = 6;

  std::shared_ptr<mtl::Function> _mtlFunction;
  std::unordered_map<std::string, UniformInfo> _uniformsByName;
  std::unordered_map<int, UniformInfo> _uniformsByLocation;
  std::unordered_map<std::string, AttributeBindInfo> _attributes;
  int _maxLocation = -1;
  std::array<int, kBuiltinUniformCount> _builtinUniformLocations;
  std::array<int, kBuiltinAttributeCount> _builtinAttributeLocations;
  std::size_t _uniformBlockSize = 0;
};

}  // namespace engine::backend
