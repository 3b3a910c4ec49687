// The shape every create function of the scene graph shares: a freshly
// constructed object (null when allocation failed) is initialised, then handed
// to the autorelease pool, or destroyed when initialisation fails.
#pragma once

#include <utility>

namespace engine {

template <class T, class Init>
T* autoreleasedAfter(T* made, Init&& init) {
  if (made != nullptr && std::forward<Init>(init)(made)) {
    made->autorelease();
    return made;
  }
  delete made;
  return nullptr;
}

}  // namespace engine
