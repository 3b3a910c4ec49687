/*
 * Runs one shader through glslang's parse, link and I/O mapping and then writes SPIR-V words. Each
 * stage is linked in a program of its own, so nothing here checks that a vertex and a fragment
 * shader match.
 */
#include "platform/gpu/SpirvCompile.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>

#include <mutex>

namespace mtl {

bool compileToSpirv(ShaderStage stage, std::string_view glsl, const char* blockName,
                    std::vector<uint32_t>& spirv, std::string& error) {
  // glslang keeps process-wide tables; they are set up once and live until exit.
  static std::once_flag initialised;
  std::call_once(initialised, [] { glslang::InitializeProcess(); });

  const EShLanguage language = stage == ShaderStage::Vertex ? EShLangVertex : EShLangFragment;
  const auto messages = static_cast<EShMessages>(EShMsgSpvRules | EShMsgVulkanRules);
  glslang::TShader shader(language);
  const char* text = glsl.data();
  const int length = static_cast<int>(glsl.size());
  // The length is passed along because a string_view need not end in a zero.
  shader.setStringsWithLengths(&text, &length, 1);
  shader.setEnvInput(glslang::EShSourceGlsl, language, glslang::EShClientVulkan, 100);
  shader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
  shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
  shader.setEnvInputVulkanRulesRelaxed();
  shader.setGlobalUniformBlockName(blockName);
  shader.setAutoMapLocations(true);
  shader.setAutoMapBindings(true);
  // 450 is the version assumed for text without a #version line.
  if (!shader.parse(GetDefaultResources(), 450, false, messages)) {
    error = shader.getInfoLog();
    return false;
  }
  // Keeps a pointer to shader, so it is declared later and destroyed first.
  glslang::TProgram program;
  program.addShader(&shader);
  // The automatic locations and bindings asked for above are assigned in mapIO(), so it must come
  // before the SPIR-V is generated.
  if (!program.link(messages) || !program.mapIO()) {
    error = program.getInfoLog();
    return false;
  }
  spirv.clear();
  glslang::SpvOptions options;
  options.disableOptimizer = true;
  glslang::GlslangToSpv(*program.getIntermediate(language), spirv, &options);
  return true;
}

}  // namespace mtl
