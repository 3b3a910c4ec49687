// The application delegate's first scene and its scene switches.
#include "engine/base/Director.h"
#include "home/HomeScene.h"
#include "shell/AgreementScene.h"
#include "shell/AppDelegate.h"
#include "shell/WelcomeStartScene.h"

engine::Scene* AppDelegate::createFirstScene() {
  if (isAgreed()) return WelcomeStartScene::createScene();
  return AgreementScene::createScene("", {"tos", "privacy"});
}
