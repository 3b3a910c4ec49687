// Timed waits, and messages that start the listener programs of other
// instances, with the sender optionally waiting for them and collecting their
// results.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "interpreter/PEProcessor.h"
#include "interpreter/PEProcessorStackState.h"
#include "script/PEListenerManager.h"
#include "script/PETimerManager.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "sound/PESynthesizer.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"

namespace {

constexpr int kLocalScope = static_cast<int>(PEVariableScope::LOCAL);
constexpr int kInstanceScope = static_cast<int>(PEVariableScope::INSTANCE);

// The live processor with the id, or null once it has ended.
PEProcessor* findLive(int id) {
  for (PEProcessor* processor : PEProcessor::getLiveProcessors()) {
    if (processor->getId() == id) return processor;
  }
  return nullptr;
}

// The message's listeners grouped by character, in the order of the characters'
// ids, so that every run starts them in one order whatever the addresses. A
// copy: listeners started meanwhile may change the registry's maps.
using CharacterBlocks = std::vector<std::pair<PECharacter*, PEListenerManager::BlockSet>>;

CharacterBlocks listenersByCharacterId(const std::string& message) {
  const auto& listeners = PEListenerManager::getInstance()->getListeners(message);
  CharacterBlocks ordered(listeners.begin(), listeners.end());
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.first->getId() < b.first->getId(); });
  return ordered;
}

// The character of a literal's id: the program editor's while one exists.
PECharacter* characterById(int32_t id) {
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  return editor ? editor->findCharacter(id) : PECharacter::getCharacterById(id);
}

// The variables of the listener's own parameter slots, in order.
std::vector<PEVariable*> listenerParameters(PEBlock* listener) {
  std::vector<PEVariable*> parameters;
  if (listener == nullptr || !listener->is(PEBlockKind::LISTENER)) return parameters;
  for (PEBlock* slot = listener->getArgumentLine(); slot; slot = slot->getNext()) {
    if (!slot->is(PEBlockKind::VARIABLE)) continue;
    PEVariable* variable = slot->getVariable();
    if (variable && variable->getScope() == kLocalScope) parameters.push_back(variable);
  }
  return parameters;
}

}  // namespace

void PEProcessor::sleep(float seconds) {
  PETimerManager* timers = PETimerManager::getInstance();
  const float fps = timers->getFps();
  if (3.0 / static_cast<double>(fps) >= static_cast<double>(seconds)) {
    const float product = seconds * fps;
    timers->schedule(this, static_cast<int>(std::round(product)));
    return;
  }
  _run.waiting = true;
  // The wake-up names the processor by id: `stop` cancels the tagged action, and
  // one that still runs finds nothing when the processor has ended meanwhile.
  const int id = _id;
  _instance->runAfterDelay(
      [id] {
        if (PEProcessor* processor = findLive(id)) processor->setWaiting(false);
      },
      id, seconds);
}

void PEProcessor::rest(float seconds) {
  PESynthesizer* synthesizer = _instance ? _instance->getSynthesizer() : nullptr;
  if (synthesizer == nullptr) {
    sleep(seconds);
    return;
  }
  const float wait = seconds - synthesizer->musicContextSwitchTime;
  if (!synthesizer->useMusicThread) {
    sleep(wait);
    return;
  }
  _run.waiting = true;
  // The job runs on the main thread, possibly after this processor has been
  // stopped and deleted, or is dropped at the next start: it carries only the
  // id and looks the processor up in the live set.
  const int id = _id;
  synthesizer->schedule(
      [id] {
        PEProcessor* processor = findLive(id);
        if (processor && !processor->isFinished() && !processor->isEnded()) processor->setWaiting(false);
      },
      wait);
}

void PEProcessor::broadcastMessage(const std::string& message, const std::vector<PEValue*>& args, int argIndex,
                                   bool andWait) {
  for (const auto& [character, blocks] : listenersByCharacterId(message)) {
    const std::set<PEInstance*> instances = character->getInstances();
    for (PEInstance* instance : instances) startListeners(blocks, instance, args, argIndex, andWait);
  }
}

void PEProcessor::sendMessageToTargets(const picojson::value& target, const std::string& message,
                                       const std::vector<PEValue*>& args, int argIndex, bool andWait) {
  if (target.is<std::string>()) {
    sendMessageToTarget(target.get<std::string>(), message, args, argIndex, andWait);
  } else if (target.is<picojson::array>()) {
    for (const picojson::value& element : target.get<picojson::array>()) {
      sendMessageToTargets(element, message, args, argIndex, andWait);
    }
  }
}

void PEProcessor::sendMessageToTarget(const std::string& target, const std::string& message,
                                      const std::vector<PEValue*>& args, int argIndex, bool andWait) {
  PEListenerManager* manager = PEListenerManager::getInstance();
  if (PEValue::isCharacterLiteral(target)) {
    PECharacter* character = characterById(PEValue::parseCharacterId(target));
    if (character == nullptr) return;
    const PEListenerManager::BlockSet blocks = manager->getCharacterListeners(character, message);
    const std::set<PEInstance*> instances = character->getInstances();
    for (PEInstance* instance : instances) startListeners(blocks, instance, args, argIndex, andWait);
  } else if (PEValue::isInstanceLiteral(target)) {
    PEInstance* instance = PEValue::parseInstance(target);
    if (!PEInstance::isAlive(instance) || instance->getCharacter() == nullptr) return;
    const PEListenerManager::BlockSet blocks = manager->getCharacterListeners(instance->getCharacter(), message);
    startListeners(blocks, instance, args, argIndex, andWait);
  } else if (PEValue::isTagLiteral(target)) {
    const std::string tag = PEValue::parseTag(target);
    for (const auto& [character, blocks] : listenersByCharacterId(message)) {
      const std::set<PEInstance*> instances = character->getInstances();
      for (PEInstance* instance : instances) {
        if (instance->tag == tag) startListeners(blocks, instance, args, argIndex, andWait);
      }
    }
  }
}

void PEProcessor::startListeners(const std::set<PEBlock*>& listeners, PEInstance* instance,
                                 const std::vector<PEValue*>& args, int argIndex, bool andWait) {
  if (listeners.empty() || !PEInstance::isAlive(instance)) return;
  if (!isOnStage(instance)) return;
  for (PEBlock* block : listeners) {
    PEProcessor* started = create(instance, block, {});
    if (started == nullptr) continue;
    bindMessageArguments(_instance, args, argIndex, started->_frames.front(), block);
    if (andWait) {
      started->setWaiter(this);
      _run.waiting = true;
    }
  }
}

void PEProcessor::bindMessageArguments(PEInstance* senderInstance, const std::vector<PEValue*>& args, int argIndex,
                                       PEProcessorStackState* programFrame, PEBlock* listener) {
  if (argIndex < 0) argIndex = 0;
  const std::vector<PEVariable*> parameters = listenerParameters(listener);
  for (size_t k = 0; static_cast<size_t>(argIndex) + k < args.size(); ++k) {
    PEValue* argument = args[argIndex + k];
    if (argument == nullptr) continue;
    auto* variable = PEVariable::from(argument);
    if (variable && variable->getScope() == kInstanceScope) {
      argument = senderInstance ? senderInstance->getVariableValue(variable->getName()) : nullptr;
      if (argument == nullptr) continue;
    }
    PEVariable* local = k < parameters.size() ? parameters[k]->clone() : PEVariable::createArgument(static_cast<int>(k) + 1);
    // By value: the listener's changes never reach the sender.
    local->setJson(argument->getJson());
    programFrame->setLocal(local->getName(), local);
  }
}

void PEProcessor::resetResponses() {
  PEValue* responses = getVariable("responses");
  if (responses) responses->setJson(picojson::value(picojson::array()));
}

void PEProcessor::deliverResponse(PEValue* result) {
  if (result == nullptr || _waiter == nullptr) return;
  PEValue* responses = _waiter->getVariable("responses");
  if (responses == nullptr) return;
  picojson::value list = responses->getJson();
  if (!list.is<picojson::array>()) list = picojson::value(picojson::array());
  list.get<picojson::array>().push_back(result->getJson());
  responses->setJson(list);
}
