/*
 * Carries one answer from the editor back to the script that asked. A request sets the processor
 * waiting and retains it, and callbacks share the request until the last copy goes. Before
 * touching variables, frame or waiting flag, the methods check that the processor is still live,
 * so a late answer to a stopped script changes nothing.
 */
#include "interpreter/builtins/PEDeviceRequest.h"

#include "editor/PEProgramEditor.h"
#include "interpreter/PEProcessor.h"
#include "interpreter/PEProcessorStackState.h"
#include "script/PEValue.h"
#include "translation/Tr.h"

std::shared_ptr<PEDeviceRequest> PEDeviceRequest::begin(PEProcessor* processor, PEProcessorStackState* frame) {
  processor->setWaiting(true);
  // The constructor is private, so std::make_shared could not reach it.
  return std::shared_ptr<PEDeviceRequest>(new PEDeviceRequest(processor, frame));
}

PEDeviceRequest::PEDeviceRequest(PEProcessor* processor, PEProcessorStackState* frame)
    : _processor(processor), _frame(frame) {
  _processor->retain();
}

// Only lets go of the processor and does not end the wait, so each path must finish with resume(),
// refused() or an error dialog.
PEDeviceRequest::~PEDeviceRequest() { _processor->release(); }

PEProgramEditor* PEDeviceRequest::bridge() { return PEProgramEditor::getInstance(); }

bool PEDeviceRequest::isLive() const { return !_processor->isFinished() && !_processor->isEnded(); }

void PEDeviceRequest::deliverText(const std::string& variable, const std::string& text) {
  if (!isLive()) return;
  if (PEValue* value = _processor->getVariable(variable)) {
    value->setText(text);
    // The variable's own value object becomes the call's result; if the variable is not found, the
    // result stays untouched.
    if (_frame) _frame->setResult(value);
  }
}

void PEDeviceRequest::deliverJson(const std::string& variable, const std::string& json) {
  if (!isLive()) return;
  if (PEValue* value = _processor->getVariable(variable)) {
    value->setJsonText(json);
    if (_frame) _frame->setResult(value);
  }
}

void PEDeviceRequest::setServerError(bool failed) {
  if (!isLive()) return;
  if (PEValue* value = _processor->getVariable("serverError")) value->setNumber(failed ? 1 : 0);
}

void PEDeviceRequest::resume() {
  if (isLive()) _processor->setWaiting(false);
}

void PEDeviceRequest::showError(int result) { showErrorMessage(PEProgramHelper::getResultMessage(result)); }

void PEDeviceRequest::showErrorMessage(const std::string& message, float width) {
  if (!isLive()) return;
  // The dialog callback captures the processor and not the request, which may be gone by the time
  // "OK" is pressed.
  PEProcessor* processor = _processor;
  // The dialog holds the processor itself from here until "OK".
  const bool opened = processor->beginDialog(
      width, tr("Error"), 16, message, 14, 0,
      [processor](int) {
        processor->setWaiting(false);
        PEProgramEditor* editor = PEProgramEditor::getInstance();
        if (editor && editor->dialogHelper) editor->dialogHelper->endDialog();
        // Gives back the dialog's hold, and comes last because it may free the processor.
        processor->release();
      },
      {tr("OK")});
  // Another dialog is open: the error is not shown and the script goes on.
  if (!opened) resume();
}

void PEDeviceRequest::answerOnline(int result, const char* variable, const std::string& text, bool json) {
  if (result != PEProgramHelper::OK) {
    setServerError(true);
    showError(result);
    return;
  }
  // The flag is written before the wait ends, so the script cannot go on with a stale value.
  setServerError(false);
  resume();
  if (variable == nullptr) return;
  if (json) {
    deliverJson(variable, text);
  } else {
    deliverText(variable, text);
  }
}

void PEDeviceRequest::refused(const char* variable, bool hasServerError) {
  if (hasServerError) setServerError(true);
  if (variable) deliverText(variable, "");
  resume();
}
