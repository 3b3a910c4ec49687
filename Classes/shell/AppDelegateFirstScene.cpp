// The scene the application starts with.
#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "shell/AppDelegate.h"

// ---- Placeholder until the consent scene and the title screen land; the
// ---- merge replaces this block with their headers.
class AgreementScene : public engine::Scene {
 public:
  static engine::Scene* createScene(const std::string& /*title*/, const std::vector<std::string>& /*documents*/) {
    return make<AgreementScene>();
  }

  template <typename T>
  static engine::Scene* make() {
    T* scene = new T();
    if (!scene->init()) {
      delete scene;
      return nullptr;
    }
    scene->autorelease();
    return scene;
  }
};

class WelcomeStartScene : public engine::Scene {
 public:
  static engine::Scene* createScene() { return AgreementScene::make<WelcomeStartScene>(); }
};
// ---- End of the placeholder.

engine::Scene* AppDelegate::createFirstScene() {
  if (isAgreed()) return WelcomeStartScene::createScene();
  return AgreementScene::createScene("", {"tos", "privacy"});
}
