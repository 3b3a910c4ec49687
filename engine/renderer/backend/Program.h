#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/ProgramType.h"
#include "engine/renderer/backend/Types.h"
#include "engine/renderer/backend/UniformInfo.h"
#include "engine/renderer/backend/UniformLocation.h"

namespace engine::backend {

// A vertex and a fragment stage linked together, with the reflection the
// backend gathered from them. Shared by every node drawing with it.
class Program : public Ref {
 public:
  // The cached built-in program of that type, or null (no new reference).
  static Program* getBuiltinProgram(uint64_t type);

  virtual UniformLocation getUniformLocation(const std::string& uniform) const = 0;
  virtual UniformLocation getUniformLocation(Uniform name) const = 0;
  virtual int getAttributeLocation(const std::string& name) const = 0;
  virtual int getAttributeLocation(Attribute name) const = 0;
  virtual int getMaxVertexLocation() const = 0;
  virtual int getMaxFragmentLocation() const = 0;
  virtual const std::unordered_map<std::string, AttributeBindInfo> getActiveAttributes() const = 0;
  // 0 for any stage but VERTEX and FRAGMENT.
  virtual std::size_t getUniformBufferSize(ShaderStage stage) const = 0;
  virtual const UniformInfo& getActiveUniformInfo(ShaderStage stage, int location) const = 0;
  virtual const std::unordered_map<std::string, UniformInfo>& getAllActiveUniformInfo(
      ShaderStage stage) const = 0;

  const std::string& getVertexShader() const { return _vertexShader; }
  const std::string& getFragmentShader() const { return _fragmentShader; }
  uint64_t getProgramType() const { return _programType; }
  void setProgramType(uint64_t type) { _programType = type; }

 protected:
  Program(std::string vertexShader, std::string fragmentShader)
      : _vertexShader(std::move(vertexShader)), _fragmentShader(std::move(fragmentShader)) {}

  std::string _vertexShader;
  std::string _fragmentShader;
  uint64_t _programType = ProgramType::CUSTOM_PROGRAM;
};

}  // namespace engine::backend
