#pragma once

#include "engine/renderer/RenderCommand.h"

namespace engine {

// Draws a nested render queue at its place in the order. Nodes that need a
// private queue (render textures, grids, clipping) push its id with
// Renderer::pushGroup while they visit their children.
class GroupCommand : public RenderCommand {
 public:
  GroupCommand();
  ~GroupCommand() override;
  GroupCommand(const GroupCommand&) = delete;
  GroupCommand& operator=(const GroupCommand&) = delete;

  // The id is given back and taken again, so it stays the same.
  void init(float globalOrder);
  int getRenderQueueID() const { return _renderQueueID; }

 private:
  int _renderQueueID = 0;
};

}  // namespace engine
