/*
 * Turns GLSL ES text into GLSL 3.30 and a reflection of it, by way of SPIR-V. translate() rewrites
 * the text, compiles it to SPIR-V words, parses those in a SPIRV-Cross context and has the reflect
 * functions fill one ShaderReflection before the GLSL is emitted. That order matters: the reflect
 * functions also rename the uniform block and set input locations on the compiler, and such edits
 * reach the output only when made before spvc_compiler_compile. A failing step leaves its message
 * in lastError_ and ends the translation with null.
 */
#include "platform/gpu/ShaderTranslator.h"

#include <algorithm>
#include <vector>

#include "platform/SpirvCross.h"
#include "platform/gpu/GlslEsRewriter.h"
#include "platform/gpu/MetalPacking.h"
#include "platform/gpu/SpirvCompile.h"

namespace mtl {
namespace {

// SPIRV-Cross is called through this table of functions, so translate() checks its loaded flag
// before the first call.
const platform::SpirvCrossFunctions& cross() { return platform::spirvCross(); }

struct StageNames {
  const char* block;     // the uniform block's type
  const char* instance;  // the struct uniform that holds it in the emitted GLSL
};

// Both stages end up in one GL program, so their blocks need different names.
constexpr StageNames kVertexNames{"xlatVertexUniforms", "xlatVu"};
constexpr StageNames kFragmentNames{"xlatFragmentUniforms", "xlatFu"};

// The SPIRV-Cross context, released on every path out of a translation.
class CrossContext {
 public:
  CrossContext() {
    cross().spvc_context_create(&context_);
    // The callback keeps this object's address, which is why copying is deleted. Messages are
    // appended, so a failure that reports several keeps them all.
    cross().spvc_context_set_error_callback(
        context_, [](void* self, const char* message) { static_cast<CrossContext*>(self)->error += message; },
        this);
  }
  // Destroying the context also frees the parsed IR, the compiler, the resource lists and the
  // emitted text, so none of them may be used afterwards.
  ~CrossContext() { cross().spvc_context_destroy(context_); }
  CrossContext(const CrossContext&) = delete;
  CrossContext& operator=(const CrossContext&) = delete;

  spvc_context get() const { return context_; }
  std::string error;

 private:
  spvc_context context_ = nullptr;
};

// Returns false and leaves out untouched for a type without a code, such as a 64-bit float; the
// callers turn that into an error naming the variable. Samplers get their code in reflectTextures
// instead.
bool basicTypeOf(spvc_basetype base, ShaderBasicType& out) {
  switch (base) {
    case SPVC_BASETYPE_FP32:
      out = ShaderBasicType::Float;
      return true;
    case SPVC_BASETYPE_INT32:
      out = ShaderBasicType::Int;
      return true;
    case SPVC_BASETYPE_UINT32:
      out = ShaderBasicType::UInt;
      return true;
    case SPVC_BASETYPE_BOOLEAN:
      out = ShaderBasicType::Bool;
      return true;
    default:
      return false;
  }
}

// Nested arrays are flattened: [2][3] gives 2 * 3 = 6. A plain variable gives 0, which keeps it
// distinct from an array of one element.
int arraySizeOf(spvc_type type) {
  unsigned dimensions = cross().spvc_type_get_num_array_dimensions(type);
  if (dimensions == 0) return 0;
  int size = 1;
  for (unsigned i = 0; i < dimensions; ++i) size *= static_cast<int>(cross().spvc_type_get_array_dimension(type, i));
  return size;
}

// The resources of a kind in the order glslang numbered them (by the decoration
// given), which is their declaration order; it decides locations and indices.
std::vector<spvc_reflected_resource> resourcesOf(spvc_compiler compiler, spvc_resources resources,
                                                 spvc_resource_type kind, SpvDecoration order) {
  const spvc_reflected_resource* list = nullptr;
  size_t count = 0;
  cross().spvc_resources_get_resource_list_for_type(resources, kind, &list, &count);
  std::vector<spvc_reflected_resource> result(list, list + count);
  // The id breaks ties between resources with the same decoration value; std::sort is not stable,
  // so their order would otherwise be unspecified.
  auto key = [&](const spvc_reflected_resource& r) {
    return std::pair{cross().spvc_compiler_get_decoration(compiler, r.id, order), r.id};
  };
  std::sort(result.begin(), result.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  return result;
}

// SPIR-V has one RelaxedPrecision mark for both lowp and mediump, so the two cannot be told apart
// here and both come out as Medium.
ShaderPrecision precisionOf(bool relaxed) {
  return relaxed ? ShaderPrecision::Medium : ShaderPrecision::High;
}

// Numbers the inputs afresh from 0 in their sorted order, without gaps. Only the vertex stage
// comes here, since a fragment shader's inputs are fed by the vertex shader and not by attributes.
bool reflectInputs(spvc_compiler compiler, spvc_resources resources, ShaderReflection& out,
                   std::string& error) {
  int location = 0;
  for (const auto& r :
       resourcesOf(compiler, resources, SPVC_RESOURCE_TYPE_STAGE_INPUT, SpvDecorationLocation)) {
    std::string name = r.name;
    // Built-in inputs take no attribute, so they are passed over before location moves on.
    if (name.starts_with("gl_")) continue;
    spvc_type type = cross().spvc_compiler_get_type_handle(compiler, r.type_id);
    ShaderVariable v;
    if (!basicTypeOf(cross().spvc_type_get_basetype(type), v.basicType)) {
      error = "unsupported vertex input type: " + name;
      return false;
    }
    v.name = originalName(name);
    v.bindingName = name;
    v.precision = precisionOf(cross().spvc_compiler_has_decoration(compiler, r.id, SpvDecorationRelaxedPrecision));
    v.vectorSize = static_cast<int>(cross().spvc_type_get_vector_size(type));
    v.matrixSize = static_cast<int>(cross().spvc_type_get_columns(type));
    v.arraySize = arraySizeOf(type);
    v.location = location;
    // A matrix takes one location per column, and an array repeats that per element: a mat4 at
    // location 0 fills 0 to 3, so the next input gets 4.
    location += std::max(1, v.matrixSize) * std::max(1, v.arraySize);
    // Writing the number back makes the emitted layout qualifier agree with the reflection.
    cross().spvc_compiler_set_decoration(compiler, r.id, SpvDecorationLocation, static_cast<unsigned>(v.location));
    out.inputs.push_back(std::move(v));
  }
  return true;
}

// Takes offsets from metalLayout() and not from the SPIR-V decorations, because callers fill the
// uniform buffer with Metal's packing. A shader without uniforms succeeds with a block size of 0.
bool reflectUniforms(spvc_compiler compiler, spvc_resources resources, const StageNames& names,
                     ShaderReflection& out, std::string& error) {
  auto blocks = resourcesOf(compiler, resources, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER, SpvDecorationBinding);
  // Loose uniforms share a single block, so a second one can only come from a block declared in
  // the source.
  if (blocks.size() > 1) {
    error = "explicit uniform blocks are not supported";
    return false;
  }
  if (blocks.empty()) return true;
  const auto& block = blocks.front();
  spvc_type blockType = cross().spvc_compiler_get_type_handle(compiler, block.base_type_id);
  // bindingName is built from names.instance below, so the emitted struct uniform must carry
  // exactly that name.
  cross().spvc_compiler_set_name(compiler, block.base_type_id, names.block);
  cross().spvc_compiler_set_name(compiler, block.id, names.instance);

  size_t offset = 0, widest = 4;
  unsigned members = cross().spvc_type_get_num_member_types(blockType);
  for (unsigned i = 0; i < members; ++i) {
    spvc_type type = cross().spvc_compiler_get_type_handle(compiler, cross().spvc_type_get_member_type(blockType, i));
    std::string name = cross().spvc_compiler_get_member_name(compiler, block.base_type_id, i);
    ShaderVariable v;
    if (!basicTypeOf(cross().spvc_type_get_basetype(type), v.basicType)) {
      error = "unsupported uniform type: " + name;
      return false;
    }
    v.name = originalName(name);
    v.bindingName = std::string(names.instance) + "." + name;
    v.precision = precisionOf(
        cross().spvc_compiler_has_member_decoration(compiler, block.base_type_id, i, SpvDecorationRelaxedPrecision));
    v.vectorSize = static_cast<int>(cross().spvc_type_get_vector_size(type));
    v.matrixSize = static_cast<int>(cross().spvc_type_get_columns(type));
    v.arraySize = arraySizeOf(type);
    MetalLayout layout = metalLayout(v.vectorSize, v.matrixSize, v.arraySize);
    // Padding goes in front of a member. With a 4-byte float followed by a vec4 of 16 bytes
    // aligned to 16, the float sits at 0 and the offset moves from 4 to 16, which ends the block
    // at 32.
    offset = alignUp(offset, layout.alignment);
    widest = std::max(widest, layout.alignment);
    v.location = static_cast<int>(offset);
    offset += layout.size;
    out.uniforms.push_back(std::move(v));
  }
  // The end is rounded up to the widest alignment, as for a Metal struct: a vec4 followed by a
  // float ends at 20 and gives 32.
  out.uniformBlockSize = alignUp(offset, widest);
  return true;
}

// Gives textures consecutive indices in binding order. Unlike input locations, these are not set
// back on the compiler and exist in the reflection alone.
bool reflectTextures(spvc_compiler compiler, spvc_resources resources, ShaderReflection& out,
                     std::string& error) {
  int index = 0;
  for (const auto& r :
       resourcesOf(compiler, resources, SPVC_RESOURCE_TYPE_SAMPLED_IMAGE, SpvDecorationBinding)) {
    spvc_type type = cross().spvc_compiler_get_type_handle(compiler, r.type_id);
    ShaderVariable v;
    v.name = originalName(r.name);
    v.bindingName = r.name;
    switch (cross().spvc_type_get_image_dimension(type)) {
      case SpvDim2D:
        v.basicType = ShaderBasicType::Sampler2D;
        break;
      case SpvDimCube:
        v.basicType = ShaderBasicType::SamplerCube;
        break;
      default:
        error = "unsupported sampler type: " + v.name;
        return false;
    }
    v.precision = precisionOf(cross().spvc_compiler_has_decoration(compiler, r.id, SpvDecorationRelaxedPrecision));
    v.arraySize = arraySizeOf(type);
    v.location = index;
    // An array takes an index per element: three samplers starting at 1 fill 1 to 3, and the next
    // texture gets 4.
    index += std::max(1, v.arraySize);
    out.textures.push_back(std::move(v));
  }
  return true;
}

void setOptions(spvc_compiler compiler, ShaderStage stage) {
  spvc_compiler_options options = nullptr;
  cross().spvc_compiler_create_compiler_options(compiler, &options);
  cross().spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 330);
  cross().spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
  // Binding qualifiers are not part of GLSL 3.30, so this keeps the extension that adds them out
  // of the text.
  cross().spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ENABLE_420PACK_EXTENSION, SPVC_FALSE);
  // The block comes out as a uniform of struct type, so its members are reached one by one under
  // names such as "xlatVu.color", the form bindingName has.
  cross().spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_EMIT_UNIFORM_BUFFER_AS_PLAIN_UNIFORMS,
                                 SPVC_TRUE);
  // Draws start at instance 0, so the base-instance uniform would only be clutter.
  cross().spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_SUPPORT_NONZERO_BASE_INSTANCE,
                                 SPVC_FALSE);
  if (stage == ShaderStage::Vertex) {
    // Metal's clip space has y up with row 0 at the top and z from 0 to 1; GL's
    // has z from -1 to 1. Flipping y makes GL write rows as Metal would.
    cross().spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_FLIP_VERTEX_Y, SPVC_TRUE);
    // Rewrites z as 2z - w. With w = 1, a z of 0 becomes -1, 0.5 becomes 0 and 1 stays 1.
    cross().spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_FIXUP_DEPTH_CONVENTION, SPVC_TRUE);
  }
  // Options take effect only once installed, so this has to follow all the setters and precede the
  // compile.
  cross().spvc_compiler_install_compiler_options(compiler, options);
}

}  // namespace

std::unique_ptr<TranslatedShader> ShaderTranslator::translate(ShaderKind kind, std::string_view glslSource,
                                                              int /*options*/) {
  // Cleared first, so that after a success lastError() does not show the message of an earlier
  // call.
  lastError_.clear();
  if (target_ != kTargetMetal) {
    lastError_ = "unsupported translation target";
    return nullptr;
  }
  if (!cross().loaded) {
    lastError_ = cross().error;
    return nullptr;
  }
  ShaderReflection reflection;
  reflection.stage = kind == Vertex ? ShaderStage::Vertex : ShaderStage::Fragment;
  const StageNames& names = kind == Vertex ? kVertexNames : kFragmentNames;

  std::vector<uint32_t> spirv;
  if (!compileToSpirv(reflection.stage, rewriteGlslEs(reflection.stage, glslSource), names.block, spirv,
                      lastError_)) {
    return nullptr;
  }

  CrossContext context;
  spvc_parsed_ir ir = nullptr;
  spvc_compiler compiler = nullptr;
  spvc_resources resources = nullptr;
  // The compiler takes over the parsed IR, so ir is not to be used after this. spirv.size() counts
  // 32-bit words, as the parser expects.
  if (cross().spvc_context_parse_spirv(context.get(), spirv.data(), spirv.size(), &ir) != SPVC_SUCCESS ||
      cross().spvc_context_create_compiler(context.get(), SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP,
                                   &compiler) != SPVC_SUCCESS ||
      cross().spvc_compiler_create_shader_resources(compiler, &resources) != SPVC_SUCCESS) {
    lastError_ = context.error;
    return nullptr;
  }
  // The checks run left to right and stop at the first failure, so lastError_ holds a single
  // cause.
  if ((kind == Vertex && !reflectInputs(compiler, resources, reflection, lastError_)) ||
      !reflectUniforms(compiler, resources, names, reflection, lastError_) ||
      !reflectTextures(compiler, resources, reflection, lastError_)) {
    return nullptr;
  }
  setOptions(compiler, reflection.stage);
  const char* glsl = nullptr;
  if (cross().spvc_compiler_compile(compiler, &glsl) != SPVC_SUCCESS || glsl == nullptr) {
    lastError_ = context.error;
    return nullptr;
  }
  // Copies the text while the context that owns it is alive. GLSL allows comments ahead of
  // #version, so the header can stand first.
  std::string source = reflection.toHeader() + glsl;
  return std::make_unique<TranslatedShader>(std::move(source), std::move(reflection));
}

}  // namespace mtl
