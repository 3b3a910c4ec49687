// The node through which a grid is applied: while its grid is active,
// everything it renders (an optional target that is not its child, then its
// own children) goes into the grid's texture, which the grid then draws as a
// deformable mesh. Grid actions hand it their grids; tile transitions give it
// a scene as target.
#pragma once

#include "engine/2d/Node.h"

namespace engine {

class GridBase;

class NodeGrid : public Node {
 public:
  static NodeGrid* create();
  // Grid actions build their grids over this rectangle; zero means the whole texture.
  static NodeGrid* create(const Rect& rect);

  ~NodeGrid() override;

  // Rendered through the grid before the children; retained, not a child.
  void setTarget(Node* target);
  Node* getTarget() const { return _gridTarget; }
  // Retained.
  void setGrid(GridBase* grid);
  GridBase* getGrid() const { return _nodeGrid; }
  void setGridRect(const Rect& rect) { _gridRect = rect; }
  const Rect& getGridRect() const { return _gridRect; }

  void onGridBeginDraw();
  void onGridEndDraw();

  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  using Node::visit;

 protected:
  NodeGrid() = default;

  Node* _gridTarget = nullptr;
  GridBase* _nodeGrid = nullptr;
  Rect _gridRect;
};

}  // namespace engine
