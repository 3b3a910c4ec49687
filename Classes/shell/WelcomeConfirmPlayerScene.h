// The confirmation after a new user was made: the new nickname, and the
// question whether a parent or teacher wants to check the settings. Yes opens
// the parental limits page with the home menu after it; No goes straight to
// the home menu; back returns to the player list (the user stays).
#pragma once

#include <string>

#include "shell/WelcomeScene.h"

class PEButton;

class WelcomeConfirmPlayerScene : public WelcomeScene {
 public:
  static engine::Scene* createScene();

  bool init() override;
  std::string getClassName() override { return "WelcomeConfirmPlayerScene"; }

  PEButton* getYesButton() const { return yesButton_; }
  PEButton* getNoButton() const { return noButton_; }

 private:
  void onYes();
  void onNo();

  PEButton* yesButton_ = nullptr;
  PEButton* noButton_ = nullptr;
};
