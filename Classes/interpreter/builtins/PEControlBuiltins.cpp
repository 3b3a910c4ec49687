/*
 * Lets a program act on the lesson, the running screen and other scripts. These functions work at
 * once, without putting the caller in a waiting state, and they quietly do nothing, or report 0,
 * when the editor, scene, button or character they need is absent. Stopping goes either through
 * the screen's own button or directly over the set of live processors, chosen by a key read from
 * the first argument.
 */
#include "interpreter/builtins/PEControlBuiltins.h"

#include <cmath>
#include <set>

#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "interpreter/PEProcessor.h"
#include "interpreter/PEProcessorStackState.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "script/PEValue.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "ui/PEBaseScene.h"
#include "ui/PEButton.h"

namespace {

using Args = std::vector<PEValue*>;

PEValue* setStar(PEProcessor*, const std::string&, Args& args, PEProcessorStackState*) {
  if (PEProgramEditor* editor = PEProgramEditor::getInstance()) {
    // Truncated first, then limited to -1 to 4: 7.9 becomes 7 and then 4, -3 becomes -1. An
    // infinite or NaN value gives 0 rather than the nearest limit.
    const double stars = std::trunc(PEBuiltinArguments::read(args, 1)->getNumber());
    editor->setStar(std::isfinite(stars) ? static_cast<int>(std::fmax(-1.0, std::fmin(stars, 4.0))) : 0);
  }
  return nullptr;
}

PEValue* getStar(PEProcessor*, const std::string&, Args&, PEProcessorStackState*) {
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  return PEBuiltinArguments::number(editor ? editor->getStar() : 0);
}

// Counts for the character of the calling instance; an instance without one reports 0.
PEValue* steps(PEProcessor* processor, const std::string&, Args&, PEProcessorStackState*) {
  PECharacter* character = processor->getInstance()->getCharacter();
  return PEBuiltinArguments::number(character ? character->countSteps(0) : 0);
}

PEValue* openProject(PEProcessor* processor, const std::string&, Args& args, PEProcessorStackState*) {
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  if (editor == nullptr) return nullptr;
  // A text that matches no project leaves the current one running. The calling processor is passed
  // along to the editor.
  if (PEProjectRef* project = editor->findProjectRef(PEBuiltinArguments::read(args, 1)->getText())) {
    editor->openProject(project, processor);
  }
  return nullptr;
}

// The tap runs the button's delegate and callback at once, even when the
// button is disabled; the pass holds every processor it walks, so a Stop that
// ends the caller leaves the pass intact.
void tapButton(PEButton* (PEBaseScene::*which)()) {
  PEBaseScene* scene = PEBaseScene::getRunningBaseScene();
  if (scene == nullptr) return;
  // The getter is chosen by the caller as a member pointer, so Play and Stop share the same null
  // checks for scene and button.
  if (PEButton* button = (scene->*which)()) button->tap();
}

PEValue* startProject(PEProcessor*, const std::string&, Args&, PEProcessorStackState*) {
  tapButton(&PEBaseScene::getPlayButton);
  return nullptr;
}

PEValue* stopProject(PEProcessor*, const std::string&, Args&, PEProcessorStackState*) {
  tapButton(&PEBaseScene::getStopButton);
  return nullptr;
}

// The three known words are tried as plain text first. Otherwise, if the value's JSON is a string,
// its content is the key, so a JSON-quoted "all" works like the bare word. Anything else comes
// back unchanged.
std::string stopKey(const PEValue* value) {
  const std::string& text = value->getText();
  if (text == "all" || text == "this" || text == "other") return text;
  const picojson::value& json = value->getJson();
  return json.is<std::string>() ? json.get<std::string>() : text;
}

// A key other than "this", "other" or "all" stops nothing, which includes the empty text of a
// missing argument.
PEValue* stopProcessor(PEProcessor* processor, const std::string&, Args& args, PEProcessorStackState*) {
  const std::string key = stopKey(PEBuiltinArguments::read(args, 1));
  if (key == "this") {
    processor->stop();
  } else if (key == "other") {
    // Stopping changes no membership of the live set; a copy still keeps the
    // walk independent of whatever the stop may grow to do.
    const std::set<PEProcessor*> live = PEProcessor::getLiveProcessors();
    for (PEProcessor* other : live) {
      // Limited to scripts of the same instance: with three running there, the two besides the
      // caller are stopped, and clones of the same character go on.
      if (other != processor && other->getInstance() == processor->getInstance() && !other->isFinished()) {
        other->stop();
      }
    }
  } else if (key == "all") {
    const std::set<PEProcessor*> live = PEProcessor::getLiveProcessors();
    // Covers every instance and the caller itself. Prompts and speech are cleared before each
    // stop, and again for each further processor of the same instance, so both calls must bear
    // repeating.
    for (PEProcessor* other : live) {
      PEInstance* instance = other->getInstance();
      instance->cancelPrompts(false);
      instance->dismissSpeechLayer();
      other->stop();
    }
  }
  return nullptr;
}

// Gives 1 for a finished script, or when the first scope stands on the last block of the program's
// chain. Deeper scopes are not looked at, and a script without a program block or scopes gives 0.
PEValue* isProcessorAlmostFinished(PEProcessor* processor, const std::string&, Args&, PEProcessorStackState*) {
  if (processor->isFinished()) return PEBuiltinArguments::truth(true);
  PEBlock* program = processor->getProgramBlock();
  const std::vector<PEProcessorStackState*>& scopes = processor->getScopeStack();
  if (program == nullptr || scopes.empty()) return PEBuiltinArguments::truth(false);
  return PEBuiltinArguments::truth(scopes.front()->getCurrentBlock() == program->getLastInChain());
}

}  // namespace

void PEControlBuiltins::registerAll(PEBuiltinTable& table) {
  // Called only for its effect of creating the shared value; the result is not needed.
  PEBuiltinArguments::empty();
  table["@setStar"] = setStar;
  table["@getStar"] = getStar;
  table["@steps"] = steps;
  table["@openProject"] = openProject;
  table["@startProject"] = startProject;
  table["@stopProject"] = stopProject;
  table["@stopProcessor"] = stopProcessor;
  table["@isProcessorAlmostFinished"] = isProcessorAlmostFinished;
}
