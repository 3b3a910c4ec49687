// One pose tab of the pose editor: its icon is the pose's picture and its
// panel the pose's editing layer, made anew every time the tab bar shows it.
#pragma once

#include <functional>

#include "ui/PETabItem.h"

class CharacterEditorLayer;
class PECharacter;
class PEPoseImage;
class PETabLayer;
namespace engine {
class Layer;
}  // namespace engine

class PEPoseTabItem : public PETabItem {
 public:
  // Retains the pose for the tab's life; the character is not retained.
  PEPoseTabItem(PECharacter* character, PEPoseImage* pose, PETabLayer* tabLayer, engine::Layer* rootLayer);
  ~PEPoseTabItem() override;
  PEPoseTabItem(const PEPoseTabItem&) = delete;
  PEPoseTabItem& operator=(const PEPoseTabItem&) = delete;

  // The backdrop editor for the backdrop, else the painting editor, built for
  // the panel; its finished saves rebuild the tabs, and with an add button on
  // the tab bar it gets the delete handler.
  PEResizableLayer* getLayer(const engine::Size& size) override;
  engine::Node* getIcon(const engine::Size& size) override;

  PEPoseImage* getPose() const { return pose; }

  // What the editing layer calls once the child confirmed deleting the pose.
  std::function<void(PEPoseTabItem*)> onDelete;

 private:
  PECharacter* character;
  PEPoseImage* pose;
  PETabLayer* tabLayer;
  engine::Layer* rootLayer;
};
