#include "sound/PESoundTabItem.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "sound/PESound.h"
#include "sound/PESoundEditor.h"
#include "ui/PETabLayer.h"

PESoundTabItem::PESoundTabItem(PECharacter* character, PESound* sound, PETabLayer* tabLayer,
                               engine::Layer* hostLayer)
    : character_(character), sound_(sound), tabLayer_(tabLayer), hostLayer_(hostLayer) {
  if (sound_ != nullptr) sound_->retain();
}

PESoundTabItem::~PESoundTabItem() {
  if (editor_ != nullptr) editor_->release();
  if (sound_ != nullptr) sound_->release();
}

PEResizableLayer* PESoundTabItem::getLayer(const engine::Size& panelSize) {
  // The tab bar asks again whenever it rebuilds; the editor shown keeps its edits.
  if (editor_ != nullptr && editor_->getParent() != nullptr) return editor_;
  if (editor_ != nullptr) editor_->release();
  editor_ = new PESoundEditor(character_, sound_);
  editor_->init(hostLayer_, tabLayer_, panelSize);
  editor_->onSaved = [this] { tabLayer_->reloadTabs(); };
  editor_->onDelete = [this] {
    // The confirmation's menu is still answering: the deletion runs after it,
    // unless the screen (and with it this tab) has gone meanwhile.
    PETabLayer* bar = tabLayer_;
    PESoundTabItem* item = this;
    bar->retain();
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([bar, item] {
      const bool present = std::find(bar->tabs.begin(), bar->tabs.end(), item) != bar->tabs.end();
      if (present && bar->getParent() != nullptr && item->onDeleteSound) item->onDeleteSound(item);
      bar->release();
    });
  };
  editor_->onChanged = [this] { tabLayer_->refreshSelectedTabIcon(); };
  return editor_;
}

engine::Node* PESoundTabItem::getIcon(const engine::Size& iconSize) {
  if (sound_ == nullptr) return nullptr;
  engine::Node* icon = sound_->getIcon(iconSize);
  icon->setTag(sound_->getId());
  return icon;
}
