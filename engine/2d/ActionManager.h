// Steps the running actions of their targets once per frame.
//
// A stand-in until the actions arrive: it runs no action and names each update.
#pragma once

#include "engine/base/CallProbe.h"
#include "engine/base/Ref.h"

namespace engine {

class ActionManager : public Ref, public CallProbe {
 public:
  virtual void update(float /*dt*/) { noteCall("update"); }
};

}  // namespace engine
