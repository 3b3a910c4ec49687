/*
 * Carries shader reflection as comment lines at the top of the shader source, so it travels with
 * the text. toHeader() writes one tagged line each for the entry point, the uniform block size and
 * every variable, and fromHeader() parses them back. The tags and field order are a format both
 * sides share, so writer and reader must change together.
 */
#include "platform/gpu/ShaderReflection.h"

#include <sstream>

namespace mtl {
namespace {

constexpr std::string_view kEntryTag = "// xlat-entry ";
constexpr std::string_view kBlockTag = "// xlat-block ";
constexpr std::string_view kInputTag = "// xlat-input ";
constexpr std::string_view kUniformTag = "// xlat-uniform ";
constexpr std::string_view kTextureTag = "// xlat-texture ";

// Whitespace alone separates the fields, so name and bindingName must be non-empty and contain
// none, or the line does not read back as written.
void writeVariable(std::ostream& out, std::string_view tag, const ShaderVariable& v) {
  out << tag << v.location << ' ' << static_cast<int>(v.basicType) << ' ' << static_cast<int>(v.precision)
      << ' ' << v.vectorSize << ' ' << v.matrixSize << ' ' << v.arraySize << ' ' << v.name << ' '
      << v.bindingName << '\n';
}

bool readVariable(std::istream& in, ShaderVariable& v) {
  int basicType = 0, precision = 0;
  in >> v.location >> basicType >> precision >> v.vectorSize >> v.matrixSize >> v.arraySize >> v.name >>
      v.bindingName;
  v.basicType = static_cast<ShaderBasicType>(basicType);
  v.precision = static_cast<ShaderPrecision>(precision);
  // Reading the last name runs into the end of the line and sets eof, so the test is fail(), which
  // is set only when a field is missing or malformed.
  return !in.fail();
}

}  // namespace

const char* ShaderReflection::entryPointName() const {
  return stage == ShaderStage::Vertex ? kVertexEntryPoint : kFragmentEntryPoint;
}

std::string ShaderReflection::toHeader() const {
  std::ostringstream out;
  out << kEntryTag << entryPointName() << '\n';
  out << kBlockTag << uniformBlockSize << '\n';
  for (const auto& v : inputs) writeVariable(out, kInputTag, v);
  for (const auto& v : uniforms) writeVariable(out, kUniformTag, v);
  for (const auto& v : textures) writeVariable(out, kTextureTag, v);
  return out.str();
}

std::optional<ShaderReflection> ShaderReflection::fromHeader(std::string_view source) {
  ShaderReflection result;
  bool sawEntry = false;
  size_t start = 0;
  // The header is a run of comment lines before the first directive.
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(start, end - start);
    // Without a final newline, end is the source's size, so this lands one past it and the loop
    // stops.
    start = end + 1;
    if (!line.starts_with("//")) break;
    auto rest = [&](std::string_view tag) {
      return std::istringstream(std::string(line.substr(tag.size())));
    };
    if (line.starts_with(kEntryTag)) {
      auto name = line.substr(kEntryTag.size());
      // The rest of the line must match exactly; even a trailing space rejects the source.
      if (name == kVertexEntryPoint) {
        result.stage = ShaderStage::Vertex;
      } else if (name == kFragmentEntryPoint) {
        result.stage = ShaderStage::Fragment;
      } else {
        return std::nullopt;
      }
      sawEntry = true;
    } else if (line.starts_with(kBlockTag)) {
      auto in = rest(kBlockTag);
      in >> result.uniformBlockSize;
    } else {
      std::vector<ShaderVariable>* list = line.starts_with(kInputTag)     ? &result.inputs
                                          : line.starts_with(kUniformTag) ? &result.uniforms
                                          : line.starts_with(kTextureTag) ? &result.textures
                                                                          : nullptr;
      // Other comments may stand among the tagged lines and are skipped.
      if (list == nullptr) continue;
      std::string_view tag = list == &result.inputs     ? kInputTag
                             : list == &result.uniforms ? kUniformTag
                                                        : kTextureTag;
      auto in = rest(tag);
      ShaderVariable v;
      // One unreadable variable rejects the whole header rather than returning a partial list.
      if (!readVariable(in, v)) return std::nullopt;
      list->push_back(std::move(v));
    }
  }
  // The stage is read only from the entry line, so a source without one yields no reflection.
  if (!sawEntry) return std::nullopt;
  return result;
}

}  // namespace mtl
