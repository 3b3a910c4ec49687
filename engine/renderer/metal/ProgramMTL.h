// A vertex and a fragment shader module of the Metal backend, answering where
// uniforms, textures and attributes live from the modules' reflection.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/renderer/backend/Program.h"

namespace engine::backend {

class ShaderModuleMTL;

class ProgramMTL : public Program {
 public:
  // Both stages come from the shader cache; the fragment text is compiled with
  // METAL defined, so shared shader text can tell the backends apart.
  ProgramMTL(const std::string& vertexShader, const std::string& fragmentShader);
  ~ProgramMTL() override;
  ProgramMTL(const ProgramMTL&) = delete;
  ProgramMTL& operator=(const ProgramMTL&) = delete;

  UniformLocation getUniformLocation(const std::string& uniform) const override;
  UniformLocation getUniformLocation(Uniform name) const override;
  int getAttributeLocation(const std::string& name) const override;
  int getAttributeLocation(Attribute name) const override;
  int getMaxVertexLocation() const override;
  int getMaxFragmentLocation() const override;
  const std::unordered_map<std::string, AttributeBindInfo> getActiveAttributes() const override;
  std::size_t getUniformBufferSize(ShaderStage stage) const override;
  const UniformInfo& getActiveUniformInfo(ShaderStage stage, int location) const override;
  const std::unordered_map<std::string, UniformInfo>& getAllActiveUniformInfo(
      ShaderStage stage) const override;

  ShaderModuleMTL* getVertexShader() const { return _vertexShader; }
  ShaderModuleMTL* getFragmentShader() const { return _fragmentShader; }

  // What goes in front of every fragment text.
  static constexpr const char* kFragmentPrefix = "#define METAL\n";

 private:
  ShaderModuleMTL* stageModule(ShaderStage stage) const;

  ShaderModuleMTL* _vertexShader = nullptr;
  ShaderModuleMTL* _fragmentShader = nullptr;
};

}  // namespace engine::backend
