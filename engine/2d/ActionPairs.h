// How the two-member composites (sequences, parallel groups) take longer
// lists: by nesting to the left, so a, b, c, d becomes (((a, b), c), d), and
// by pairing a single action with an ExtraAction. A null member makes the pair
// at that point refuse, and every pair after it refuses in turn.
#pragma once

#include <cstdarg>

#include "engine/2d/ExtraAction.h"
#include "engine/2d/FiniteTimeAction.h"
#include "engine/base/Vector.h"

namespace engine {

// The arguments after the first, up to a null pointer.
template <class Pair>
Pair* pairActionList(FiniteTimeAction* action1, va_list args) {
  if (action1 == nullptr) return nullptr;
  FiniteTimeAction* now = va_arg(args, FiniteTimeAction*);
  if (now == nullptr) return Pair::createWithTwoActions(action1, ExtraAction::create());
  FiniteTimeAction* prev = action1;
  while (now != nullptr) {
    prev = Pair::createWithTwoActions(prev, now);
    now = va_arg(args, FiniteTimeAction*);
  }
  return static_cast<Pair*>(prev);
}

// Initialises the pair itself as the outermost one; false for an empty list.
template <class Pair>
bool initPairFromActions(Pair* pair, const Vector<FiniteTimeAction*>& actions) {
  const size_t count = actions.size();
  if (count == 0) return false;
  if (count == 1) return pair->initWithTwoActions(actions.at(0), ExtraAction::create());
  FiniteTimeAction* prev = actions.at(0);
  for (size_t i = 1; i + 1 < count; ++i) prev = Pair::createWithTwoActions(prev, actions.at(i));
  return pair->initWithTwoActions(prev, actions.at(count - 1));
}

}  // namespace engine
