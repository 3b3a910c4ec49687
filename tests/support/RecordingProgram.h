// A program whose reflection is read from its GLSL declarations.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>

#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ShaderCache.h"
#include "engine/renderer/backend/ShaderModule.h"

namespace halcytest {

namespace be = engine::backend;

// Reflection read from the uniform and attribute declarations of the GLSL
// texts, laid out like a backend that keeps vec3 and mat3 in 16-byte rows.
class RecordingProgram : public be::Program {
 public:
  // Each parse fills its own stage, so a uniform declared in both texts gets a separate location
  // in each. The modules are retained here and released in the destructor; a module that came back
  // null is left alone in both places.
  RecordingProgram(const std::string& vertex, const std::string& fragment) : Program(vertex, fragment) {
    _vertexModule = be::ShaderCache::newVertexShaderModule(vertex);
    _fragmentModule = be::ShaderCache::newFragmentShaderModule(fragment);
    if (_vertexModule) _vertexModule->retain();
    if (_fragmentModule) _fragmentModule->retain();
    parseUniforms(vertex, _stages[0]);
    parseUniforms(fragment, _stages[1]);
    parseAttributes(vertex);
  }
  ~RecordingProgram() override {
    if (_vertexModule) _vertexModule->release();
    if (_fragmentModule) _fragmentModule->release();
  }

  // Adds a uniform by hand, for reflection a test needs exactly.
  void addUniform(be::ShaderStage stage, const std::string& name, const be::UniformInfo& info) {
    // Any stage other than VERTEX lands in the fragment stage. Both maps hold their own copy of
    // the info, so both are written.
    auto& s = _stages[stage == be::ShaderStage::VERTEX ? 0 : 1];
    s.byName[name] = info;
    s.byLocation[info.location] = info;
    // The size only grows, to the end of the furthest uniform: location 64 with size 16 needs at
    // least 80 bytes.
    s.size = std::max<size_t>(s.size, static_cast<size_t>(info.location) + info.size);
  }

  be::UniformLocation getUniformLocation(const std::string& uniform) const override {
    be::UniformLocation location;
    const auto v = _stages[0].byName.find(uniform);
    const auto f = _stages[1].byName.find(uniform);
    if (v != _stages[0].byName.end()) location.vertexLocation = v->second.location;
    if (f != _stages[1].byName.end()) location.fragmentLocation = f->second.location;
    // The stage is read off the two locations, 0 or more meaning found. The last branch takes
    // whatever is left, so FRAGMENT alone does not prove that the name exists.
    if (location.vertexLocation >= 0 && location.fragmentLocation >= 0)
      location.shaderStage = be::ShaderStage::VERTEX_AND_FRAGMENT;
    else if (location.vertexLocation >= 0)
      location.shaderStage = be::ShaderStage::VERTEX;
    else
      location.shaderStage = be::ShaderStage::FRAGMENT;
    return location;
  }
  be::UniformLocation getUniformLocation(be::Uniform name) const override {
    const char* text = be::getUniformName(name);
    return text ? getUniformLocation(std::string(text))
                : be::UniformLocation{-1, -1, be::ShaderStage::FRAGMENT};
  }
  int getAttributeLocation(const std::string& name) const override {
    const auto found = _attributes.find(name);
    return found == _attributes.end() ? -1 : found->second.location;
  }
  int getAttributeLocation(be::Attribute name) const override {
    const char* text = be::getAttributeName(name);
    return text ? getAttributeLocation(std::string(text)) : -1;
  }
  int getMaxVertexLocation() const override { return static_cast<int>(_stages[0].byName.size()) - 1; }
  int getMaxFragmentLocation() const override { return static_cast<int>(_stages[1].byName.size()) - 1; }
  const std::unordered_map<std::string, be::AttributeBindInfo> getActiveAttributes() const override {
    return _attributes;
  }
  size_t getUniformBufferSize(be::ShaderStage stage) const override {
    // A combined stage has no single size and gets 0.
    if (stage == be::ShaderStage::VERTEX) return _stages[0].size;
    if (stage == be::ShaderStage::FRAGMENT) return _stages[1].size;
    return 0;
  }
  const be::UniformInfo& getActiveUniformInfo(be::ShaderStage stage, int location) const override {
    // Returned by reference for an unknown location, so it has to outlive the call.
    static const be::UniformInfo none;
    const auto& byLocation = _stages[stage == be::ShaderStage::VERTEX ? 0 : 1].byLocation;
    const auto found = byLocation.find(location);
    return found == byLocation.end() ? none : found->second;
  }
  const std::unordered_map<std::string, be::UniformInfo>& getAllActiveUniformInfo(
      be::ShaderStage stage) const override {
    return _stages[stage == be::ShaderStage::VERTEX ? 0 : 1].byName;
  }

 private:
  struct Stage {
    std::unordered_map<std::string, be::UniformInfo> byName;
    std::unordered_map<int, be::UniformInfo> byLocation;
    size_t size = 0;
  };

  struct TypeLayout {
    // 0 is float, 1 int and 2 bool, as the table below assigns them; parseUniforms uses 3 for
    // samplers.
    uint32_t basicType;
    uint32_t size;
    bool matrix;
    bool convert;
  };

  static bool layoutOf(const std::string& type, TypeLayout& layout) {
    static const std::map<std::string, TypeLayout> table = {
        {"float", {0, 4, false, false}}, {"vec2", {0, 8, false, false}},  {"vec3", {0, 16, false, true}},
        {"vec4", {0, 16, false, false}}, {"mat3", {0, 48, true, true}},   {"mat4", {0, 64, true, false}},
        {"int", {1, 4, false, false}},   {"ivec3", {1, 16, false, true}}, {"bool", {2, 4, false, false}},
        {"bvec3", {2, 4, false, true}},
    };
    const auto found = table.find(type);
    // Leaves layout untouched; parseUniforms takes false to mean a sampler.
    if (found == table.end()) return false;
    layout = found->second;
    return true;
  }

  // Lays the uniforms of one stage out one after another in the order of declaration. It reads
  // line by line, so a declaration has to start its line and have type and name as the next two
  // words. After a mat4, "uniform vec3 u_a[2];" gives the name u_a, count 2, size 32 and location
  // 64, and the stage grows to 96 bytes.
  static void parseUniforms(const std::string& source, Stage& stage) {
    std::istringstream lines(source);
    std::string line;
    int textureBinding = 0;
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      std::string keyword, type, name;
      if (!(words >> keyword >> type >> name) || keyword != "uniform") continue;
      name = name.substr(0, name.find_first_of(";["));
      // The first declaration wins; a repeat would otherwise take room in the buffer a second
      // time.
      if (stage.byName.count(name)) continue;
      int count = 1;
      if (const auto bracket = line.find('['); bracket != std::string::npos) {
        // A size that is not a number, such as a macro name, reads as 0 and counts as 1.
        count = std::max(1, std::atoi(line.c_str() + bracket + 1));
      }
      be::UniformInfo info;
      info.count = count;
      info.isArray = count > 1;
      TypeLayout layout{};
      if (layoutOf(type, layout)) {
        info.type = layout.basicType;
        info.isMatrix = layout.matrix;
        info.needConvert = layout.convert;
        info.size = layout.size * static_cast<uint32_t>(count);
        info.location = static_cast<int>(stage.size);
        stage.size += info.size;
      } else {
        info.type = 3;  // A sampler: its location is the texture binding.
        // Samplers take no room in the buffer, so stage.size stays as it is; bindings start at 0
        // in each stage.
        info.location = textureBinding++;
      }
      info.bufferOffset = static_cast<uint32_t>(std::max(info.location, 0));
      stage.byName[name] = info;
      stage.byLocation[info.location] = info;
    }
  }

  void parseAttributes(const std::string& source) {
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      std::string keyword, type, name;
      if (!(words >> keyword >> type >> name) || keyword != "attribute") continue;
      name = name.substr(0, name.find(';'));
      be::AttributeBindInfo info;
      info.attributeName = name;
      // Locations are numbered from 0 in order of declaration. A repeated name changes nothing,
      // since emplace keeps the first entry and the map does not grow, so the numbers stay without
      // gaps.
      info.location = static_cast<int>(_attributes.size());
      _attributes.emplace(name, info);
    }
  }

  // Index 0 is the vertex stage, 1 the fragment stage.
  Stage _stages[2];
  std::unordered_map<std::string, be::AttributeBindInfo> _attributes;
  be::ShaderModule* _vertexModule = nullptr;
  be::ShaderModule* _fragmentModule = nullptr;
};

}  // namespace halcytest
