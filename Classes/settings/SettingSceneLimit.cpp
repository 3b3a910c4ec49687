#include "settings/SettingSceneLimit.h"

#include "settings/Settings.h"

engine::Scene* SettingSceneLimit::createScene() {
  auto* page = new SettingSceneLimit();
  if (!page->init()) {
    delete page;
    return nullptr;
  }
  page->autorelease();
  return PEBaseScene::createScene(page);
}

bool SettingSceneLimit::init() {
  if (!PEBaseScene::init(Settings::getDesignSize())) return false;
  // Closing the page is going on to what was set to follow it.
  initBackButton([this] { replaceWithNextScene(); });
  return true;
}
