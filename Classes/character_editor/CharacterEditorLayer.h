// The editing layer of one pose tab of the pose editor.
//
// Stand-in: the operations the pose tab calls on whichever editor it shows,
// and the two function objects it hands over; the character editor code
// replaces it with the resizable layer these editors share.
#pragma once

#include <functional>

#include "engine/2d/Layer.h"
#include "engine/math/Size.h"

class CharacterEditorLayer : public engine::Layer {
 public:
  // Starts saving the edited pose; false when nothing was started.
  virtual bool saveAsync() = 0;
  // Builds the editor; the root layer hosts dialogs and the on-screen keyboard.
  virtual void init(engine::Layer* rootLayer, engine::Layer* contentLayer, const engine::Size& size) = 0;
  // The host's handler that deletes the pose; may be empty.
  virtual void setOnChanged(const std::function<void()>& callback) = 0;
  // True while there are changes to save.
  virtual bool isEdited() = 0;
  // True when no save is pending.
  virtual bool isIdle() = 0;
  // The window size changed.
  virtual void resize(const engine::Size& /*size*/) {}

  // Run when a save completes; only stored here.
  void setOnFinished(const std::function<void()>& callback) { finishedCallback = callback; }

 protected:
  using engine::Layer::init;

  std::function<void()> changedCallback;
  std::function<void()> finishedCallback;
};
