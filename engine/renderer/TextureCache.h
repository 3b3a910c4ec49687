// The cache of loaded textures, as the director owns it.
//
// A stand-in: nothing is cached and no loader thread runs yet, so stopping the
// loader only names the call.
#pragma once

#include "engine/base/CallProbe.h"
#include "engine/base/Ref.h"

namespace engine {

class TextureCache : public Ref, public CallProbe {
 public:
  // Stops and joins the loader thread when one was started.
  void waitForQuit() { noteCall("waitForQuit"); }
};

}  // namespace engine
