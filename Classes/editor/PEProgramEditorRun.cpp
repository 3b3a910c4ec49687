// The program editor's run control: Play and Stop with the snapshot of the
// instances, tapped block chains, characters dropped on the stage, the sound
// preload before a run, breakpoints, and the per-frame update with its idle
// save.
#include <cmath>
#include <map>
#include <set>
#include <thread>

#include "blocks/PEBlock.h"
#include "blocks/PEBlockKind.h"
#include "blocks/PEBlockPickerLayer.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "interpreter/PEProcessor.h"
#include "online/PEUser.h"
#include "script/PEListenerManager.h"
#include "script/PETimerManager.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "sound/PENoteRequest.h"
#include "sound/PESynthesizer.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEStage.h"
#include "translation/I18nFormat.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "utils/PELog.h"

namespace {

bool isStudent() {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  return user == nullptr || user->getRole() == 0;
}

// The live instances, copied: leaving and restoring change the set.
std::vector<PEInstance*> liveInstances() {
  const std::set<PEInstance*>& live = PEInstance::getLiveInstances();
  return {live.begin(), live.end()};
}

// Brings an instance that is off the stage back in, and makes it visible.
void bringBack(PEInstance* instance) {
  if (instance->getCharacter() == nullptr || instance->getCharacter()->isBackdrop()) return;
  instance->moveToInsideStage(false);
}

}  // namespace

// The default thread is detached and nothing joins it, so work handed over here must own its data
// or hold it weakly, as preloadSounds does with its copied notes and weak token.
std::function<void(std::function<void()>)> PEProgramEditor::preloadThreadStarter =
    [](std::function<void()> work) { std::thread(std::move(work)).detach(); };

// Rates below 4 count as 4, so a stalled rate cannot shrink the waits used here to zero frames. At
// 60 fps framesOf(0.5f) is 30; at 2 fps framesOf(3) is 12.
int PEProgramEditor::framesOf(float seconds) const {
  float fps = PETimerManager::getInstance()->getFps();
  if (fps < 4) fps = 4;
  return static_cast<int>(std::lround(fps * seconds));
}

void PEProgramEditor::setSceneButtonsPlaying(bool playing) {
  if (_scene) _scene->setPlaying(playing);
}

void PEProgramEditor::saveProjectFile() { saveProject(); }

bool PEProgramEditor::onButtonTappedStartProgram() {
  if (resetInstancesOnStop) stopPlay();
  const bool started = startPlayButton(tapBlockToPlay == 0);
  if (started) onTutorialMission(TUTORIAL_TAP_START_BUTTON);
  return started;
}

int PEProgramEditor::countStudentBlocks() const {
  int sum = 0;
  for (PECharacter* character : _characters) sum += character->countBlocks(0);
  return sum;
}

// Does more than answer: a refusal may lengthen the hint countdown or open a dialog. Users who are
// not students skip the block checks and are refused only while a run is on.
bool PEProgramEditor::canStartPlayButton() {
  if (runMode != RUN_STOPPED) {
    PELog("Now playing");
    return false;
  }
  if (!isStudent()) return true;
  if (tapBlockToPlay == 1 && countStudentBlocks() == 0) {
    PELog("No available block");
    _hintCountdown += framesOf(3);
    return false;
  }
  for (PECharacter* character : _characters) {
    const std::map<std::string, int32_t> exceeded = character->findExceededMaxBlocks();
    if (exceeded.empty()) continue;
    // The map is ordered by label, so with several limits exceeded the first label in that order
    // is the one named.
    const auto& [label, maximum] = *exceeded.begin();
    const std::string title = I18N::format(tr("The Code of \"%s1\"").c_str(), character->getName().c_str());
    const std::string message =
        I18N::format(tr("\"%s1\" must be at most %d2.\nAlign programs?").c_str(), label.c_str(), maximum);
    // The answer comes after this method has returned false. Yes (index 0) rearranges the programs
    // but starts no run, so a new attempt is needed.
    beginDialog(600, title, 24, message, 20, 0,
                [this, character](int index) {
                  endDialog();
                  if (index != 0) return;
                  character->rearrangePrograms();
                  if (_characterPicker && _characterPicker->getSelectedCharacter() != character) {
                    _characterPicker->selectCharacter(character);
                  }
                },
                {tr("Yes"), tr("No")});
    return false;
  }
  return true;
}

// Returns 0 when the chain must not start, 1 for an "~onStart" chain under tapBlockToPlay 2, which
// also needs the run to be off, and 2 for other chains, which may start during a run too.
int PEProgramEditor::canStartPlayBlock(PEBlock* chain) {
  if (tapBlockToPlay == 0 || chain == nullptr || chain != tappedChain) return 0;
  if (tapBlockToPlay == 2) {
    if (runMode != RUN_STOPPED) return 0;
    return chain->getName() == "~onStart" ? 1 : 0;
  }
  // A tapped chain is started with an empty argument list, and a definition whose argument line
  // holds more than one block is refused.
  if (chain->getKind() == static_cast<int>(PEBlockKind::DEFINE) && chain->getArgumentLine() != nullptr &&
      chain->getArgumentLine()->getNext() != nullptr) {
    return 0;
  }
  return 2;
}

// The order matters: startPlay sets the run up, the reset gives the instances their starting
// state, and the snapshots are taken before an "~onStart" block can move anything. True means the
// run is on, though its blocks may still be waiting for the sounds.
bool PEProgramEditor::startPlayButton(bool closeCodeView) {
  if (!canStartPlayButton()) return false;
  startPlay(RUN_PLAY);
  if (stage) stage->resetStopwatch();
  for (PEInstance* instance : liveInstances()) instance->resetForPlay(true);
  // saveInstanceState throws the earlier snapshots away, so with resetInstancesOnStop set the
  // older ones are kept for stopPlay to restore.
  if (!resetInstancesOnStop) saveInstanceState();
  preloadSounds(_characters, [] { dispatchMessage("~onStart"); });
  if (closeCodeView && getEditingState() != 0) onEditorClosed_();
  return true;
}

void PEProgramEditor::startPlay(StartPlay state) {
  saveProjectFile();
  PESynthesizer::getInstance()->start();
  // Must come before changeLooksForStartPlay, which reads runMode to choose the layout.
  runMode = state;
  if (stage) stage->setRunning(true);
  setSceneButtonsPlaying(true);
  changeLooksForStartPlay();
  // Bodies exist only while running: the instances on the stage since the
  // project was opened or the last run ended get theirs now. Contacts an
  // earlier run left are forgotten first, so the new bodies report every
  // overlap again as a hit of this run.
  for (PEInstance* instance : liveInstances()) {
    instance->contactSet.clear();
    instance->updatePhysicsBody();
    instance->callCounts.clear();
  }
}

// Starts one processor per pair of instance and listening block: a character with 3 instances and
// 2 blocks for the event gets 6.
void PEProgramEditor::dispatchMessage(const std::string& event) {
  // Copies: starting a processor may change the sets.
  const PEListenerManager::CharacterListeners listeners =
      PEListenerManager::getInstance()->getListeners(event);
  for (const auto& [character, blocks] : listeners) {
    const std::set<PEInstance*> instances = character->getInstances();
    for (PEInstance* instance : instances) {
      for (PEBlock* block : blocks) PEProcessor::create(instance, block, {});
    }
  }
}

void PEProgramEditor::startPlayBlock(PEBlock* chain) {
  if (runMode != RUN_STOPPED) {
    startPlayBlockAtPlaying(chain);
    return;
  }
  startPlay(RUN_TAPPED_BLOCK);
  // With a character open the instances start as they stand, without reset or snapshot; with none
  // open they are reset as for Play.
  if (getCurrentCharacter() == nullptr) {
    for (PEInstance* instance : liveInstances()) instance->resetForPlay(true);
    if (!resetInstancesOnStop) saveInstanceState();
  }
  std::vector<PECharacter*> current;
  if (getCurrentCharacter()) current.push_back(getCurrentCharacter());
  // The completion may run frames later, after the loading dialog, so the chain is held until it
  // has been started.
  chain->retain();
  preloadSounds(current, [this, chain] {
    startPlayBlockAtPlaying(chain);
    chain->release();
  });
}

void PEProgramEditor::startPlayBlockAtPlaying(PEBlock* chain) {
  dispatchMessage("~onTapBlock");
  PECharacter* character = getCurrentCharacter();
  if (character == nullptr) return;
  const std::set<PEInstance*> instances = character->getInstances();
  for (PEInstance* instance : instances) PEProcessor::create(instance, chain, {});
}

void PEProgramEditor::onCharacterDropped(PECharacter* character, const engine::Vec2& point,
                                                    const engine::Vec2& startPoint) {
  dropCharacter(character, point, startPoint);
}

PEInstance* PEProgramEditor::dropCharacter(PECharacter* character, const engine::Vec2& point,
                                           const engine::Vec2& startPoint) {
  if (stage == nullptr) return nullptr;
  PEInstance* instance = character->createInstance(stage);
  if (instance == nullptr) return nullptr;
  const engine::Vec2 at = stage->convertToNodeSpace(point);
  const engine::Vec2 from = stage->convertToNodeSpace(startPoint);
  if (stage->isDroppedOutside(at, from)) {
    instance->leave();
    PEAudio::playEffect("se/cancel.m4a", false, -1.0f);
    return nullptr;
  }
  PELog("add_instance=%d(%s)", character->getId(), character->getName().c_str());
  float x = at.x;
  float y = at.y;
  if (gridSize > 0) {
    const int fx = static_cast<int>(std::floor(x));
    const int fy = static_cast<int>(std::floor(y));
    // Moves to the middle of the grid cell: with gridSize 40 and x 95.7, fx is 95 and 95 + 20 - 15
    // gives 100, the middle of 80 to 120.
    x = static_cast<float>(fx + gridSize / 2 - fx % gridSize);
    y = static_cast<float>(fy + gridSize / 2 - fy % gridSize);
  }
  instance->setPosition(x, y);
  // One above the present top and at least 1: a top of 7 gives 8, a top of -3 gives 1.
  instance->setZ(setTopZOrder(std::max(getTopZOrder() + 1, 1)));
  onTutorialMission(TUTORIAL_DRAG_CHARACTER);
  if (runMode != RUN_STOPPED) {
    PEListenerManager::getInstance()->postEvent("~onDrop", instance, {});
  } else {
    startPlayMessage("~onDrop", instance);
  }
  return instance;
}

// Starts a run for one instance's event. It shares Play's checks, so a drop may also bring up the
// block limit dialog. update ends this run once no processor is live.
bool PEProgramEditor::startPlayMessage(const std::string& event, PEInstance* instance) {
  if (!canStartPlayButton()) return false;
  const PEListenerManager::BlockSet blocks =
      PEListenerManager::getInstance()->getCharacterListeners(instance->getCharacter(), event);
  // Tested before startPlay, so an event without listeners neither saves the project nor changes
  // the layout.
  if (blocks.empty()) return false;
  if (runMode == RUN_STOPPED) startPlay(RUN_EVENT_LISTENERS);
  for (PEBlock* block : blocks) PEProcessor::create(instance, block, {});
  return true;
}

void PEProgramEditor::onCharacterDragStarted(PECharacter* /*character*/) {
  if (getEditingState() != 0) onEditorClosed_();
}

// Calls done before returning when the synthesizer is ready and no notes are needed; otherwise
// finishPreload calls it later on the engine thread. Callers must not count on either timing.
void PEProgramEditor::preloadSounds(const std::vector<PECharacter*>& characters,
                                    const std::function<void()>& done) {
  std::vector<PENoteRequest> notes;
  for (PECharacter* character : characters) {
    character->preloadSounds();
    character->collectNotesToRender(notes);
  }
  if (PESynthesizer::isReady() && notes.empty()) {
    done();
    return;
  }
  beginLoadingDialog(tr("Loading"));
  // Kept in the editor, not in the worker, so it goes away with the editor. There is one slot: a
  // later preload replaces a completion still waiting.
  _preloadDone = done;
  // The worker only holds a weak reference to the editor's token: when the
  // editor is gone before the posted completion runs, the completion does
  // nothing instead of calling into freed memory.
  std::weak_ptr<PEProgramEditor*> token = _liveToken;
  preloadThreadStarter([notes, token] {
    PESynthesizer::init();
    for (const PENoteRequest& note : notes) {
      if (note.note >= 0) {
        PESynthesizer::renderNote(note.name, note.note, note.seconds);
      } else {
        PESynthesizer::prepareDrum(note.name);
      }
    }
    // The dialog and the processors belong to the engine thread, so the worker only posts the
    // completion.
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([token] {
      if (std::shared_ptr<PEProgramEditor*> live = token.lock()) (*live)->finishPreload();
    });
  });
}

void PEProgramEditor::finishPreload() {
  endLoadingDialog();
  if (!_preloadDone) return;
  // Moved out and cleared before the call, so a completion that begins another preload does not
  // have its new entry wiped.
  std::function<void()> done = std::move(_preloadDone);
  _preloadDone = nullptr;
  done();
}

void PEProgramEditor::onButtonTappedStopProgram(bool byTouch) {
  if (runMode == RUN_STOPPED) {
    for (PEInstance* instance : liveInstances()) {
      bringBack(instance);
      instance->setAlpha(255);
    }
  }
  stopPlay();
  // Sent after stopPlay, which would otherwise stop the processors started here. They run with
  // runMode at RUN_STOPPED.
  dispatchMessage("~onStop");
  if (byTouch) stopTutorialAction();
}

// May be called with no run on, as quit and the Play button do. Scripts end first, then device
// requests, and only then are instances reset or restored, so a script that is ending does not act
// on restored ones.
void PEProgramEditor::stopPlay() {
  PETimerManager::getInstance()->resetFps();
  PESynthesizer::getInstance()->stop();
  for (PEInstance* instance : liveInstances()) instance->cancelPrompts(true);
  const std::set<PEProcessor*> processors = PEProcessor::getLiveProcessors();
  for (PEProcessor* processor : processors) processor->stop();
  // Pending device requests end after their callers: an interrupted request
  // of a stopped script shows no error.
  interruptAll(INTERRUPTED);
  stopSensors();
  unlockOpenProject();
  cancelModalPlatformFunction();
  if (stage) stage->setRunning(false);
  setSceneButtonsPlaying(false);
  const int was = runMode;
  if (was == RUN_PLAY) {
    for (PEInstance* instance : liveInstances()) instance->resetForPlay(false);
  }
  // After Play the instances go back to their snapshots; tapped-block and event runs leave them
  // where the scripts put them. The second case restores a student's instances when a reset was
  // left pending and the run is already off.
  if (was == RUN_PLAY || (was == RUN_STOPPED && isStudent() && resetInstancesOnStop)) {
    for (PEInstance* instance : liveInstances()) instance->leave();
    std::vector<HeldInstance> snapshots;
    snapshots.swap(instanceSnapshots);
    for (HeldInstance& snapshot : snapshots) snapshot->restore();
    if (!closing) saveInstanceState();
  }
  for (PEInstance* instance : liveInstances()) {
    instance->clearPen();
    bringBack(instance);
  }
  if (_breakProcessor) onResume();
  runMode = RUN_STOPPED;
  changeLooksForStopPlay();
  if (getCurrentCharacter() && _settingsButton) _settingsButton->setEnabled(!lock);
  refreshEditButtons();
  if (!draggingBlock && !draggingInstance && _framesSinceSave >= framesOf(10)) {
    _framesSinceSave = 0;
    saveProjectFile();
  }
  stopAllSounds();
}

// Replaces the earlier snapshots. Instances whose sprite has no parent are left out, so a restore
// does not bring them back.
void PEProgramEditor::saveInstanceState() {
  instanceSnapshots.clear();
  for (PEInstance* instance : liveInstances()) {
    engine::Sprite* sprite = instance->getSprite();
    if (sprite == nullptr || sprite->getParent() == nullptr) continue;
    PEInstance* snapshot = instance->snapshot();
    snapshot->retain();
    instanceSnapshots.emplace_back(snapshot);
  }
}

// Holds one processor at a time: a second break is refused with false meanwhile. The retain is
// matched by the release in onResume.
bool PEProgramEditor::onBreak(PEProcessor* processor, PEBlock* /*block*/) {
  if (_breakProcessor) {
    PELog("onBreak is busy");
    return false;
  }
  processor->retain();
  _breakProcessor = processor;
  processor->setResumeHandler([this](PEProcessor* resumed) { onBreakEnd(resumed); });
  _editingState = 1;
  if (_scene) {
    _scene->getStepButton()->setPosition(_scene->getStepButton()->homePosition);
    _scene->getResumeButton()->setPosition(_scene->getResumeButton()->homePosition);
  }
  if (_editorPanel) {
    for (PEButton* button : {_undoButton, _redoButton}) button->setEnabled(false);
    _editorPanel->setPosition(0, 0);
    _pullTab->setVisible(false);
    if (_blockPicker) _blockPicker->setVisible(false);
    layoutMode = 1;
  }
  return true;
}

void PEProgramEditor::onBreakEnd(PEProcessor* /*processor*/) { onResume(); }

// Reached from the resume handler, the continue button and both stops. The first call clears
// _breakProcessor, so a later one returns at the test and the processor is released once.
void PEProgramEditor::onResume() {
  if (_breakProcessor == nullptr) {
    PELog("onBreak is not called");
    return;
  }
  PEProcessor* processor = _breakProcessor;
  _breakProcessor = nullptr;
  if (_scene) {
    for (PEButton* button : {_scene->getStepButton(), _scene->getResumeButton()}) {
      button->setPositionY(PEBaseScene::kParkedY);
    }
  }
  processor->release();
}

void PEProgramEditor::onButtonTappedStepProgram() {
  if (_breakProcessor == nullptr) return;
  if (getEditingState() != 0) {
    pressStep();
  } else {
    onButtonTappedContinueProgram();
  }
}

void PEProgramEditor::onButtonTappedContinueProgram() {
  if (_breakProcessor == nullptr) return;
  _breakProcessor->clearPaused();
  onResume();
}

// Ends the scripts but, unlike stopPlay, does not itself touch runMode, the snapshots or the
// layout.
void PEProgramEditor::pressStop() {
  // A copy: nothing ends here, but the set is not this editor's to walk while
  // the processors change.
  const std::set<PEProcessor*> processors = PEProcessor::getLiveProcessors();
  for (PEProcessor* processor : processors) processor->stop();
  if (_breakProcessor) onResume();
}

void PEProgramEditor::pressStep() {
  if (_breakProcessor) _breakProcessor->resetFrameCountdown();
}

void PEProgramEditor::update(float /*delta*/) {
  ++_framesSinceSave;
  PEBlock::stepTintFade();
  // An event run ends by itself when its last processor is gone; Play and tapped-block runs are
  // not ended here.
  if (runMode == RUN_EVENT_LISTENERS && PEProcessor::getLiveProcessors().empty()) stopPlay();
  if (lock) return;
  advanceHintCountdown();
  // While a run is on or something is pressed the press counters advance and
  // nothing is saved; past one second a press opens its menu.
  if (runMode != RUN_STOPPED || draggingBlock || pickedPaletteBlock != nullptr || draggedChain != nullptr ||
      tappedValueBlock != nullptr) {
    if (pressFrames > 0) ++pressFrames;
    if (shakeTicks > 0) ++shakeTicks;
    // At 60 fps this fires when the counter reaches 61. The counter advances only above zero, so
    // clearing it keeps one press from calling onLongPress again.
    if (pressFrames > framesOf(1)) {
      pressFrames = 0;
      onLongPress();
    }
    return;
  }
  if (_framesSinceSave >= framesOf(10) && !draggingInstance && !resetInstancesOnStop) {
    _framesSinceSave = 0;
    saveProjectFile();
  }
}
