/*
 * Opens a dialog for a processor and sets it waiting, held by an extra reference. The box's stop
 * button gives both back, taps the running scene's own stop button and queues the closing of the
 * box.
 */
#include <memory>

#include "editor/PEProgramEditor.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "interpreter/PEProcessor.h"
#include "ui/PEBaseScene.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"

bool PEProcessor::beginDialog(float width, const std::string& title, float titleSize, const std::string& message,
                              float messageSize, float extraHeight, const std::function<void(int)>& callback,
                              const std::vector<std::string>& buttons) {
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  PEDialogHelper* helper = editor ? editor->dialogHelper : nullptr;
  if (helper == nullptr) return false;
  if (!helper->beginDialog(width, title, titleSize, message, messageSize, extraHeight, callback, buttons)) {
    return false;
  }
  // Taken only once the helper has accepted, so a false return leaves neither a reference nor a
  // wait behind.
  retain();
  _run.waiting = true;
  if (helper->dialogBox) {
    // The stop button may be tapped again before the dialog has closed; the
    // hold is given back once.
    auto held = std::make_shared<bool>(true);
    PEProcessor* self = this;
    // Copies of the handler share one flag through the pointer.
    helper->dialogBox->setStopButton([self, held] {
      if (*held) {
        *held = false;
        // Cleared before the release, which may delete the processor.
        self->_run.waiting = false;
        self->release();
      }
      if (PEBaseScene* scene = PEBaseScene::getRunningBaseScene()) {
        if (PEButton* stop = scene->getStopButton()) stop->tap();
      }
      // The box is closed after its own tap has finished with it.
      engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([] {
        // Looked up afresh, as the editor may be gone when the queued function runs.
        PEProgramEditor* current = PEProgramEditor::getInstance();
        if (current && current->dialogHelper) current->dialogHelper->endDialog();
      });
    });
  }
  return true;
}
