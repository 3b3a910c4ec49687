// The one record of the node that owns the current touch.
//
// The application's touch listeners never swallow touches, so every listener
// under a finger sees each one; a handler that accepts a touch may claim it
// here, and the others refuse it while it is claimed. The node is not owned.
// Main thread only.
#pragma once

namespace engine {
class Node;
}  // namespace engine

// Records the node as the owner of the current touch; null clears the record.
void setTouchConsumer(engine::Node* node);
engine::Node* getTouchConsumer();
// True when another node than this one has claimed the current touch.
bool isTouchConsumedByOther(const engine::Node* node);
