// The layer a sound tab hosts: the sound tabs save through it, ask it for
// unsaved changes and whether it may close, and wire its callbacks without
// knowing the editor behind it.
#pragma once

#include <functional>

#include "engine/math/Size.h"
#include "ui/PEResizableLayer.h"

class SoundEditorLayer : public PEResizableLayer {
 public:
  // Starts saving the edits; true when a save was started (it may finish
  // later, and ends by running onSaved).
  virtual bool save() = 0;
  // Builds the editor; the root layer hosts dialogs and the on-screen
  // keyboard, the parent layer is the one the editor's dialogs belong to.
  virtual void init(engine::Layer* rootLayer, engine::Layer* parentLayer, const engine::Size& size) = 0;
  // True while there are unsaved changes.
  virtual bool isEdited() { return false; }
  // True when nothing runs that the host must wait for.
  virtual bool canClose() { return true; }

  // Run on the main thread once a save has finished.
  std::function<void()> onSaved;
  // Run once the user has confirmed deleting the sound.
  std::function<void()> onDelete;
  // Run after the sound's music or loop flag changed.
  std::function<void()> onChanged;

 protected:
  using engine::Layer::init;
};
