/*
 * Draws a subtree through an optional grid effect. The setters keep retained references to the
 * grid and the extra target and note a scene change only when the pointer differs. During a visit,
 * the node settles its transform, opens the grid if it is active, visits the target and then the
 * children, and closes the grid again.
 */
#include "engine/2d/NodeGrid.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/GridBase.h"
#include "engine/base/Director.h"
#include "engine/base/SceneChanges.h"

namespace engine {

namespace {
// Retains the new object before releasing the old, so setting the same one again is safe.
template <class T>
void exchange(T*& field, T* value) {
  if (value != nullptr) value->retain();
  if (field != nullptr) field->release();
  field = value;
}
}  // namespace

NodeGrid* NodeGrid::create() {
  return autoreleasedAfter(new (std::nothrow) NodeGrid(), [](NodeGrid* node) { return node->init(); });
}

NodeGrid* NodeGrid::create(const Rect& rect) {
  NodeGrid* node = create();
  if (node != nullptr) node->_gridRect = rect;
  return node;
}

NodeGrid::~NodeGrid() {
  if (_nodeGrid != nullptr) _nodeGrid->release();
  if (_gridTarget != nullptr) _gridTarget->release();
}

void NodeGrid::setTarget(Node* target) {
  if (target != _gridTarget) noteSceneChanged();
  exchange(_gridTarget, target);
}

void NodeGrid::setGrid(GridBase* grid) {
  if (grid != _nodeGrid) noteSceneChanged();
  exchange(_nodeGrid, grid);
}

void NodeGrid::onGridBeginDraw() {
  if (_nodeGrid != nullptr && _nodeGrid->isActive()) _nodeGrid->beforeDraw();
}

void NodeGrid::onGridEndDraw() {
  if (_nodeGrid != nullptr && _nodeGrid->isActive()) _nodeGrid->afterDraw(this);
}

void NodeGrid::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!_visible) return;

  // Either a moved ancestor or a local change forces a recompute; otherwise the cached matrix is
  // reused. Descendants receive only this dirty bit, not the parent's other flags.
  const bool dirty = (parentFlags & FLAGS_TRANSFORM_DIRTY) != 0 || _transformUpdated;
  if (dirty) _modelViewTransform = transform(parentTransform);
  _transformUpdated = false;
  const uint32_t flags = dirty ? FLAGS_TRANSFORM_DIRTY : 0;

  _director->pushMatrix(MATRIX_STACK_TYPE::MODELVIEW);
  _director->loadMatrix(MATRIX_STACK_TYPE::MODELVIEW, _modelViewTransform);

  // Read once, so opening and closing stay paired even if the active state changes while
  // descendants are visited.
  const bool gridOn = _nodeGrid != nullptr && _nodeGrid->isActive();
  Director::Projection savedProjection = Director::Projection::_3D;
  if (gridOn) {
    savedProjection = _director->getProjection();
    _nodeGrid->set2DProjection();
    _nodeGrid->beforeDraw();
  }

  // The target has no parent link here, so this node's matrix is passed as its parent transform.
  if (_gridTarget != nullptr) _gridTarget->visit(renderer, _modelViewTransform, flags);

  visitChildrenAndDraw(renderer, flags);

  if (gridOn) {
    // The saved projection returns before afterDraw, which therefore starts under the caller's
    // projection.
    _director->setProjection(savedProjection);
    _nodeGrid->afterDraw(this);
  }

  _director->popMatrix(MATRIX_STACK_TYPE::MODELVIEW);
}

}  // namespace engine
