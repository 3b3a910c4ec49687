/*
 * Builds the editing scene around one program editor, drives that editor frame by frame and
 * carries out the scene's departure. Taps, dialogs and service answers mostly just set
 * `willFinish` or `nextProjectId`; the handler that runs after a drawn frame acts on them, so an
 * editor is not torn down inside its own callback. Requests that finish later either retain the
 * scene until they answer or hold a weak handle and check it. `liveScene` names the newest scene,
 * which lets an older one being destroyed see that it has been succeeded.
 */
#include "editor/ProgrammingScene.h"

#include <memory>

#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sequence.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/Scheduler.h"
#include "engine/physics/PhysicsWorld.h"
#include "home/HomeScene.h"
#include "interpreter/PEProcessor.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "script/PETimerManager.h"
#include "shell/AppDelegate.h"
#include "sound/PESynthesizer.h"
#include "stage/PECharacter.h"
#include "stage/PEStage.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEKeyboard.h"
#include "ui/PETouchConsumer.h"
#include "utils/PELog.h"

namespace {

ProgrammingScene* liveScene = nullptr;

}  // namespace

ProgrammingScene* ProgrammingScene::sharedObject() { return liveScene; }

ProgrammingScene::ProgrammingScene(PEProjectRef* project) : project(project) {
  // Set before `init` runs, so code called while the editor is being built already finds this
  // scene through `sharedObject`.
  liveScene = this;
  if (project) project->retain();
}

ProgrammingScene* ProgrammingScene::create(PEProjectRef* project) {
  auto* scene = new ProgrammingScene(project);
  // A scene whose editor cannot load its project is still shown: it has
  // asked to finish and leaves on its first drawn frame.
  scene->init();
  scene->autorelease();
  return scene;
}

engine::Scene* ProgrammingScene::createScene(PEProjectRef* project) {
  engine::Scene* scene = engine::Scene::createWithPhysics();
  if (scene == nullptr) return nullptr;
  if (scene->getPhysicsWorld()) scene->getPhysicsWorld()->setGravity(engine::Vec2(0, 0));
  if (project) {
    if (PEProjectManager* manager = AppDelegate::getInstance()->getProjectManager()) {
      manager->touchProject(project, nullptr);
    }
  }
  scene->addChild(create(project));
  return scene;
}

ProgrammingScene::~ProgrammingScene() {
  // Cleared only while it still names this scene. The test further down relies on this: a value
  // that is not null there means a newer scene exists.
  if (liveScene == this) liveScene = nullptr;
  // Both draw listeners capture `this`, so they must be gone before the object is.
  hookDrawScene(false);
  if (project) project->release();
  project = nullptr;
  platform::closeMovies();
  AppDelegate::getInstance()->removeMovieDelegate(this);
  if (isScreenRecording()) {
    platform::stopScreenRecording(nullptr);
    setScreenRecording(false);
  }
  // A newer visit opened before this one went: the role it was opened with,
  // its synthesizer and the managers are its own now.
  if (liveScene != nullptr) return;
  // A role lowered inside the editor lasts only for the visit.
  if (PEUser* user = AppDelegate::getInstance()->getCurrentUser()) {
    if (user->getRole() != user->getMaxRole()) user->setRole(user->getMaxRole());
  }
  PESynthesizer::destroyInstance();
  // The managers live for one visit; they go once everything of this visit
  // has been released, unless the next visit has started meanwhile.
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([] {
    if (liveScene != nullptr) return;
    PETimerManager::destroyInstance();
    PEListenerManager::destroyInstance();
  });
}

// The editor must exist before the button setup, which reads its `canScrap` and `movies`. The
// early exits skip the draw hook here, but `onEnter` installs it as well, so a scene that has
// asked to finish still gets its first drawn frame and leaves.
bool ProgrammingScene::init() {
  if (!PEBaseScene::init()) return false;
  initBackButton([this] {
    PELog("tap_back");
    runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                       engine::CallFunc::create([this] { back(); }), nullptr));
  });
  if (project == nullptr) {
    setWillFinish(false, true);
    return false;
  }
  editor = PEProgramEditor::create(project);
  if (!editor->init(this, getRootLayer(), getContentLayer())) return false;
  initScrapButtons();
  initPlayButtons();
  initMovieButtons();
  initLikeButton();
  initScreenRecordButtons();
  PEBlock::getTintCountdowns().clear();
  hookDrawScene(true);
  AppDelegate::getInstance()->addMovieDelegate(this);
  return true;
}

// With an editor, leaving is the editor's decision; without one the scene finishes directly and
// asks nothing about sharing.
void ProgrammingScene::back() {
  if (editor == nullptr) {
    setWillFinish(false, keepReviewStatus);
    return;
  }
  editor->escape();
}

void ProgrammingScene::initPlayButtons() {
  PEButton* play = getPlayButton();
  play->setTag(kPlayButtonTag);
  play->onTap = [this](PEButton*) {
    PELog("tap_play");
    if (willFinish || editor == nullptr) return;
    // The other buttons are hidden only if the editor really started the program; after a refused
    // start they stay usable.
    if (editor->onButtonTappedStartProgram()) setRunButtonsHidden(true);
  };
  PEButton* stop = getStopButton();
  stop->setTag(kStopButtonTag);
  stop->onTap = [this](PEButton*) {
    PELog("tap_stop");
    if (willFinish || editor == nullptr) return;
    editor->onButtonTappedStopProgram(true);
    setRunButtonsHidden(false);
  };
  PEButton* step = getStepButton();
  step->setTag(kStepButtonTag);
  step->onTap = [this](PEButton*) {
    if (editor) editor->onButtonTappedStepProgram();
  };
  PEButton* resume = getResumeButton();
  resume->setTag(kContinueButtonTag);
  resume->onTap = [this](PEButton*) {
    if (editor) editor->onButtonTappedContinueProgram();
  };
  setPlaying(false);
}

void ProgrammingScene::initMovieButtons() {
  // There is no hint button for a shared project or for one without movies, so `hintButton` can
  // stay null and other code has to test it.
  if (editor == nullptr || PEProjectManager::isSharedProjectId(project->id) || editor->movies.empty()) return;
  PEButton* hint = getHintButton();
  hint->onTap = [this](PEButton*) {
    if (editor) platform::playMovies(editor->movies, AppDelegate::getInstance());
    if (editor) editor->onTutorialMission(PEProgramEditor::TUTORIAL_TAP_MOVIE_BUTTON);
  };
}

void ProgrammingScene::initLikeButton() {
  if (!PEProjectManager::isSharedProjectId(project->id)) return;
  createLikeButton();
  setLiked(project->liked);
  likeButton->onTap = [this](PEButton*) { toggleLike(); };
}

void ProgrammingScene::toggleLike() {
  PEProjectManager* manager = AppDelegate::getInstance()->getProjectManager();
  // The open dialog is the request under way: a second tap sends nothing.
  if (project == nullptr || manager == nullptr || !beginLoadingDialog(tr("Loading"))) return;
  // The answer may come after the scene has gone. The weak handle guards every use of the scene,
  // while the project is retained separately because `rebuildEditor` or the destructor may drop
  // the scene's own reference first.
  std::weak_ptr<PEDialogHelper> alive = getWeakHandle();
  PEProjectRef* liked = project;
  liked->retain();
  manager->likeProject(liked, [this, alive, liked](PEProjectManager::Result, const std::string&, PEProjectRef*) {
    if (!alive.expired()) {
      endLoadingDialog();
      setLiked(liked->liked);
    }
    // Outside the check on purpose: the reference taken for the request must be given back even
    // when the scene no longer exists.
    liked->release();
  });
}

void ProgrammingScene::initScreenRecordButtons() {
  if (!createScreenRecordButtons()) return;
  getScreenRecordStartButton()->onTap = [this](PEButton*) { startScreenRecording(); };
  getScreenRecordStopButton()->onTap = [this](PEButton*) { stopScreenRecording(true); };
  setScreenRecording(false);
}

void ProgrammingScene::startScreenRecording() {
  // The buttons switch to recording before the platform answers, and switch back if it reports
  // that recording did not start. The scene is retained until that answer, since the callback uses
  // it.
  setScreenRecording(true);
  retain();
  platform::startScreenRecording([this](bool started) {
    if (!started) setScreenRecording(false);
    release();
  });
}

void ProgrammingScene::stopScreenRecording(bool showLoading) {
  // Waiting for the platform needs the loading dialog. If it is not wanted or cannot open,
  // recording is stopped without a callback, so no retain is needed. Either way the buttons change
  // at once.
  if (showLoading && beginLoadingDialog(tr("Loading"))) {
    retain();
    platform::stopScreenRecording([this](bool) {
      endLoadingDialog();
      release();
    });
  } else {
    platform::stopScreenRecording(nullptr);
  }
  setScreenRecording(false);
}

// The hint and take-apart buttons are optional and are tested first.
void ProgrammingScene::setRunButtonsHidden(bool hidden) {
  if (hintButton) setHintButtonVisible(!hidden);
  setLikeButtonVisible(!hidden);
  setScreenRecordButtonsVisible(!hidden);
  setBackButtonVisible(!hidden);
  if (scrapButton) setScrapButtonsVisible(!hidden);
}

// The first request that gets through wins; later calls return at once and cannot change
// `keepReviewStatus`. The question is put only for a project that was shared under another id:
// `sharedProjectId` 70 with `id` 5 may ask, while 0, or 70 with `id` 70, leaves directly.
void ProgrammingScene::setWillFinish(bool askShare, bool keepReview) {
  if (willFinish) return;
  keepReviewStatus = keepReview;
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  const bool shareUpdate = project && project->sharedProjectId != 0 &&
                           project->sharedProjectId != project->id && project->reviewStatus != 4 &&
                           !project->disableShare;
  if (askShare && user && user->canShare() && shareUpdate) {
    // Asked already: the child's answer decides.
    if (askingShare) return;
    // Button indexes follow the list at the end of the call: 0 is Share, 1 is Later. Later
    // finishes without sharing.
    const bool shown = beginDialog(
        500, tr("Share update"), 26,
        tr("There is a change from the previous share.\nCheck with an adult before sharing the update.\n\n"
           "- Copyrights ok for images and audio?\n- Not a message for other users?\n- No personal "
           "information?\n"),
        20, 0,
        [this, keepReview](int index) {
          endDialog();
          askingShare = false;
          if (index == 1) {
            willFinish = true;
          } else {
            // Sharing opens a loading dialog, so it is put off until this dialog's callback has
            // returned. The retain keeps the scene alive until the queued function has run.
            retain();
            engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(
                [this, keepReview] {
                  shareAndFinish(keepReview);
                  release();
                });
          }
        },
        {tr("Share"), tr("Later")});
    // Another dialog of the scene is open and refused the question: leaving
    // must not depend on it, or a child who quit could never get out.
    if (shown) {
      // Set only when the question is really on screen; otherwise the flag would block each later
      // request that wants to ask, with no dialog left to clear it.
      askingShare = true;
      return;
    }
  }
  willFinish = true;
}

// `willFinish` is set only when the service answers, so the scene stays behind the loading dialog
// during the upload. Without a manager or project it leaves unshared.
void ProgrammingScene::shareAndFinish(bool keepReview) {
  PEProjectManager* manager = AppDelegate::getInstance()->getProjectManager();
  if (manager == nullptr || project == nullptr) {
    willFinish = true;
    return;
  }
  beginLoadingDialog(tr("Sharing"));
  std::weak_ptr<PEDialogHelper> alive = getWeakHandle();
  // The scene leaves whatever the outcome; the child hears nothing of it.
  manager->shareProject(project, keepReview, [this, alive](PEProjectManager::Result, const std::string&, PEProjectRef*) {
    if (alive.expired()) return;
    endLoadingDialog();
    willFinish = true;
  });
}

// May be called repeatedly with the same value: `init` and `onEnter` both hook, and the null tests
// keep a second pair of listeners from being added, which would run two interpreter passes per
// frame. The pointers are cleared on removal so that a later `onEnter` can hook again.
void ProgrammingScene::hookDrawScene(bool hook) {
  engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  if (hook) {
    if (beforeDrawListener == nullptr) {
      beforeDrawListener = dispatcher->addCustomEventListener(
          "director_before_draw", [this](engine::EventCustom*) { onBeforeDrawScene(); });
    }
    if (afterDrawListener == nullptr) {
      afterDrawListener = dispatcher->addCustomEventListener(
          "director_after_draw", [this](engine::EventCustom*) { onAfterDrawScene(); });
    }
    return;
  }
  if (beforeDrawListener) dispatcher->removeEventListener(beforeDrawListener);
  if (afterDrawListener) dispatcher->removeEventListener(afterDrawListener);
  beforeDrawListener = nullptr;
  afterDrawListener = nullptr;
}

void ProgrammingScene::onEnter() {
  hookDrawScene(true);
  PEBaseScene::onEnter();
}

// While the scene is not entered, for example with another scene pushed over it, no pass runs and
// no pending finish or rebuild is carried out.
void ProgrammingScene::onExit() {
  PEBaseScene::onExit();
  hookDrawScene(false);
}

void ProgrammingScene::onBeforeDrawScene() { setTouchConsumer(nullptr); }

void ProgrammingScene::onAfterDrawScene() {
  // Programs run before any rebuild or departure is considered. Capture mode holds both back but
  // not the programs. A rebuild goes ahead of a finish, which then waits for the next frame;
  // `leaving` makes sure the departure happens once.
  executionThreadMain(kBudgetMillis);
  if (captureMode) return;
  if (nextProjectId != 0) {
    rebuildEditor();
  } else if (willFinish && !leaving) {
    leaving = true;
    PEProcessor::destroyAll();
    backToHomeSelector();
  }
}

// Takes down everything belonging to the old editor before making the new one: play is stopped
// while the editor still exists, then the processors, tint countdowns and pooled script objects
// go. The project is swapped only after that.
void ProgrammingScene::rebuildEditor() {
  PEKeyboard::dismissCurrent(0);
  if (editor) {
    editor->stopPlay();
    editor->removeFromParent();
    editor = nullptr;
  }
  PEProcessor::destroyAll();
  PEBlock::getTintCountdowns().clear();
  PEObject::drainAutoreleasePool();
  // A reload asks for the id already open and keeps the same project object. With project 12 open,
  // 12 skips the lookup and 15 goes to the manager.
  if (project == nullptr || nextProjectId != project->id) {
    PEProjectRef* found = nullptr;
    if (PEProjectManager* manager = AppDelegate::getInstance()->getProjectManager()) {
      found = manager->getProjectById(nextProjectId);
    }
    if (found == nullptr) {
      willFinish = true;
      // The request is cleared on this exit too, or the next frame would try the rebuild again and
      // the finish would never get its turn.
      nextProjectId = 0;
      playAfterOpen = false;
      return;
    }
    // This retain takes over the role of the constructor's: the destructor's single release
    // matches whichever project is held last.
    found->retain();
    if (project) project->release();
    project = found;
  }
  editor = PEProgramEditor::create(project);
  if (!editor->init(this, getRootLayer(), getContentLayer())) {
    backToHomeSelector();
  } else if (playAfterOpen) {
    editor->startPlayButton(true);
  }
  nextProjectId = 0;
  playAfterOpen = false;
}

// The first destination that applies wins: a next scene already set (a hidden project sets the
// home scene), then the selector the project names for its return or else its own, and the home
// scene when there is no project.
void ProgrammingScene::backToHomeSelector() {
  if (project && project->hidden) setNextScene(HomeScene::createScene());
  if (replaceWithNextScene()) return;
  if (project) {
    const std::string name =
        project->returnSelectorName.empty() ? project->getSelectorName() : project->returnSelectorName;
    AppDelegate::getInstance()->openSelector(name, !parentalControlChanged);
    return;
  }
  if (engine::Scene* home = HomeScene::createScene()) engine::Director::getInstance()->replaceScene(home);
}

// Running programs are not stepped here; that happens after drawing, in `onAfterDrawScene`.
void ProgrammingScene::update(float delta) {
  if (editor == nullptr) return;
  PETimerManager::getInstance()->measureFrame(delta);
  platform::processNativeMessages();
  editor->update(delta);
  AppDelegate::getInstance()->checkTimeLimit();
}

// Only leaves a request; the editor is rebuilt after a drawn frame. `playAfterOpen` is cleared so
// the reloaded project opens stopped.
void ProgrammingScene::reload() {
  if (project == nullptr) return;
  if (editor) editor->prepareReload();
  nextProjectId = project->id;
  playAfterOpen = false;
}

void ProgrammingScene::relayout() {
  // Whether a program is playing is read from the Play button, which sits at `kParkedY` during
  // play. It has to be read before the layout and applied again after it, as the layout may move
  // the button.
  const bool playing = getPlayButton()->getPositionY() == kParkedY;
  // The content keeps the window's whole height, as the scene was built: the
  // editor, its stage and its palettes fill it again after a resize and when
  // the scene comes back from a screen pushed over it.
  layoutForRootSize();
  setPlaying(playing);
  if (editor) editor->onResized(getContentLayer()->getContentSize());
}

void ProgrammingScene::onUnlock() {
  // The base class's handling is skipped while a program runs or the code view is open.
  if (editor && (editor->runMode != PEProgramEditor::RUN_STOPPED || editor->getEditingState() == 1)) return;
  PEBaseScene::onUnlock();
}

// The parts are joined with dashes: a basic quest named Maze with the code view open on Cat gives
// "Programming-Basic-Maze-Cat" when the texts are untranslated.
std::string ProgrammingScene::getTitle() {
  std::string title = tr("Programming") + "-";
  if (project) {
    const PEProjectSelectorType type = project->getSelectorInfo().type;
    if (type == QUEST_BASIC) title += tr("Basic") + "-";
    if (type == QUEST_ADVANCED) title += tr("Advanced") + "-";
    title += project->getName("");
  }
  // While the code view is open the title says whose code the child is reading.
  if (editor && editor->getEditingState() == 1) {
    if (const PECharacter* character = editor->getCurrentCharacter()) title += "-" + character->getName();
  }
  return title;
}

void ProgrammingScene::onMovieClosed() {
  if (editor) editor->setPlayingMovies(false);
}

void ProgrammingScene::onMovieStarted(const std::string& /*path*/) {
  if (editor) editor->setPlayingMovies(true);
}

void ProgrammingScene::setCaptureMode(bool on) {
  captureMode = on;
  if (scrapButton) setScrapButtonsVisible(!on);
}

// Null before the editor is made and after a rebuild that found no project, so callers must test
// it.
PEStage* ProgrammingScene::getStage() const { return editor ? editor->stage : nullptr; }
