// The parental limits page: what the current user may do, set by a parent on
// this device. One row per setting (the daily play time, sharing of works,
// special content, the lesson level and the application id the user works
// under with the server); a row whose value the server's parental control
// imposes shows that value dimmed and cannot be changed. OK stores the rows
// in the user's own settings and leaves, or says why they could not be
// written and stays; closing the box leaves without storing anything.
//
// Leaving goes to the scene set with setNextScene, or pops the page.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "settings/SettingPageScene.h"

namespace engine {
class Scene;
}  // namespace engine
class PEButton;
class PEInputBox;
class PEUser;

class SettingSceneLimit : public SettingPageScene {
 public:
  // What an imposed row's box is drawn at.
  static constexpr uint8_t kLockedOpacity = 60;
  // The name of the time limit's unit, after the row's label (a node of the box).
  static constexpr const char* kMinutesLabelName = "minutes";

  // The Scene holding a new page; without the page when it cannot be built
  // (no current user); null only when no Scene can be made. The caller shows it.
  static engine::Scene* createScene();

  // False when there is no current user or the base scene cannot be made.
  bool init() override;
  std::string getClassName() override { return "SettingSceneLimit"; }
  engine::Color4B getRootColor() override { return {237, 232, 219, 255}; }

  // What the boxes show once the keyboard closes on a text: a positive whole
  // number of minutes, or "Unlimited"; and a level within 1 to 999.
  static std::string normalizedTimeLimit(const std::string& text);
  static std::string normalizedLevel(const std::string& text);

  // The rows' boxes; null for a row the page does not show.
  PEInputBox* getTimeLimitBox() const { return timeLimitBox_; }
  PEInputBox* getSharingBox() const { return sharingBox_; }
  PEInputBox* getTieUpBox() const { return tieUpBox_; }
  PEInputBox* getLevelBox() const { return levelBox_; }
  PEInputBox* getAppIdBox() const { return appIdBox_; }
  PEButton* getOkButton() const { return okButton_; }

 protected:
  // Goes on to the next scene, or pops the page.
  void goOn() override;
  // The id a registration or space address names, else the whole code.
  void fillScannedCode(const std::string& code) override;

 private:
  // Stores the rows, then changes the application id (signing the user out
  // and in again) when it differs, then leaves.
  void onOk();
  // Stores the rows; true when they could not be written, which the page
  // then says (and stays).
  bool storeRows(PEUser* user);
  // Says why a save failed and lets OK be tapped again; false for no error.
  bool toldSaveFailure(int error);
  // The user signs out and in again under the new id; `done` runs after the
  // sign-in has answered, whatever its outcome, while the page still stands.
  void changeAppId(PEUser* user, const std::string& appId, const std::function<void()>& done);

  PEInputBox* timeLimitBox_ = nullptr;
  PEInputBox* sharingBox_ = nullptr;
  PEInputBox* tieUpBox_ = nullptr;
  PEInputBox* levelBox_ = nullptr;
  PEInputBox* appIdBox_ = nullptr;
  PEButton* okButton_ = nullptr;
  // A save of the rows failed: OK writes them again even when none changed.
  bool unsaved_ = false;
};
