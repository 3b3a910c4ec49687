// Leaving the editor: the back operation, the quit that stops a run, saves the
// project and refreshes its thumbnail (or removes a new project never
// changed), and the small notices of reloads and hint movies. A save that
// fails keeps the editor open and says why.
#include "character_editor/PECharacterPickerLayer.h"
#include "character_editor/PEImageResampler.h"
#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "interpreter/PEProcessor.h"
#include "online/PEUser.h"
#include "platform/Capture.h"
#include "projects/PEProjectRef.h"
#include "shell/AppDelegate.h"
#include "stage/PEInstance.h"
#include "stage/PEStage.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEKeyboard.h"
#include "utils/PELog.h"
#include "utils/PESaveFailure.h"

namespace {

// The thumbnail's size in pixels; the resampler draws the stage at twice this
// and halves it, which smooths its edges.
const engine::Size kThumbnailSize(340, 240);

bool isStudent() {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  return user == nullptr || user->getRole() == 0;
}

}  // namespace

void PEProgramEditor::escape() {
  if (playingMovies) {
    platform::closeMovies();
    return;
  }
  if (PEKeyboard::getCurrent() != nullptr) {
    PEKeyboard::dismissCurrent(0.1f);
    return;
  }
  if (runMode != RUN_STOPPED) {
    if (_scene) _scene->getStopButton()->tap();
    return;
  }
  if (getEditingState() == 1) {
    closeEditor(0.2f);
    return;
  }
  onTutorialMission(TUTORIAL_TAP_BACK_BUTTON);
  quit();
}

void PEProgramEditor::quit() {
  if (closing) return;
  closing = true;
  if (runMode != RUN_STOPPED || resetInstancesOnStop || !PEProcessor::getLiveProcessors().empty()) stopPlay();
  removeStarDialog();
  stopTutorialAction();
  onEditorClosed_();
  const bool wrote = saveProject();
  if (saveError != 0) {
    // The changes are only here now: leaving would lose them, and the
    // characters removed during the visit are still in the file on disk.
    closing = false;
    showSaveFailedDialog();
    return;
  }
  if (_characterPicker) _characterPicker->releaseRemovedCharacters();
  const bool changed = wrote || savedHash != openedHash;
  if (changed) {
    if (noThumbnailUpdate && isStudent()) {
      finishScene();
    } else {
      saveThumbnailAsync(true);
    }
    return;
  }
  // A copy made only to be tried goes like a new project left unchanged.
  if (_project && (_project->isNew || _project->discardIfUnsaved)) {
    removeNewProject();
    return;
  }
  finishScene();
}

void PEProgramEditor::showSaveFailedDialog() {
  beginSaveFailureDialog(saveError);
}

void PEProgramEditor::finishScene() {
  if (_scene) _scene->setWillFinish(savedOnce, keepReviewStatus);
}

std::string PEProgramEditor::thumbnailPath() const { return projectFolder + "/thumbnail.png"; }

void PEProgramEditor::saveThumbnailAsync(bool finish) {
  if (_scene == nullptr || _scene->isCapturePending()) {
    if (finish) finishScene();
    return;
  }
  if (_nameNode) _nameNode->setVisible(false);
  for (PEInstance* instance : PEInstance::getLiveInstances()) instance->setOutlineVisible(false);
  _scene->setCaptureMode(true);
  if (stage) stage->setClippingEnabled(false);
  std::weak_ptr<PEProgramEditor*> token = _liveToken;
  _scene->capture([this, token, finish](engine::RenderTexture* texture) {
    if (!token.lock()) return;
    _scene->setCaptureMode(false);
    if (stage) stage->setClippingEnabled(true);
    // Without a picture the old thumbnail stays; the editor still closes.
    if (texture == nullptr || stage == nullptr) {
      if (finish) finishScene();
      return;
    }
    engine::Sprite* sprite = texture->getSprite();
    sprite->setFlippedY(true);
    const engine::Rect crop = PEBaseScene::getCropRect(_scene, stage, kThumbnailSize.width / kThumbnailSize.height);
    delete _resampler;
    _resampler = new PEImageResampler(0);
    const bool started = _resampler->saveResize(sprite, crop, kThumbnailSize, thumbnailPath(), [this, token, finish] {
      if (!token.lock()) return;
      if (finish) finishScene();
      // The resampler is still inside this call: it goes afterwards.
      engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([token] {
        if (std::shared_ptr<PEProgramEditor*> live = token.lock()) {
          delete (*live)->_resampler;
          (*live)->_resampler = nullptr;
        }
      });
    });
    if (!started) {
      PELog("thumbnail not written");
      if (finish) finishScene();
    }
  });
}

void PEProgramEditor::prepareReload() {
  removeStarDialog();
  clearTutorial(false);
}

void PEProgramEditor::setPlayingMovies(bool started) {
  playingMovies = started;
  if (started) hasPlayedMovies = true;
  // The hint that follows a movie comes on the next frame.
  if (!started && hasPlayedMovies && _hintNode != nullptr) _hintCountdown = framesOf(3);
}
