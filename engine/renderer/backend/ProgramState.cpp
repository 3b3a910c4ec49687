/*
 * Holds the uniform bytes and texture bindings one drawer uses with a shared Program. Setters pick
 * the stages named by a UniformLocation, then go through writeStage or bindTextures, which skip
 * negative locations and leave unchanged values alone. A uniform whose reflection asks for
 * conversion is first padded into a temporary block, then copied into the stage's buffer. Changed
 * bytes raise _uniformVersion and report a scene change; a changed texture binding reports a scene
 * change only. Auto-bindings are offered to a process-wide list of resolvers until one accepts.
 */
#include "engine/renderer/backend/ProgramState.h"

#include <algorithm>
#include <cstring>

#include "engine/base/SceneChanges.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/TextureBackend.h"

namespace engine::backend {

namespace {

// The list is created on first use, so a resolver that is itself a static object can register from
// any source file. It is complete before that resolver's constructor ends, and therefore also
// outlives it at exit.
std::vector<ProgramState::AutoBindingResolver*>& resolvers() {
  static std::vector<ProgramState::AutoBindingResolver*> list;
  return list;
}

// How tightly packed data of one basic type is padded: each element has rows
// of sourceRow bytes, each widened to paddedRow bytes with zeros.
struct Padding {
  std::size_t rows;
  std::size_t sourceRow;
  std::size_t paddedRow;
};

// One matrix grows from 36 to 48 bytes: its rows are read at 0, 12 and 24 and written at 0, 16 and
// 32.
constexpr Padding kMatrix3Padding{3, 3 * sizeof(float), 4 * sizeof(float)};
constexpr Padding kVector3Padding{1, 3 * sizeof(float), 4 * sizeof(float)};
constexpr Padding kBool3Padding{1, 3, 4};

// Pads count elements of data into block. Reads stop at size and writes at
// block's end, whatever count the reflection claims.
void padElements(const Padding& padding, int count, const char* data, std::size_t size,
                 std::vector<char>& block) {
  const std::size_t sourceElement = padding.rows * padding.sourceRow;
  const std::size_t paddedElement = padding.rows * padding.paddedRow;
  // A negative count is treated as 0 and copies nothing.
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(count, 0)); ++i) {
    const std::size_t sourceOffset = i * sourceElement;
    if (sourceOffset >= size) {
      break;
    }
    for (std::size_t row = 0; row < padding.rows; ++row) {
      const std::size_t from = sourceOffset + row * padding.sourceRow;
      const std::size_t to = i * paddedElement + row * padding.paddedRow;
      if (from >= size || to >= block.size()) {
        // Offsets only grow from here on, so nothing later could fit either.
        return;
      }
      // The last row may be cut short. With two 3-float vectors but only 20 bytes of data, the
      // second is read at 12 and copies 8 bytes to offset 16. The padding is not written here: it
      // is zero because the caller hands in a zeroed block.
      const std::size_t length = std::min({padding.sourceRow, size - from, block.size() - to});
      std::memcpy(block.data() + to, data + from, length);
    }
  }
}

// Only meaningful for uniforms flagged needConvert. Integers share the float vector's padding
// because both have 4-byte components, while booleans arrive as single bytes and go from 3 to 4.
const Padding* paddingFor(const UniformInfo& info) {
  switch (info.type) {
    case UniformInfo::kFloat:
      return info.isMatrix ? &kMatrix3Padding : &kVector3Padding;
    case UniformInfo::kInteger:
      return &kVector3Padding;
    case UniformInfo::kBoolean:
      return &kBool3Padding;
    default:
      return nullptr;
  }
}

// Copies into buffer at offset, never past its end. Nodes set their uniforms
// in every draw: only other bytes change what the scene shows.
// Whether the bytes there changed.
bool copyInto(std::vector<char>& buffer, int offset, const void* data, std::size_t size) {
  // Also covers an empty buffer, where even offset 0 is past the end.
  if (offset < 0 || static_cast<std::size_t>(offset) >= buffer.size()) {
    return false;
  }
  // A write of 32 bytes at offset 48 of a 64-byte buffer is cut to 16. The caller's data must hold
  // at least the resulting length.
  const std::size_t length = std::min(size, buffer.size() - static_cast<std::size_t>(offset));
  if (std::memcmp(buffer.data() + offset, data, length) == 0) {
    return false;
  }
  std::memcpy(buffer.data() + offset, data, length);
  noteSceneChanged();
  return true;
}

// Binds again only what differs, since nodes bind their textures in every draw.
void bindTextures(std::unordered_map<int, TextureInfo>& infos, int location, const std::vector<int>& slots,
                  const std::vector<TextureBackend*>& textures) {
  // A location below 0 names no binding in this stage; the other stage may still have one.
  if (location < 0) {
    return;
  }
  const auto bound = infos.find(location);
  // Slots and texture pointers must both match in number and order. Otherwise the whole entry is
  // replaced, not merged with the old one.
  if (bound != infos.end() && bound->second.getSlots() == slots && bound->second.getTextures() == textures) {
    return;
  }
  infos[location] = TextureInfo(slots, textures);
  noteSceneChanged();
}

}  // namespace

ProgramState::AutoBindingResolver::AutoBindingResolver() { resolvers().push_back(this); }

ProgramState::AutoBindingResolver::~AutoBindingResolver() {
  auto& list = resolvers();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The buffers get their final size here and start zeroed, so a uniform never set reads as zero. A
// null program gives empty buffers, and uniform writes then do nothing.
ProgramState::ProgramState(Program* program)
    : _program(program),
      _vertexUniformBuffer(program ? program->getUniformBufferSize(ShaderStage::VERTEX) : 0, 0),
      _fragmentUniformBuffer(program ? program->getUniformBufferSize(ShaderStage::FRAGMENT) : 0, 0),
      _vertexLayout(std::make_shared<VertexLayout>()) {
  if (_program) {
    _program->retain();
  }
}

ProgramState::~ProgramState() {
  if (_program) {
    _program->release();
  }
}

// The caller owns the returned state. Its uniform version starts again at 0 although the bytes are
// copied, so versions must not be compared between two states.
ProgramState* ProgramState::clone() const {
  auto* copy = new ProgramState();
  copy->_program = _program;
  if (_program) {
    _program->retain();
  }
  copy->_vertexUniformBuffer = _vertexUniformBuffer;
  copy->_fragmentUniformBuffer = _fragmentUniformBuffer;
  copy->_vertexTextureInfos = _vertexTextureInfos;
  copy->_fragmentTextureInfos = _fragmentTextureInfos;
  copy->_vertexLayout = _vertexLayout;
  return copy;
}

UniformLocation ProgramState::getUniformLocation(const std::string& uniform) const {
  return _program ? _program->getUniformLocation(uniform) : UniformLocation{};
}

UniformLocation ProgramState::getUniformLocation(Uniform name) const {
  return _program ? _program->getUniformLocation(name) : UniformLocation{};
}

void ProgramState::setUniform(const UniformLocation& uniformLocation, const void* data, std::size_t size) {
  switch (uniformLocation.shaderStage) {
    case ShaderStage::VERTEX:
      writeStage(ShaderStage::VERTEX, uniformLocation.vertexLocation, data, size);
      break;
    case ShaderStage::FRAGMENT:
      writeStage(ShaderStage::FRAGMENT, uniformLocation.fragmentLocation, data, size);
      break;
    // Each stage has its own location for the same uniform, so the value is written twice and may
    // raise the version twice.
    case ShaderStage::VERTEX_AND_FRAGMENT:
      writeStage(ShaderStage::VERTEX, uniformLocation.vertexLocation, data, size);
      writeStage(ShaderStage::FRAGMENT, uniformLocation.fragmentLocation, data, size);
      break;
  }
}

void ProgramState::setVertexUniform(int location, const void* data, std::size_t size) {
  writeStage(ShaderStage::VERTEX, location, data, size);
}

void ProgramState::setFragmentUniform(int location, const void* data, std::size_t size) {
  writeStage(ShaderStage::FRAGMENT, location, data, size);
}

// Shared end of all uniform setters. Without conversion, location is the byte offset into the
// stage's buffer.
void ProgramState::writeStage(ShaderStage stage, int location, const void* data, std::size_t size) {
  if (location < 0 || !_program || !data) {
    return;
  }
  auto& buffer = stage == ShaderStage::VERTEX ? _vertexUniformBuffer : _fragmentUniformBuffer;
  const UniformInfo& info = _program->getActiveUniformInfo(stage, location);
  if (!info.needConvert) {
    if (copyInto(buffer, location, data, size)) ++_uniformVersion;
    return;
  }
  // The block covers the whole uniform, so data shorter than the uniform sets the remaining
  // elements to zero instead of keeping their old values.
  std::vector<char> block(info.size, 0);
  if (const Padding* padding = paddingFor(info)) {
    padElements(*padding, info.count, static_cast<const char*>(data), size, block);
  }
  if (copyInto(buffer, info.location, block.data(), block.size())) ++_uniformVersion;
}

void ProgramState::setCallbackUniform(const UniformLocation& uniformLocation,
                                      const UniformCallback& callback) {
  // One callback per location: a second call replaces the first.
  _callbackUniforms[uniformLocation] = callback;
}

void ProgramState::setTexture(const UniformLocation& uniformLocation, int slot, TextureBackend* texture) {
  setTextureArray(uniformLocation, {slot}, {texture});
}

void ProgramState::setTextureArray(const UniformLocation& uniformLocation, const std::vector<int>& slots,
                                   const std::vector<TextureBackend*>& textures) {
  switch (uniformLocation.shaderStage) {
    case ShaderStage::VERTEX:
      bindTextures(_vertexTextureInfos, uniformLocation.vertexLocation, slots, textures);
      break;
    case ShaderStage::FRAGMENT:
      bindTextures(_fragmentTextureInfos, uniformLocation.fragmentLocation, slots, textures);
      break;
    case ShaderStage::VERTEX_AND_FRAGMENT:
      bindTextures(_vertexTextureInfos, uniformLocation.vertexLocation, slots, textures);
      bindTextures(_fragmentTextureInfos, uniformLocation.fragmentLocation, slots, textures);
      break;
  }
}

// Hands out a pointer into the state's own buffer, not a copy. It stays valid as long as the
// state, since the buffer is never resized after construction, and later uniform writes show
// through it.
void ProgramState::getVertexUniformBuffer(const char** buffer, std::size_t& size) const {
  *buffer = _vertexUniformBuffer.data();
  size = _vertexUniformBuffer.size();
}

void ProgramState::getFragmentUniformBuffer(const char** buffer, std::size_t& size) const {
  *buffer = _fragmentUniformBuffer.data();
  size = _fragmentUniformBuffer.size();
}

// The name is resolved right away, by the resolvers that exist at this moment. A second call for
// the same uniform replaces the stored name.
void ProgramState::setParameterAutoBinding(const std::string& uniformName, const std::string& autoBinding) {
  _autoBindings[uniformName] = autoBinding;
  applyAutoBinding(uniformName, autoBinding);
}

void ProgramState::applyAutoBinding(const std::string& uniformName, const std::string& autoBinding) {
  // Resolvers are asked in the order they were created, and the first to return true ends the
  // search. A resolver must not create or destroy another one during the call, as that would
  // change the list being walked.
  for (auto* resolver : resolvers()) {
    if (resolver->resolveAutoBinding(this, uniformName, autoBinding)) {
      break;
    }
  }
}

}  // namespace engine::backend
