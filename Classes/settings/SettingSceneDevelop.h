// The developer settings page: the server the application talks to (the API
// address, which also moves the contest, classroom and space endpoints), a
// mock clock, a custom application URL queued as if opened from outside, and
// the log level. Reached from the title screen's hidden gesture and the
// "Development" action. OK stores every row; closing the box stores nothing.
// Either way goes to the page's next scene, or to a new title screen.
//
// The API address carries the user's tokens, so only an address the request
// layer would send them to is taken: https, or http to a loopback address.
#pragma once

#include <string>

#include "settings/SettingPageScene.h"

namespace engine {
class Scene;
}  // namespace engine
class PEButton;
class PEInputBox;

class SettingSceneDevelop : public SettingPageScene {
 public:
  // The Scene holding a new page, without the page when it cannot be built;
  // null only when no Scene can be made. The caller shows it.
  static engine::Scene* createScene();

  bool init() override;
  std::string getClassName() override { return "SettingSceneDevelop"; }
  engine::Color4B getRootColor() override { return {237, 232, 219, 255}; }

  // What the mock time box keeps when the keyboard closes: a text the clock
  // can read, else the empty text. (The API box keeps permittedApiAddress.)
  static std::string checkedMockTime(const std::string& text);

  PEInputBox* getApiBox() const { return apiBox_; }
  PEInputBox* getMockTimeBox() const { return mockTimeBox_; }
  PEInputBox* getCustomUrlBox() const { return customUrlBox_; }
  PEInputBox* getLogBox() const { return logBox_; }
  PEButton* getOkButton() const { return okButton_; }

 protected:
  // Goes on to the next scene, or to a new title screen.
  void goOn() override;
  // A scanned address is checked like a typed one.
  void fillScannedCode(const std::string& code) override;

 private:
  void onOk();

  PEInputBox* apiBox_ = nullptr;
  PEInputBox* mockTimeBox_ = nullptr;
  PEInputBox* customUrlBox_ = nullptr;
  PEInputBox* logBox_ = nullptr;
  PEButton* okButton_ = nullptr;
};
