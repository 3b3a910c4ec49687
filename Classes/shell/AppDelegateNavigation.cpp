// The application delegate's switches of scene from outside the running
// screen, the queue of opened URLs and dropped files with its hand-over to the
// home menu, and the fan-out of the hint player's events.
#include <string>
#include <vector>

#include "character_editor/CharacterEditorScene.h"
#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "home/HomeScene.h"
#include "online/PEUser.h"
#include "settings/TimeOverScene.h"
#include "shell/AppDelegate.h"
#include "shell/WelcomeScene.h"
#include "sound/SoundEditorScene.h"
#include "ui/PEBaseScene.h"
#include "utils/PEUrl.h"

namespace {

bool isEditor(PEBaseScene* screen) {
  return dynamic_cast<ProgrammingScene*>(screen) != nullptr || dynamic_cast<CharacterEditorScene*>(screen) != nullptr ||
         dynamic_cast<SoundEditorScene*>(screen) != nullptr;
}

}  // namespace

bool AppDelegate::switchScene(engine::Scene* scene) {
  PEBaseScene* running = PEBaseScene::getRunningBaseScene();
  if (scene == nullptr || running == nullptr) return false;
  if (!PEUser::hasAnyUser()) return false;
  if (dynamic_cast<WelcomeScene*>(running) != nullptr) return false;
  // Leaving the time-over screen would let play go on, and an editor below it
  // would be replaced without saving its project.
  if (dynamic_cast<TimeOverScene*>(running) != nullptr) return false;

  engine::Director* director = engine::Director::getInstance();
  // A pose or sound editor over the programming scene goes with the rest, so
  // the programming scene is the one that finishes.
  director->popToRootScene();
  ProgrammingScene* programming = ProgrammingScene::sharedObject();
  // A programming scene that has saved and is leaving asks for its own next
  // scene (its selector's tab): that one is shown at once.
  if (isEditor(running) && programming != nullptr && !programming->isLeaving()) {
    programming->setNextScene(scene);
    // Marked first, so the editor's own way out asks no share question; it
    // saves the project (and its thumbnail) and the scene shows the next one
    // once that is done.
    programming->setWillFinish(false, true);
    if (programming->editor != nullptr) programming->editor->quit();
    return true;
  }
  director->replaceScene(scene);
  return true;
}

bool AppDelegate::applicationOpenURL(const std::string& url) {
  pushPendingUrl(url);
  postUrlHandOver();
  return true;
}

void AppDelegate::applicationDidReceiveDropFiles(int32_t count, const char** paths) {
  if (paths == nullptr || count <= 0) return;
  for (int32_t i = 0; i < count; ++i) {
    if (paths[i] == nullptr) continue;
    pushPendingUrl(PEUrl::fileUrlFromPath(paths[i]));
  }
  postUrlHandOver();
}

void AppDelegate::postUrlHandOver() {
  // Posted rather than run at once, so that the current frame, and an
  // opening transition, ends first.
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([this] { handOverPendingUrls(); });
}

void AppDelegate::handOverPendingUrls() {
  // The home menu takes the oldest URL when it is entered.
  if (switchScene(HomeScene::createScene())) return;
  // The URLs wait in the queue until a home menu is entered; the screen may
  // tell the child what to do first.
  if (PEBaseScene* screen = PEBaseScene::getRunningBaseScene()) screen->onOpenUrl();
}

namespace {

// A copy: a listener may unregister itself while it hears the event.
std::vector<PEMovieDelegate*> listenersOf(const std::set<PEMovieDelegate*>& set) { return {set.begin(), set.end()}; }

}  // namespace

void AppDelegate::onMovieClosed() {
  for (PEMovieDelegate* listener : listenersOf(movieDelegates_)) listener->onMovieClosed();
}

void AppDelegate::onMovieStarted(const std::string& path) {
  for (PEMovieDelegate* listener : listenersOf(movieDelegates_)) listener->onMovieStarted(path);
}

void AppDelegate::onMovieCompleted(const std::string& path) {
  for (PEMovieDelegate* listener : listenersOf(movieDelegates_)) listener->onMovieCompleted(path);
}
