// The base of the tab scenes the home menu opens: a header column on the left
// (HomeTab, 200 points of an 800-point root), the scene's grid or list on the
// right, and the status area with the user's name and the stars of the
// shipped content. Concrete scenes build their header and content in init,
// check the daily limit every frame and answer their own class name.
#pragma once

#include <functional>
#include <string>

#include "engine/2d/Scene.h"
#include "ui/PEBaseScene.h"

class HomeSelector;
class HomeTab;
class PEButton;

class HomeTabScene : public PEBaseScene {
 public:
  // The header's width in an 800-point root; a wider root adds half its excess.
  static constexpr float kHeaderWidth = 200.0f;
  // The circular tool buttons at the bottom right.
  static constexpr float kToolButtonSize = 80.0f;
  static constexpr int kToolButtonZOrder = 1003;

  bool init() override;
  void relayout() override;
  engine::Color4B getRootColor() override { return {237, 232, 219, 255}; }
  virtual bool initStatus();

  HomeTab* getTab() const { return tab; }
  HomeSelector* getContent() const { return content; }
  static float headerWidthFor(float contentWidth) { return kHeaderWidth + (contentWidth - 800.0f) * 0.5f; }

  // A round tool button on the root layer, `rightInset` from the content's
  // right edge and 45 above its bottom; the icon is tinted dark when asked.
  // The caption comes translated.
  PEButton* addToolButton(const std::string& iconImage, bool darkIcon, const std::string& caption,
                          float rightInset, const std::function<void(PEButton*)>& onTap);

 protected:
  // Every tab scene is made the same way: an engine scene holding the
  // initialised screen, or an empty scene when init fails.
  template <class Screen, class... Args>
  static engine::Scene* makeScene(Args... args) {
    engine::Scene* scene = engine::Scene::create();
    if (scene == nullptr) return nullptr;
    auto* screen = new Screen();
    if (screen->init(args...)) {
      screen->autorelease();
      scene->addChild(screen);
    } else {
      delete screen;
    }
    return scene;
  }

  HomeSelector* content = nullptr;
  HomeTab* tab = nullptr;
};
