// What the tiled transitions share about their grid proxy: a NodeGrid that
// draws a scene through a grid, since a grid action needs a NodeGrid and a
// scene is not one. The proxy is never a child of its transition; the
// transition enters, exits and draws it itself.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/2d/NodeGrid.h"
#include "engine/2d/Scene.h"
#include "engine/math/Size.h"

namespace engine {
namespace transition_grid {

// Twelve rows, and as many columns as keep the tiles about square.
inline Size tileGrid(const Size& window) {
  return Size(std::trunc(12.0f * window.width / window.height), 12.0f);
}

inline void enter(NodeGrid* proxy, Scene* target) {
  proxy->setTarget(target);
  proxy->onEnter();
}

inline void exit(NodeGrid* proxy) {
  proxy->setTarget(nullptr);
  proxy->onExit();
}

// The incoming scene and the proxy (showing the outgoing scene's tiles), the
// one on top second.
inline void drawOver(Scene* inScene, NodeGrid* proxy, bool inSceneOnTop, Renderer* renderer,
                     const Mat4& transform, uint32_t flags) {
  Node* first = inSceneOnTop ? static_cast<Node*>(proxy) : inScene;
  Node* second = inSceneOnTop ? static_cast<Node*>(inScene) : proxy;
  first->visit(renderer, transform, flags);
  second->visit(renderer, transform, flags);
}

}  // namespace transition_grid
}  // namespace engine
