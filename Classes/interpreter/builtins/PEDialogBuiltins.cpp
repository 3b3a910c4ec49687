/*
 * Shows dialogs, sends key presses and asks for input on the calling instance. Dialogs and inputs
 * finish later through callbacks, so the processor is retained until then and its state is checked
 * before it is resumed. A dialog answer is delivered as a button index in the variable "dialog"
 * and as the value of the call; the input built-ins use their callbacks only to let the script go
 * on.
 */
#include "interpreter/builtins/PEDialogBuiltins.h"

#include <picojson.h>

#include <algorithm>
#include <memory>

#include "editor/PEProgramEditor.h"
#include "interpreter/PEProcessor.h"
#include "interpreter/PEProcessorStackState.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "script/PEValue.h"
#include "stage/PEInstance.h"
#include "stage/PEStage.h"
#include "translation/Tr.h"

namespace {

using A = PEBuiltinArguments;
using Args = std::vector<PEValue*>;
using Name = const std::string&;
using Frame = PEProcessorStackState;

PEValue* dialog(PEProcessor* processor, Name, Args& args, Frame* frame) {
  if (PEProgramEditor::getInstance() == nullptr) return nullptr;
  std::string title;
  std::string message;
  // Title and message are converted to display form, so a literal naming an instance shows its
  // character's name instead of the raw text.
  A::appendDisplayText(title, A::read(args, 2)->getText());
  A::appendDisplayText(message, A::read(args, 3)->getText());
  const std::vector<std::string> labels = PEDialogBuiltins::buttonLabels(A::read(args, 4)->getJson());
  // Narrow requests are widened to 140: 100 gives 140, 250 stays 250, and a missing width gives
  // 140.
  const float width = static_cast<float>(std::max(A::read(args, 1)->getNumber(), 140.0));
  processor->beginDialog(
      width, title, 20, message, 20, 0,
      [processor, frame](int index) {
        // The hold of the open dialog keeps the processor; a stopped one's
        // frames belong to nobody and are left alone.
        const bool live = !processor->isFinished() && !processor->isEnded();
        // Whether the script is live is decided once, before the dialog is closed, and the same
        // answer governs both resuming and delivering.
        if (live) processor->setWaiting(false);
        PEProgramEditor* editor = PEProgramEditor::getInstance();
        // Done for a stopped script too, otherwise its dialog would stay open.
        if (editor && editor->dialogHelper) editor->dialogHelper->endDialog();
        if (live) {
          PEValue* variable = processor->getVariable("dialog");
          if (variable) variable->setNumber(index);
          frame->setResult(variable);
        }
        // Must stay last, since the processor may be freed here.
        processor->release();
      },
      labels);
  return nullptr;
}

PEValue* pressKey(PEProcessor*, Name, Args& args, Frame*) {
  const int code = PEValue::keyNameToCode(A::read(args, 1)->getText());
  PEStage* stage = PEStage::getInstance();
  // A name that yields code 0 sends nothing. The stage receives no event object, so its key
  // handler has to accept null.
  if (code != 0 && stage) stage->onKeyPressed(static_cast<engine::EventKeyboard::KeyCode>(code), nullptr);
  return nullptr;
}

// Lets the processor go on when the input ends, and also when the instance
// drops the callback without calling it (it refused a second input): the last
// copy of the callback takes the hold with it.
std::shared_ptr<PEProcessor> holdUntilAnswered(PEProcessor* processor) {
  processor->setWaiting(true);
  processor->retain();
  // The shared pointer does not own the processor by delete: its deleter gives back the retain
  // made above. If the instance drops the callback, the built-in's local copy is the last one and
  // the wait ends as that function returns.
  return std::shared_ptr<PEProcessor>(processor, [](PEProcessor* held) {
    if (!held->isFinished() && !held->isEnded()) held->setWaiting(false);
    held->release();
  });
}

// Ends the wait at the moment of the answer, without depending on when the instance destroys its
// callback.
void resumeIfLive(PEProcessor* processor) {
  if (!processor->isFinished() && !processor->isEnded()) processor->setWaiting(false);
}

PEValue* enterLabel(PEProcessor* processor, Name, Args& args, Frame*) {
  const engine::Color3B colour = A::read(args, 1)->getColor();
  const float size = static_cast<float>(A::read(args, 2)->getNumber());
  auto hold = holdUntilAnswered(processor);
  // The entered text is ignored here; the callback serves only to resume the script.
  processor->getInstance()->enterLabel(colour, [hold](const std::string&) { resumeIfLive(hold.get()); }, size);
  return nullptr;
}

PEValue* selectLabel(PEProcessor* processor, Name, Args& args, Frame*) {
  std::vector<std::string> labels;
  const picojson::value& json = A::read(args, 1)->getJson();
  if (json.is<std::string>()) {
    labels.push_back(json.get<std::string>());
  } else if (json.is<picojson::array>()) {
    for (const picojson::value& element : json.get<picojson::array>()) {
      // Elements that are not strings are skipped: ["a", 3, "b"] offers "a" and "b". A value that
      // is neither string nor array passes an empty list on to the instance.
      if (element.is<std::string>()) labels.push_back(element.get<std::string>());
    }
  }
  const engine::Color3B colour = A::read(args, 2)->getColor();
  const float size = static_cast<float>(A::read(args, 3)->getNumber());
  auto hold = holdUntilAnswered(processor);
  processor->getInstance()->selectLabel(labels, colour, size, [hold](const std::string&) { resumeIfLive(hold.get()); });
  return nullptr;
}

}  // namespace

// Unlike the choices of an input, numbers are accepted here and written without trailing zeros, so
// 2.50 becomes "2.5". Empty texts are left out, which shifts the positions: ["", "Go", 3] gives
// two buttons, "Go" and "3", and the reported index refers to that shorter list.
std::vector<std::string> PEDialogBuiltins::buttonLabels(const picojson::value& buttons) {
  std::vector<std::string> labels;
  if (buttons.is<picojson::array>()) {
    for (const picojson::value& element : buttons.get<picojson::array>()) {
      if (element.is<double>()) {
        std::string text;
        A::appendNumberText(text, element.get<double>());
        labels.push_back(text);
      } else if (element.is<std::string>() && !element.get<std::string>().empty()) {
        labels.push_back(element.get<std::string>());
      }
    }
  } else if (buttons.is<std::string>() && buttons.get<std::string>() == "YES_NO") {
    labels = {tr("Yes"), tr("No")};
  }
  // Guarantees at least one button, so the dialog can be answered even for an empty array, an
  // unknown word or a missing argument.
  if (labels.empty()) labels.push_back(tr("OK"));
  return labels;
}

void PEDialogBuiltins::registerAll(PEBuiltinTable& table) {
  table["@dialog"] = dialog;
  table["@pressKey"] = pressKey;
  table["@enterLabel"] = enterLabel;
  table["@selectLabel"] = selectLabel;
}
