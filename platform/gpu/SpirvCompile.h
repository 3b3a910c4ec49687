// glslang front end of the shader translator: GLSL 4.50 text to SPIR-V words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gpu/ShaderReflection.h"

namespace mtl {

// Compiles under relaxed Vulkan rules: loose uniforms are gathered into one block
// named blockName, and inputs, outputs and bindings get locations automatically.
// Returns false with glslang's log in error.
bool compileToSpirv(ShaderStage stage, std::string_view glsl, const char* blockName,
                    std::vector<uint32_t>& spirv, std::string& error);

}  // namespace mtl
