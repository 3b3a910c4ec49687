// The nickname screen: the child types a nickname, which becomes the new
// user's name and folder name. Characters a file name cannot hold are taken
// out when the keyboard closes; OK is enabled only for a name that is left
// non-empty and belongs to no user yet. OK creates the user, signs in and
// goes on to the confirmation screen.
#pragma once

#include <string>

#include "shell/WelcomeScene.h"

class PEButton;
class PEInputBox;

class WelcomeNewPlayerScene : public WelcomeScene {
 public:
  static constexpr int kMaxNicknameLength = 14;

  static engine::Scene* createScene();

  bool init() override;
  std::string getClassName() override { return "WelcomeNewPlayerScene"; }
  // A new nickname screen.
  void reload() override;

  // The nickname as it would be stored: without the characters file names
  // cannot hold and without white space at either end.
  static std::string cleanNickname(const std::string& text);
  // Whether a cleaned nickname can name a user folder at all: not empty, not
  // over the length limit and not made of dots only ("." and ".." would name
  // the users folder or the data root).
  static bool isUsableNickname(const std::string& name);

  PEInputBox* getNicknameBox() const { return nicknameBox_; }
  PEButton* getOkButton() const { return okButton_; }

 private:
  // Run each time the keyboard closes.
  void checkNickname();
  void confirm();

  PEInputBox* nicknameBox_ = nullptr;
  PEButton* okButton_ = nullptr;
};
