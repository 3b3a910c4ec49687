// The common base of the welcome screens (title, player list, nickname and
// confirmation): the green look with the 800 × 431 content layer and the
// version label, and the one way into the application, startWithUser, which
// makes a user current, signs in on a worker thread, answers an update offer
// or an error of the reply and then runs the screen's next step on the main
// thread. Main thread only, except where a comment says otherwise.
#pragma once

#include <functional>
#include <string>

#include "engine/2d/Scene.h"
#include "ui/PEBaseScene.h"

namespace engine {
class Label;
}  // namespace engine

class WelcomeScene : public PEBaseScene {
 public:
  // An engine scene holding the screen once it is built; a screen that cannot
  // be built is deleted and the scene comes back without it.
  template <typename Screen>
  static engine::Scene* createSceneOf(Screen* screen) {
    if (screen->init()) {
      screen->autorelease();
      return PEBaseScene::createScene(screen);
    }
    delete screen;
    return engine::Scene::create();
  }

  ~WelcomeScene() override;

  using PEBaseScene::init;
  bool init() override;
  std::string getClassName() override { return "WelcomeScene"; }
  // Back to a new title screen.
  void reload() override;
  void relayout() override;
  engine::Color4B getRootColor() override { return {2, 185, 135, 255}; }
  float getCornerMargin() override { return 8; }
  bool shouldAvoidDisplayCorners() override { return true; }

  // Enters the application as the named user: the user is made current, its
  // own works are tidied and it signs in on a worker thread, and `action`
  // runs on the main thread once the sign-in was answered or skipped. The
  // screen stays alive until then, even when it is no longer shown.
  void startWithUser(const std::string& name, const std::function<void()>& action);
  // The sign-in's answer (any thread): an update offer, an error to show, or
  // the hand-over to the next step. The dialogs call it again to go on.
  void onChange(bool ok, const std::string& appUrl, const std::string& error);
  // Asks whether to update; either answer goes on into the application.
  void onUpdate(bool ok, const std::string& appUrl);
  // The application's version and a full stop in the lower left corner.
  bool addVersionLabel();
  engine::Label* getVersionLabel() const { return versionLabel; }

 protected:
  // Whether a scale factor was set by hand: the title and the player list
  // then offer the tuning button.
  static bool hasStoredScaleFactor();

  std::function<void()> nextAction;
  engine::Label* versionLabel = nullptr;

 private:
  void placeVersionLabel();
  // Runs the pending next step once, then lets go of the hold a sign-in took.
  void runNextAction();

  // Sign-ins whose answer has not been handed over yet; each keeps one
  // reference on the screen.
  int pendingSignIns_ = 0;
};
