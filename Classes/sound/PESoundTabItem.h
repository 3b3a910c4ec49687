// One tab of the sound editor screen: a sound of the character, shown by its
// kind icon, whose panel is a sound editor.
#pragma once

#include <functional>

#include "ui/PETabItem.h"

class PECharacter;
class PESound;
class PESoundEditor;
class PETabLayer;
namespace engine {
class Layer;
}  // namespace engine

class PESoundTabItem : public PETabItem {
 public:
  // Holds the sound; the character, tab bar and host layer outlive the item.
  PESoundTabItem(PECharacter* character, PESound* sound, PETabLayer* tabLayer, engine::Layer* hostLayer);
  ~PESoundTabItem() override;
  PESoundTabItem(const PESoundTabItem&) = delete;
  PESoundTabItem& operator=(const PESoundTabItem&) = delete;

  // The editor of the sound: the one shown while it is shown, else a new one.
  PEResizableLayer* getLayer(const engine::Size& panelSize) override;
  engine::Node* getIcon(const engine::Size& iconSize) override;

  PESound* getSound() const { return sound_; }
  // The editor last made, or null.
  PESoundEditor* getEditor() const { return editor_; }

  // Run on the main thread, after the user confirmed, to delete the sound.
  std::function<void(PESoundTabItem*)> onDeleteSound;

 private:
  PECharacter* character_;
  PESound* sound_;
  PETabLayer* tabLayer_;
  engine::Layer* hostLayer_;
  PESoundEditor* editor_ = nullptr;
};
