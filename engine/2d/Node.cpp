#include "engine/2d/Node.h"

#include <new>

namespace engine {

Node* Node::create() {
  auto* node = new (std::nothrow) Node();
  if (node != nullptr) node->autorelease();
  return node;
}

}  // namespace engine
