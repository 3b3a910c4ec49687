// The editing layer of one pose tab of the pose editor: the painting editor
// of an ordinary pose or the backdrop editor of a backdrop pose.
//
// The pose editor saves through it, asks it for unsaved changes and whether
// it may close, and wires its callbacks without knowing which editor it holds.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "engine/math/Size.h"
#include "ui/PEResizableLayer.h"

class PEButton;

class CharacterEditorLayer : public PEResizableLayer {
 public:
  // Starts saving the edits; true when a save was started.
  virtual bool saveAsync() = 0;
  // Builds the editor; the root layer hosts dialogs and the on-screen
  // keyboard, the parent layer is the one the editor's dialogs belong to.
  virtual void init(engine::Layer* rootLayer, engine::Layer* parentLayer, const engine::Size& size) = 0;
  // The handler called when the user confirms deleting the pose; the delete
  // button is enabled exactly when there is one.
  virtual void setOnDelete(const std::function<void()>& callback);
  // True while there are unsaved changes.
  virtual bool isEdited() { return edited; }
  // True when no save is in progress, so the host may close.
  virtual bool canClose() { return pendingWrites == 0; }

  // The buttons both editors have.
  static constexpr int32_t kDeleteTag = 1133;
  static constexpr int32_t kOkTag = 1212;

  // The editor's button of a tag; null for a tag it has no button of.
  PEButton* getButton(int32_t tag) const {
    auto found = buttons.find(tag);
    return found != buttons.end() ? found->second : nullptr;
  }

  // Replaces the function run once a save has completely finished.
  void setOnSaved(const std::function<void()>& callback) { onSaved = callback; }

  // Run once a save has completely finished; the pose tab assigns it.
  std::function<void()> onSaved;
  // Run instead when a file of the save could not be written: the edits stay
  // in the layer, unsaved, and the layer says why.
  std::function<void()> onSaveFailed;
  std::function<void()> onDelete;

 protected:
  using engine::Layer::init;

  // Sets the edited flag; the OK button is enabled exactly while it is set.
  void setEdited(bool flag);

  // The editor's buttons by tag, filled as it builds them.
  std::map<int32_t, PEButton*> buttons;
  // Unsaved changes exist.
  bool edited = false;
  // Writes of the current save not yet finished; 0 when idle.
  int pendingWrites = 0;
};
