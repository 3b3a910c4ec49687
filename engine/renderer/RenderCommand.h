#pragma once

#include <cstdint>

#include "engine/math/Mat4.h"
#include "engine/renderer/backend/PipelineDescriptor.h"

namespace engine {

// One piece of work a node hands to the renderer while the scene graph is
// visited. Nodes own their commands and re-fill them every frame; the renderer
// only holds plain pointers until the end of Renderer::render.
class RenderCommand {
 public:
  // The renderer dispatches on these numbers; 1 has no meaning.
  enum class Type : uint32_t {
    BASE_COMMAND = 0,
    CUSTOM_COMMAND = 2,
    GROUP_COMMAND = 3,
    MESH_COMMAND = 4,  // No class has it; drawn like a custom command.
    TRIANGLES_COMMAND = 5,
    CALLBACK_COMMAND = 6,
    CAPTURE_SCREEN_COMMAND = 7,
  };

  // The node flag that asks for 3D sorting and depth.
  static constexpr uint32_t FLAGS_RENDER_AS_3D = 8;

  RenderCommand() = default;
  virtual ~RenderCommand() = default;

  // Sets the global order and the 3D state; the transform is only read for
  // the depth of 3D commands while a camera is visiting.
  void init(float globalOrder, const Mat4& transform, uint32_t flags);

  float getGlobalOrder() const { return _globalOrder; }
  Type getType() const { return _type; }
  bool isTransparent() const { return _isTransparent; }
  void setTransparent(bool isTransparent) { _isTransparent = isTransparent; }
  bool isSkipBatching() const { return _skipBatching; }
  void setSkipBatching(bool value) { _skipBatching = value; }
  bool is3D() const { return _is3D; }
  void set3D(bool value) { _is3D = value; }
  float getDepth() const { return _depth; }
  const Mat4& getMV() const { return _mv; }

  backend::PipelineDescriptor& getPipelineDescriptor() { return _pipelineDescriptor; }
  const backend::PipelineDescriptor& getPipelineDescriptor() const { return _pipelineDescriptor; }

  // Debug aid: writes the depth to standard output.
  void printDepth() const;

 protected:
  Type _type = Type::BASE_COMMAND;
  float _globalOrder = 0.0f;
  bool _isTransparent = true;
  bool _skipBatching = false;
  bool _is3D = false;
  float _depth = 0.0f;
  Mat4 _mv;
  backend::PipelineDescriptor _pipelineDescriptor;
};

}  // namespace engine
