// What a translated shader exposes: vertex inputs, its one uniform block and textures.
//
// The translator fills it and writes it at the top of the "Metal source" as comment
// lines; the library compile reads those lines back, so the source text alone carries
// everything a draw needs to feed the shader (as a real Metal source carries its
// attribute, buffer and texture indices).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mtl {

enum class ShaderStage : int { Vertex = 0, Fragment = 1 };

// Basic type codes of reflected variables. Booleans take four bytes per component.
enum class ShaderBasicType : int {
  Float = 0,
  Int = 1,
  UInt = 2,
  Bool = 3,
  Sampler2D = 4,
  SamplerCube = 5,
};

enum class ShaderPrecision : int { Default = 0, Low = 1, Medium = 2, High = 3 };

struct ShaderVariable {
  std::string name;  // as declared in the GLSL source
  ShaderBasicType basicType = ShaderBasicType::Float;
  ShaderPrecision precision = ShaderPrecision::Default;
  int vectorSize = 1;  // components of a vector, or rows of a matrix
  int matrixSize = 1;  // columns of a matrix, 1 for scalars and vectors
  int arraySize = 0;   // 0 when not an array
  // Vertex input: attribute index. Uniform: byte offset in the block.
  // Texture: texture and sampler index.
  int location = -1;
  // The name the emitted GLSL knows the variable by (uniforms live in a struct).
  std::string bindingName;
};

struct ShaderReflection {
  ShaderStage stage = ShaderStage::Vertex;
  std::vector<ShaderVariable> inputs;
  std::vector<ShaderVariable> uniforms;  // in increasing offset order
  std::vector<ShaderVariable> textures;
  size_t uniformBlockSize = 0;

  // The entry point name of the stage: "xlatMtlMain1" or "xlatMtlMain2".
  const char* entryPointName() const;

  // Comment lines describing this reflection, to put in front of the source.
  std::string toHeader() const;
  // Reads the lines written by toHeader(); nothing when the text has none.
  static std::optional<ShaderReflection> fromHeader(std::string_view source);
};

inline constexpr const char* kVertexEntryPoint = "xlatMtlMain1";
inline constexpr const char* kFragmentEntryPoint = "xlatMtlMain2";

// Buffer index of the uniform block in both stages.
inline constexpr size_t kUniformBufferIndex = 1;

}  // namespace mtl
