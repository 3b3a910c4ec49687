// The page of the notices the service sent, newest first, each a title and
// a body whose web addresses are link rows. A dot marks the notices not read
// before; building the page marks every notice read.
#pragma once

#include <string>

#include "ui/PEBaseScene.h"

namespace engine {
class EventListenerKeyboard;
class Scene;
}  // namespace engine
class PEScrollingLayer;

class SettingSceneNotice : public PEBaseScene {
 public:
  // The tag of an unread notice's dot.
  static constexpr int kUnreadDotTag = 1371;

  // The Scene (without the page when the page cannot be built); null only
  // when no Scene can be made. The caller pushes it.
  static engine::Scene* createScene();

  ~SettingSceneNotice() override;

  bool init() override;
  std::string getClassName() override { return "SettingSceneNotice"; }
  engine::Color4B getRootColor() override { return {237, 232, 219, 255}; }
  void relayout() override;

  PEScrollingLayer* getScrollingLayer() const { return scrollingLayer; }

 private:
  void addNotice(const std::string& title, const std::string& body, bool read, float& y);
  void onKey(int keyCode);

  engine::EventListenerKeyboard* keyboardListener = nullptr;
  PEScrollingLayer* scrollingLayer = nullptr;
  // The page box stays the scene's dialog after it is dismissed, until the
  // scene goes; this reference keeps it valid that long.
  PEDialogBox* heldBox = nullptr;
};
