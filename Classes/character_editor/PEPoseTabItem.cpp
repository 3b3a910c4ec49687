#include "character_editor/PEPoseTabItem.h"

#include "character_editor/PECharacterEditor.h"
#include "engine/2d/Sprite.h"
#include "stage/PECharacter.h"
#include "stage/PEPoseImage.h"
#include "stage/PEStageEditor.h"
#include "ui/PETabLayer.h"

PEPoseTabItem::PEPoseTabItem(PECharacter* character, PEPoseImage* pose, PETabLayer* tabLayer,
                             engine::Layer* rootLayer)
    : character(character), pose(pose), tabLayer(tabLayer), rootLayer(rootLayer) {
  pose->retain();
}

PEPoseTabItem::~PEPoseTabItem() { pose->release(); }

PEResizableLayer* PEPoseTabItem::getLayer(const engine::Size& size) {
  CharacterEditorLayer* layer = nullptr;
  if (character->isBackdrop()) {
    layer = PEStageEditor::create(character, pose);
  } else {
    layer = PECharacterEditor::create(character, pose);
  }
  if (layer == nullptr) return nullptr;
  layer->init(rootLayer, tabLayer, size);
  PETabLayer* tabs = tabLayer;
  // The tab icons and the corner show the saved picture. The rebuild takes
  // the layer off the screen while it is inside its own callback: it is held
  // until the end of the frame. A layer whose tab bar went with its scene
  // during the save has no tabs to rebuild.
  layer->setOnSaved([tabs, layer] {
    if (layer->getParent() != tabs) return;
    layer->retain();
    layer->autorelease();
    tabs->reloadTabs();
  });
  if (tabLayer->getAddButton() != nullptr) {
    layer->setOnDelete([this] {
      if (onDelete) onDelete(this);
    });
  }
  return layer;
}

engine::Node* PEPoseTabItem::getIcon(const engine::Size& size) {
  engine::Sprite* icon = pose->createIconSprite(size.width, size.height);
  if (icon != nullptr) icon->setTag(pose->getId());
  return icon;
}
