// The engine scene of a page the shell builds with its argument-less init.
#pragma once

#include "engine/2d/Scene.h"

// A new Page built by its init and autoreleased into a new engine scene; when
// the init fails the page is destroyed and the scene stays empty. Null only
// when no engine scene can be made. The caller pushes or runs the scene.
template <typename Page>
engine::Scene* makePageScene() {
  engine::Scene* scene = engine::Scene::create();
  if (scene == nullptr) return nullptr;
  auto* page = new Page();
  if (page->init()) {
    page->autorelease();
    scene->addChild(page);
  } else {
    delete page;
  }
  return scene;
}
