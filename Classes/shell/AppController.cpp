/*
 * Acts on whatever is current at the moment of the call: the running screen, editor, user and
 * settings are looked up afresh, and nothing is kept between calls. Without a screen of ours or an
 * editor, the step that needs it is skipped. The screen capture ends in a callback.
 */
#include "shell/AppController.h"

#include "editor/PEProgramEditor.h"
#include "engine/base/Director.h"
#include "engine/base/UtilsCapture.h"
#include "online/PEUser.h"
#include "platform/FileServices.h"
#include "platform/Platform.h"
#include "settings/SettingSceneDevelop.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "ui/PEBaseScene.h"
#include "utils/PELog.h"

void AppController::onDevMenu() {
  if (engine::Scene* page = SettingSceneDevelop::createScene()) engine::Director::getInstance()->pushScene(page);
}

void AppController::onLanguageMenu() {
  if (PEBaseScene* screen = PEBaseScene::getRunningBaseScene()) screen->showLanguageMenu();
}

void AppController::onTeacherModeMenu() {
  Settings* settings = Settings::getInstance();
  // Every mode other than 0 goes back to 0, so 1 becomes 0, not 2.
  settings->setTeacherMode(settings->teacherMode == 0 ? 2 : 0);
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  user->setRole(user->getMaxRole());
  if (PEBaseScene* screen = PEBaseScene::getRunningBaseScene()) screen->reloadInEngineThread();
}

void AppController::onTuningMenu() {
  if (PEBaseScene* screen = PEBaseScene::getRunningBaseScene()) screen->showTuningMenu();
}

void AppController::onProgramLatticeMenu() {
  if (PEProgramEditor* editor = PEProgramEditor::getInstance()) {
    editor->setProgramLatticeVisible(!editor->isProgramLatticeVisible());
  }
}

void AppController::onScreenCaptureMenu(const std::function<void(const std::string&)>& done) {
  PEBaseScene* screen = PEBaseScene::getRunningBaseScene();
  // Fixed before the capture and copied into the callback, so a later change of screen does not
  // alter the file's name.
  const std::string name = (screen != nullptr ? screen->getTitle() : std::string("screen")) + ".png";
  // The frame goes to the cache first; the Pictures folder gets a finished file only.
  const std::string frame = platform::getCachesPath("screen-capture") + ".png";
  engine::utils::captureScreen(
      [name, done](bool written, const std::string& path) {
        std::string saved;
        if (written) {
          // A fresh account may have no Pictures folder yet.
          platform::createDirectories(platform::picturesDirectory());
          saved = platform::saveToPictures(path, name);
        }
        if (saved.empty()) PELog("Failed to write image to %s", name.c_str());
        // The cached frame goes whether or not it was saved, and before done runs, so done cannot
        // read it.
        platform::removeFile(path);
        if (done) done(saved);
      },
      frame);
}
