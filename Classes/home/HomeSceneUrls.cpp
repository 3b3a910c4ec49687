// The URLs and project files handed to the application from outside. The
// application delegate queues them and switches to a new home menu, whose
// entry takes the oldest one; the decision of what a URL asks for is
// HomeUrlRoute's, this file acts on it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sequence.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "home/HomeScene.h"
#include "home/HomeSceneMine.h"
#include "home/HomeUrlRoute.h"
#include "online/PEUser.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "utils/PELog.h"
#include "utils/PETimeUtils.h"

namespace {

// Dropped files are imported one after another, this far apart.
constexpr float kImportChainSeconds = 1.0f;

// A handle kept alive across the requests of one URL.
std::shared_ptr<PEProjectRef> hold(PEProjectRef* project) {
  // This retain is paired with the release in the deleter, so the project lives until the last
  // callback holding a copy of the shared pointer is gone.
  project->retain();
  return {project, [](PEProjectRef* held) { held->release(); }};
}

std::string failedToStart() { return tr("Failed to start the content"); }

}  // namespace

// Takes one URL off the queue and acts on it. True means that something was started or asked, not
// that it will succeed. False covers an empty queue, but also a refused URL whose error dialog is
// already up, so a caller must not read it as "nothing was shown".
bool HomeScene::handlePendingUrl() {
  const std::string text = AppDelegate::getInstance()->popPendingUrl();
  if (text.empty()) return false;
  const HomeUrlRoute route = HomeUrlRoute::decide(text);
  // A URL taken by the import chain finds the import's "Loading" still up:
  // only a further import keeps it, anything else (an error included) starts
  // with it closed.
  if (route.kind != HomeUrlRoute::IMPORT_FILE) endLoadingDialog();
  if (route.kind == HomeUrlRoute::REFUSED) {
    showDoneDialog(tr("Error"), failedToStart());
    return false;
  }
  PELog("url=%s", route.logText().c_str());
  if (route.kind == HomeUrlRoute::IMPORT_FILE) return handleApplicationOpenUrlFile(route);
  return handleApplicationOpenUrlHalcy(route);
}

// Imports the files of a queue as a chain: an answer looks at the queue before it looks at its own
// result. With A, B and C waiting, A's answer schedules B and B's answer schedules C; C's answer
// finds the queue empty, and it alone closes "Loading" and reports a failure or opens the project.
bool HomeScene::handleApplicationOpenUrlFile(const HomeUrlRoute& route) {
  beginLoadingDialog(tr("Loading"));
  PEProjectManager* manager = AppDelegate::getInstance()->getProjectManager();
  // The answer may arrive after this scene has gone. The weak handle is tested before the captured
  // this is touched, here and in the other requests below.
  std::weak_ptr<PEDialogHelper> alive = getWeakHandle();
  auto answered = [this, alive](PEProjectManager::Result result, const std::string&, PEProjectRef* project) {
    if (alive.expired()) return;
    if (AppDelegate::getInstance()->hasPendingUrl()) {
      // The next file follows under the same "Loading"; this one is neither
      // reported nor opened.
      runAction(engine::Sequence::create(engine::DelayTime::create(kImportChainSeconds),
                                         engine::CallFunc::create([this] {
                                           // The queue may have been emptied during the delay, in
                                           // which case no later answer would come to close
                                           // "Loading".
                                           if (!handlePendingUrl()) endLoadingDialog();
                                         }),
                                         nullptr));
      return;
    }
    endLoadingDialog();
    if (result != PEProjectManager::OK) {
      showDoneDialog(tr("Error"), tr("Failed to import the content"));
      return;
    }
    // An import that succeeds without handing back a project leaves the child in the home menu.
    if (project != nullptr) openInProgrammingScene(project, HomeSceneMine::createScene(false));
  };
  if (manager == nullptr) {
    // The same answer is run by hand, so that without a manager the next file still gets its turn
    // and "Loading" still closes.
    answered(PEProjectManager::NOT_FOUND, "", nullptr);
  } else {
    manager->importProject(route.filePath, answered);
  }
  return true;
}

// Sends the route to its handler. The two handlers that ask the child first decide the return
// value themselves, because they may find nothing to ask; the selector and project kinds count as
// handled as soon as they start. Imports and refusals were dealt with by handlePendingUrl.
bool HomeScene::handleApplicationOpenUrlHalcy(const HomeUrlRoute& route) {
  switch (route.kind) {
    case HomeUrlRoute::OPEN_SELECTOR:
      AppDelegate::getInstance()->openSelector(route.selector, false);
      return true;
    case HomeUrlRoute::REGISTER_DEVICE:
      return handleApplicationOpenUrlHalcyDeviceRegistration(route);
    case HomeUrlRoute::CHANGE_SPACE:
      return handleApplicationOpenUrlHalcySpaceApp(route);
    case HomeUrlRoute::OPEN_SERVER_WORK:
      openServerWork(route);
      return true;
    case HomeUrlRoute::OPEN_LOCAL_PROJECT:
      openLocalProject(route);
      return true;
    default:
      showDoneDialog(tr("Error"), failedToStart());
      return false;
  }
}

// Opens a shared work in two requests, first the download and then the view, under one "Loading".
// Both callbacks capture the shared pointer, which keeps the work alive between them although this
// method has long returned.
void HomeScene::openServerWork(const HomeUrlRoute& route) {
  std::shared_ptr<PEProjectRef> work = hold(PEProjectRef::create(route.projectId, ""));
  // An id of 0 means that the link names the work by token. With id 57 the route's argument is not
  // used; with id 0 the argument becomes the token to look the work up by.
  if (route.projectId == 0) work->projectToken = route.argument;
  // The catalogue's own entry for the works when it lists one, else the
  // works tab every shared list starts from.
  SelectorInfo works;
  if (!Settings::getInstance()->findSelector(kSelectorWorks, works)) works = Settings::getInstance()->getRecommendTab(0);
  work->setSelector(&works);
  PEProjectManager* manager = AppDelegate::getInstance()->getProjectManager();
  if (manager == nullptr) {
    showDoneDialog(tr("Error"), failedToStart());
    return;
  }
  beginLoadingDialog(tr("Loading"));
  std::weak_ptr<PEDialogHelper> alive = getWeakHandle();
  manager->setSelector(work->getSelectorName());
  manager->downloadProject(
      work.get(),
      [this, alive, work, manager](PEProjectManager::Result downloaded) {
        // If the scene went away during the download, the second request is not made either.
        if (alive.expired()) return;
        if (downloaded != PEProjectManager::OK) {
          endLoadingDialog();
          showDoneDialog(tr("Error"), failedToStart());
          return;
        }
        manager->viewProject(work.get(),
                             [this, alive, work](PEProjectManager::Result viewed, const std::string&, PEProjectRef*) {
                               if (alive.expired()) return;
                               endLoadingDialog();
                               // The programming scene is tried only after a successful view, and
                               // its own refusal ends in the same error dialog.
                               if (viewed != PEProjectManager::OK || !openInProgrammingScene(work.get(), nullptr)) {
                                 showDoneDialog(tr("Error"), failedToStart());
                               }
                             });
      },
      true);
}

// Finds the project by listing the route's selector and searching the list for the id. An ordinary
// project is opened itself; a template is cloned and the copy is opened.
void HomeScene::openLocalProject(const HomeUrlRoute& route) {
  PEProjectManager* manager = AppDelegate::getInstance()->getProjectManager();
  if (manager == nullptr) {
    showDoneDialog(tr("Error"), failedToStart());
    return;
  }
  beginLoadingDialog(tr("Loading"));
  std::weak_ptr<PEDialogHelper> alive = getWeakHandle();
  const int id = route.projectId;
  // getProjects is given no selector name, so the manager has to be on the route's selector before
  // the listing starts.
  manager->setSelector(route.selector);
  manager->getProjects(
      [this, alive, id, manager](PEProjectManager::Result, const std::vector<PEProjectRef*>& list) {
        if (alive.expired()) return;
        endLoadingDialog();
        PEProjectRef* found = nullptr;
        for (PEProjectRef* project : list) {
          if (project != nullptr && project->id == id) {
            found = project;
            break;
          }
        }
        if (found == nullptr) {
          showDoneDialog(tr("Error"), failedToStart());
          return;
        }
        if (!PEProjectManager::isTemplateProjectId(id)) {
          if (!openInProgrammingScene(found, nullptr)) showDoneDialog(tr("Error"), failedToStart());
          return;
        }
        // A link does not get round a template's availability: outside its time it is refused
        // before anything is copied.
        if (!found->isAvailableAt(static_cast<int64_t>(getCurrentTime()))) {
          showDoneDialog(tr("Error"), failedToStart());
          return;
        }
        manager->cloneProject(found, "", "projects",
                              [this, alive](PEProjectManager::Result, const std::string&, PEProjectRef* copy) {
                                if (alive.expired()) return;
                                // The copy itself decides here, not the result code, since there
                                // is nothing to open without it.
                                if (copy == nullptr) {
                                  showDoneDialog(tr("Error"), failedToStart());
                                  return;
                                }
                                // A lesson started from a link is only kept when the child saves it.
                                copy->discardIfUnsaved = true;
                                if (!openInProgrammingScene(copy, nullptr)) showDoneDialog(tr("Error"), failedToStart());
                              });
      },
      false);
}

bool HomeScene::handleApplicationOpenUrlHalcyDeviceRegistration(const HomeUrlRoute& route) {
  // A copy, because the route is a local of handlePendingUrl and is gone by the time the child
  // answers the question.
  const std::string code = route.argument;
  if (code.empty()) return false;
  // Any web page can hand such a link over: registering puts the device
  // under that account's parental controls, so the child agrees first. No
  // drops the URL.
  askFirst(tr("This device will use the limits set by the parent or teacher who gave this code. Register it?"),
           [this, code] { registerDevice(code); });
  return true;
}

// Sends the code once the child has agreed. Success and failure both end in a dialog that rebuilds
// the scene when closed, and the server's own message, if there is one, takes the place of the
// built-in text.
void HomeScene::registerDevice(const std::string& code) {
  beginLoadingDialog(tr("Sending"));
  std::weak_ptr<PEDialogHelper> alive = getWeakHandle();
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  user->registerDevice(code, user->getName(), [this, alive](bool ok, const std::string& message) {
    if (alive.expired()) return;
    endLoadingDialog();
    if (ok) {
      showReloadingErrorDialog(tr("Registered"), message.empty() ? tr("Your device is registered successfully") : message);
    } else {
      showReloadingErrorDialog(tr("Error"), message.empty() ? tr("Server error") : message);
    }
  });
}

// False means that there was no question to ask; true means that the question is on screen, not
// that the move has happened.
bool HomeScene::handleApplicationOpenUrlHalcySpaceApp(const HomeUrlRoute& route) {
  // A space fixed by the parental controls, or the one the child is in, is
  // not asked about.
  if (!Settings::getInstance()->parentalControl.appId.empty()) return false;
  const std::string appId = route.argument;
  if (appId == AppDelegate::getInstance()->getCurrentUser()->getAppId()) return false;
  askFirst(tr("You will sign out, sign in to another space and see its shared works. Move there?"),
           [this, appId] { changeSpace(appId); });
  return true;
}

// The order matters: the new space is set first, then the old session is signed out, and the
// sign-in starts from the sign-out's answer, so the two requests do not overlap and the new space
// is in place before the sign-in.
void HomeScene::changeSpace(const std::string& appId) {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  user->setAppId(appId);
  beginLoadingDialog(tr("Loading"));
  std::weak_ptr<PEDialogHelper> alive = getWeakHandle();
  user->signOut(
      [this, alive, user] {
        if (alive.expired()) return;
        user->signIn([this, alive](bool ok, const std::string&, const std::string& error) {
          if (alive.expired()) return;
          endLoadingDialog();
          if (ok) {
            // The scene change is posted instead of being made inside the sign-in's answer. The
            // handle is tested again when it runs, because the scene may go away in between.
            engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([this, alive] {
              if (!alive.expired()) openSharedWorks();
            });
            return;
          }
          showReloadingErrorDialog(tr("Error"), error.empty() ? tr("Server error") : error);
        });
      },
      "");
}

// Asks a Yes or No question. The index follows the order of the labels, so 0 is "Yes"; any other
// answer just closes the dialog. It is closed before onYes runs, since onYes puts up a loading
// dialog of its own.
void HomeScene::askFirst(const std::string& question, const std::function<void()>& onYes) {
  beginDialog(
      400, tr("Confirmation"), 24, question, 20, 16,
      [this, onYes](int index) {
        endDialog();
        if (index == 0) onYes();
      },
      {tr("Yes"), tr("No")});
}

// Also used for good news, such as a finished registration: what matters is that closing it
// rebuilds the scene, so that the screen shows the changed state. The reload is handed to the
// engine thread instead of running inside the button's callback.
void HomeScene::showReloadingErrorDialog(const std::string& title, const std::string& message) {
  beginErrorDialog(
      title, message,
      [this](int) {
        endErrorDialog();
        reloadInEngineThread();
      },
      {"OK"});
}
