// The interpreter pass the programming scene runs after every drawn frame.
#include <set>
#include <vector>

#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "interpreter/PEInterpreterPass.h"
#include "interpreter/PEProcessor.h"
#include "script/PEListenerManager.h"
#include "script/PEMessageQueueItem.h"
#include "script/PETimerManager.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "utils/PETimeUtils.h"

namespace {

ProgrammingScene::Clock& passClock() {
  static ProgrammingScene::Clock clock = [] { return getCurrentTimeMillis(); };
  return clock;
}

// A targeted event starts the target's listeners; the end of a tap's run is
// an event of its own while taps on blocks may start programs.
void startTargeted(const PEMessageQueueItem& item) {
  PEInstance* target = item.getTarget();
  if (target->getCharacter() == nullptr) return;
  const PEListenerManager::BlockSet blocks =
      PEListenerManager::getInstance()->getCharacterListeners(target->getCharacter(), item.getName());
  const PEProgramEditor* editor = PEProgramEditor::getInstance();
  const bool tapEnds = editor != nullptr && editor->tapBlockToPlay != 0 && item.getName() == "~onTap";
  for (PEBlock* block : blocks) {
    PEProcessor* processor = PEProcessor::create(target, block, item.getArguments());
    if (processor != nullptr && tapEnds) processor->setEndEventName(item.getName() + "ProcessorEnded");
  }
}

// A broadcast starts the listeners on every live instance of every listening
// character, in map order, then instance and block set order. Copies, because
// starting a processor may change the sets.
void startBroadcast(const PEMessageQueueItem& item) {
  const PEListenerManager::CharacterListeners listeners =
      PEListenerManager::getInstance()->getListeners(item.getName());
  for (const auto& [character, blocks] : listeners) {
    const std::set<PEInstance*> instances = character->getInstances();
    for (PEInstance* instance : instances) {
      for (PEBlock* block : blocks) PEProcessor::create(instance, block, item.getArguments());
    }
  }
}

}  // namespace

void ProgrammingScene::setClock(Clock clock) {
  passClock() = clock ? std::move(clock) : Clock([] { return getCurrentTimeMillis(); });
}

int ProgrammingScene::executionPass(int64_t budget, const Clock& clock) {
  PETimerManager::getInstance()->update();
  const int64_t start = clock();
  PEListenerManager* listeners = PEListenerManager::getInstance();
  while (PEMessageQueueItem* item = listeners->popEvent()) {
    if (item->getTarget() != nullptr) {
      startTargeted(*item);
    } else {
      startBroadcast(*item);
    }
    delete item;
  }
  // The rounds count their budget from before the events.
  return PEInterpreterPass::runRounds(start, budget, clock);
}

void ProgrammingScene::executionThreadMain(int64_t budget) { executionPass(budget, passClock()); }
