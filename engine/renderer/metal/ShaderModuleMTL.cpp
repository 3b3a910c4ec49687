/*
 * Translates one GLSL stage to Metal source, records what the translator reflected about it, and
 * compiles the source into a Metal function. The constructor does all the work in a fixed order:
 * translation, by way of a disk cache, then the attribute, uniform and texture tables, then the
 * built-in locations looked up in those tables, and last the compile. The location getters
 * afterwards only read these tables. Failures are logged rather than thrown, so a module can exist
 * with tables but no function, or with neither.
 */
#include "engine/renderer/metal/ShaderModuleMTL.h"

#include "engine/base/SystemLog.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Error.h"
#include "platform/gpu/Function.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/ShaderReflection.h"
#include "platform/gpu/ShaderTranslator.h"
#include "platform/gpu/TranslationCache.h"

namespace engine::backend {

namespace {

// The translation of source from the disk cache when it holds a sound one;
// otherwise a fresh translation, which then replaces the entry.
std::unique_ptr<mtl::TranslatedShader> translateCached(mtl::ShaderTranslator::ShaderKind kind,
                                                       const std::string& source) {
  // The cache holds Metal source keyed by stage kind and GLSL source. The reflection is parsed
  // back out of the header of that text, so an entry is used only if the header parses and names
  // the stage asked for; otherwise control falls through to a fresh translation.
  mtl::TranslationCache& cache = mtl::TranslationCache::shared();
  if (std::optional<std::string> cached = cache.load(kind, source)) {
    if (std::optional<mtl::ShaderReflection> reflection = mtl::ShaderReflection::fromHeader(*cached)) {
      if (reflection->stage == (kind == mtl::ShaderTranslator::Vertex ? mtl::ShaderStage::Vertex
                                                                      : mtl::ShaderStage::Fragment)) {
        return std::make_unique<mtl::TranslatedShader>(std::move(*cached), std::move(*reflection));
      }
    }
  }
  mtl::ShaderTranslator translator(mtl::ShaderTranslator::kTargetMetal);
  std::unique_ptr<mtl::TranslatedShader> shader = translator.translate(kind, source, 0);
  // Failed or empty translations are not stored, so the next request for the same source
  // translates again.
  if (shader && !shader->metalSource().empty()) cache.store(kind, source, shader->metalSource());
  return shader;
}

}  // namespace

ShaderModuleMTL::ShaderModuleMTL(const std::shared_ptr<mtl::Device>& device, ShaderStage stage,
                                 const std::string& source)
    : ShaderModule(stage) {
  // Filled before the first early return, so that after a failed translation the built-in lookups
  // answer -1 instead of reading uninitialised array elements.
  _builtinUniformLocations.fill(-1);
  _builtinAttributeLocations.fill(-1);

  const auto kind =
      stage == ShaderStage::VERTEX ? mtl::ShaderTranslator::Vertex : mtl::ShaderTranslator::Fragment;
  const std::unique_ptr<mtl::TranslatedShader> shader = translateCached(kind, source);
  if (!shader) {
    systemLog("Can not translate GLSL shader to metal shader:");
    systemLog("%s", source.c_str());
    return;
  }
  // This reference points into shader, which has to stay alive until compile has run.
  const std::string& metalSource = shader->metalSource();
  if (metalSource.empty()) {
    systemLog("Can not get metal shader:");
    systemLog("%s", source.c_str());
    return;
  }
  // The tables are filled before compile, so they remain usable when Metal rejects the source.
  // Within this sequence the two built-in passes must follow the others, because they search the
  // maps filled here; run earlier, they would record -1 for every name.
  readAttributes(*shader);
  readUniforms(*shader);
  readTextures(*shader);
  readBuiltinUniformLocations();
  readBuiltinAttributeLocations();
  compile(device, metalSource);
}

ShaderModuleMTL::~ShaderModuleMTL() = default;

// A null device takes the same path as a compile error: the library is null, the reason and the
// source are logged, and _mtlFunction stays null.
void ShaderModuleMTL::compile(const std::shared_ptr<mtl::Device>& device, const std::string& metalSource) {
  std::shared_ptr<mtl::Error> error;
  const auto library = device ? device->newLibraryWithSource(metalSource, &error) : nullptr;
  if (!library) {
    systemLog("Can not compile metal shader: %s", error ? error->description().c_str() : "no device");
    systemLog("%s", metalSource.c_str());
    return;
  }
  // The entry point name depends on the stage alone, so the translated source must define its main
  // function under that constant.
  _mtlFunction = library->newFunctionWithName(_stage == ShaderStage::VERTEX ? mtl::kVertexEntryPoint
                                                                            : mtl::kFragmentEntryPoint);
  if (!_mtlFunction) {
    systemLog("metal shader is ---------------");
    systemLog("%s", metalSource.c_str());
  }
}

void ShaderModuleMTL::readAttributes(const mtl::TranslatedShader& shader) {
  for (const auto& input : shader.reflection().inputs) {
    _attributes[input.name] = AttributeBindInfo{input.name, input.location, 0, 0};
  }
}

void ShaderModuleMTL::readUniforms(const mtl::TranslatedShader& shader) {
  const auto& reflection = shader.reflection();
  // Stored before the loop, since the last uniform has no successor and its size is measured up to
  // the end of the block.
  _uniformBlockSize = reflection.uniformBlockSize;
  const auto& uniforms = reflection.uniforms;
  for (std::size_t i = 0; i < uniforms.size(); ++i) {
    const auto& uniform = uniforms[i];
    // The translator lists a block's uniforms by increasing offset, so a
    // uniform ends where the next one starts (alignment gap included).
    const int nextOffset =
        i + 1 < uniforms.size() ? uniforms[i + 1].location : static_cast<int>(_uniformBlockSize);
    // With uniforms at offsets 0 and 16 in a block of 80 bytes, the first gets size 16 and the
    // second 80 - 16 = 64. Location and bufferOffset hold the same byte offset.
    UniformInfo info;
    // Array sizes 0 and 1 both count as one element.
    info.count = uniform.arraySize >= 2 ? uniform.arraySize : 1;
    info.location = uniform.location;
    info.bufferOffset = static_cast<uint32_t>(uniform.location);
    info.size = static_cast<uint32_t>(nextOffset - uniform.location);
    info.type = static_cast<uint32_t>(uniform.basicType);
    // Set for single values too, so isArray does not tell block uniforms apart; a count above 1
    // marks a real array.
    info.isArray = true;
    info.isMatrix = uniform.matrixSize >= 2;
    // Marks three-component vectors: a Metal float3 occupies 16 bytes, while three tightly packed
    // floats occupy 12.
    info.needConvert = uniform.vectorSize == 3;
    _uniformsByName[uniform.name] = info;
    _uniformsByLocation[uniform.location] = info;
    if (uniform.location > _maxLocation) {
      _maxLocation = uniform.location + 1;
    }
  }
}

// Textures go into the name map only. Their locations are texture indices, which would collide
// with byte offsets in _uniformsByLocation: texture 0 would replace the uniform at offset 0.
// Unlike for uniforms, count is the raw array size, so 0 for a texture that is not an array.
void ShaderModuleMTL::readTextures(const mtl::TranslatedShader& shader) {
  for (const auto& texture : shader.reflection().textures) {
    UniformInfo info;
    info.count = texture.arraySize;
    info.location = texture.location;
    info.isArray = texture.arraySize > 0;
    _uniformsByName[texture.name] = info;
  }
}

// Resolves each built-in name once, so later lookups by enum are an array read instead of a string
// hash. Textures share the name map, so a built-in that names a texture gets its texture index.
// Names the shader lacks get -1.
void ShaderModuleMTL::readBuiltinUniformLocations() {
  for (std::size_t i = 0; i < kBuiltinUniformCount; ++i) {
    const char* name = getUniformName(static_cast<Uniform>(i));
    _builtinUniformLocations[i] = name ? getUniformLocation(std::string(name)) : -1;
  }
}

void ShaderModuleMTL::readBuiltinAttributeLocations() {
  for (std::size_t i = 0; i < kBuiltinAttributeCount; ++i) {
    const char* name = getAttributeName(static_cast<Attribute>(i));
    _builtinAttributeLocations[i] = name ? getAttributeLocation(std::string(name)) : -1;
  }
}

int ShaderModuleMTL::getUniformLocation(const std::string& name) const {
  const auto found = _uniformsByName.find(name);
  return found == _uniformsByName.end() ? -1 : found->second.location;
}

int ShaderModuleMTL::getUniformLocation(Uniform name) const {
  const auto index = static_cast<std::size_t>(name);
  // The enum value is the array index; a value outside the array gives -1, the same answer as for
  // a uniform the shader lacks.
  return index < kBuiltinUniformCount ? _builtinUniformLocations[index] : -1;
}

int ShaderModuleMTL::getAttributeLocation(const std::string& name) const {
  const auto found = _attributes.find(name);
  return found == _attributes.end() ? -1 : found->second.location;
}

int ShaderModuleMTL::getAttributeLocation(Attribute name) const {
  const auto index = static_cast<std::size_t>(name);
  return index < kBuiltinAttributeCount ? _builtinAttributeLocations[index] : -1;
}

// Not const, because operator[] inserts an entry for an unknown location. Such an entry appears in
// this map only, not among the uniforms listed by name.
const UniformInfo& ShaderModuleMTL::getActiveUniformInfo(int location) {
  // Node-based map: the reference stays valid as entries are added.
  return _uniformsByLocation[location];
}

}  // namespace engine::backend
