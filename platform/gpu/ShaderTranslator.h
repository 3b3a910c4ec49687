// The GLSL-to-Metal shader translator of the GPU layer.
//
// Takes GLSL ES 1.0 shader text, compiles it with glslang under relaxed Vulkan rules
// (so that loose uniforms form one block per stage), reflects the vertex inputs,
// uniforms and textures with Metal's packing and indices, and emits GLSL 3.30 as the
// "Metal source" that Device::newLibraryWithSource compiles. Depends on glslang and
// SPIRV-Cross; holds no GL state, so it runs without a context.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/gpu/ShaderReflection.h"

namespace mtl {

// One translated shader: its source text and what it exposes.
class TranslatedShader {
 public:
  TranslatedShader(std::string metalSource, ShaderReflection reflection)
      : metalSource_(std::move(metalSource)), reflection_(std::move(reflection)) {}

  const std::string& metalSource() const { return metalSource_; }
  const ShaderReflection& reflection() const { return reflection_; }

 private:
  std::string metalSource_;
  ShaderReflection reflection_;
};

class ShaderTranslator {
 public:
  // Target code of the Metal shading language, the only target offered.
  static constexpr int kTargetMetal = 3;
  enum ShaderKind : int { Vertex = 0, Fragment = 1 };

  // A translator for another target translates nothing.
  explicit ShaderTranslator(int target = kTargetMetal) : target_(target) {}

  // Null when the source cannot be translated; lastError() then says why.
  std::unique_ptr<TranslatedShader> translate(ShaderKind kind, std::string_view glslSource, int options = 0);
  const std::string& lastError() const { return lastError_; }

 private:
  int target_;
  std::string lastError_;
};

}  // namespace mtl
