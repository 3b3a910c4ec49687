#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/TextureInfo.h"
#include "engine/renderer/backend/UniformLocation.h"
#include "engine/renderer/backend/VertexLayout.h"

namespace engine::backend {

class Program;
class TextureBackend;

// What one node draws with around a shared program: the bytes of both stages'
// uniform buffers, the textures bound per stage, per-draw uniform callbacks and
// the vertex layout.
class ProgramState : public Ref {
 public:
  using UniformCallback = std::function<void(ProgramState*, const UniformLocation&)>;

  // Lets an outside system fill uniforms by a symbolic name. Resolvers list
  // themselves process-wide for as long as they exist.
  class AutoBindingResolver {
   public:
    AutoBindingResolver();
    virtual ~AutoBindingResolver();
    AutoBindingResolver(const AutoBindingResolver&) = delete;
    AutoBindingResolver& operator=(const AutoBindingResolver&) = delete;

    virtual bool resolveAutoBinding(ProgramState* programState, const std::string& uniformName,
                                    const std::string& autoBinding) = 0;
  };

  explicit ProgramState(Program* program);
  ~ProgramState() override;
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  // Same program, uniform values and textures; the vertex layout is shared.
  // Callbacks and auto-bindings stay with the original.
  ProgramState* clone() const;

  Program* getProgram() const { return _program; }

  UniformLocation getUniformLocation(const std::string& uniform) const;
  UniformLocation getUniformLocation(Uniform name) const;

  // Writes into every stage the location names; 3-component vectors and 3x3
  // matrices are padded to 16-byte rows when the shader keeps them that way.
  void setUniform(const UniformLocation& uniformLocation, const void* data, std::size_t size);
  void setVertexUniform(int location, const void* data, std::size_t size);
  void setFragmentUniform(int location, const void* data, std::size_t size);

  // Runs before each draw with this state, before the buffers are uploaded.
  void setCallbackUniform(const UniformLocation& uniformLocation, const UniformCallback& callback);
  const std::unordered_map<UniformLocation, UniformCallback, UniformLocationHash>& getCallbackUniforms()
      const {
    return _callbackUniforms;
  }

  void setTexture(const UniformLocation& uniformLocation, int slot, TextureBackend* texture);
  void setTextureArray(const UniformLocation& uniformLocation, const std::vector<int>& slots,
                       const std::vector<TextureBackend*>& textures);
  const std::unordered_map<int, TextureInfo>& getVertexTextureInfos() const { return _vertexTextureInfos; }
  const std::unordered_map<int, TextureInfo>& getFragmentTextureInfos() const {
    return _fragmentTextureInfos;
  }

  // Moves on with every write that changes a uniform's bytes: a writer that
  // finds it where its own last write left it knows the bytes it wrote are there.
  uint64_t getUniformVersion() const { return _uniformVersion; }

  void getVertexUniformBuffer(const char** buffer, std::size_t& size) const;
  void getFragmentUniformBuffer(const char** buffer, std::size_t& size) const;

  void setParameterAutoBinding(const std::string& uniformName, const std::string& autoBinding);
  void applyAutoBinding(const std::string& uniformName, const std::string& autoBinding);

  VertexLayout* getVertexLayout() const { return _vertexLayout.get(); }

 private:
  ProgramState() = default;

  void writeStage(ShaderStage stage, int location, const void* data, std::size_t size);

  Program* _program = nullptr;
  uint64_t _uniformVersion = 0;
  std::unordered_map<UniformLocation, UniformCallback, UniformLocationHash> _callbackUniforms;
  std::vector<char> _vertexUniformBuffer;
  std::vector<char> _fragmentUniformBuffer;
  std::unordered_map<int, TextureInfo> _vertexTextureInfos;
  std::unordered_map<int, TextureInfo> _fragmentTextureInfos;
  std::unordered_map<std::string, std::string> _autoBindings;
  std::shared_ptr<VertexLayout> _vertexLayout;
};

}  // namespace engine::backend
