// Turns GLSL ES 1.0 shader text into GLSL 4.50 that glslang accepts under Vulkan rules.
//
// The ES 1.0 spellings that later GLSL dropped are rewritten (attribute, varying,
// texture2D and friends, gl_FragColor, gl_FragData), and names that ES 1.0 leaves free
// but GLSL 4.50 reserves ("sample", "texture", ...) get a prefix; everything else,
// precision qualifiers included, is valid GLSL 4.50 as it stands. Line numbers are
// kept so that compile errors point at the author's lines.
#pragma once

#include <string>
#include <string_view>

#include "platform/gpu/ShaderReflection.h"

namespace mtl {

// Name of the fragment output that stands for gl_FragColor and gl_FragData[0].
inline constexpr const char* kFragmentOutputName = "xlat_FragColor";

std::string rewriteGlslEs(ShaderStage stage, std::string_view source);

// The name the author wrote for a name that rewriteGlslEs may have prefixed.
std::string originalName(std::string_view name);

}  // namespace mtl
