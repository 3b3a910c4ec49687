#include "settings/SettingSceneAbout.h"

#include "engine/2d/Scene.h"

engine::Scene* SettingSceneAbout::createScene(const std::string& /*title*/, const std::string& document,
                                              bool /*flag*/) {
  engine::Scene* scene = engine::Scene::create();
  if (scene != nullptr) scene->setName("text/" + document + ".json");
  return scene;
}
