/*
 * Creates plain components already autoreleased, so a caller keeping one must retain it.
 */
#include "engine/2d/Component.h"

#include <new>

namespace engine {

Component* Component::create() {
  auto* component = new (std::nothrow) Component();
  if (component != nullptr) component->autorelease();
  return component;
}

}  // namespace engine
