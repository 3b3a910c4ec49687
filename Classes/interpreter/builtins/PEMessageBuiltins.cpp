#include "interpreter/builtins/PEMessageBuiltins.h"

#include <set>

#include "interpreter/PEProcessor.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "script/PEValue.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"

namespace {

using A = PEBuiltinArguments;
using Args = std::vector<PEValue*>;
using Name = const std::string&;
using Frame = PEProcessorStackState;

// Message arguments start after the name: argument 2 for a broadcast,
// argument 3 after a target. As indexes into the list, 1 and 2.
constexpr int kBroadcastArguments = 1;
constexpr int kTargetedArguments = 2;

template <bool andWait>
PEValue* sendMessage(PEProcessor* processor, Name, Args& args, Frame*) {
  if (andWait) processor->resetResponses();
  processor->broadcastMessage(A::read(args, 1)->getText(), args, kBroadcastArguments, andWait);
  return nullptr;
}

template <bool andWait>
PEValue* sendMessage2(PEProcessor* processor, Name, Args& args, Frame*) {
  if (andWait) processor->resetResponses();
  processor->sendMessageToTargets(A::read(args, 1)->getJson(), A::read(args, 2)->getText(), args,
                                  kTargetedArguments, andWait);
  return nullptr;
}

PEValue* leave(PEProcessor* processor, Name, Args&, Frame*) {
  PEInstance* instance = processor->getInstance();
  PECharacter* character = instance->getCharacter();
  if (character && character->isBackdrop()) return nullptr;
  instance->leave();
  // A copy: stopping changes nothing in the set now, but the set is the
  // interpreter's and is walked elsewhere.
  const std::set<PEProcessor*> live = PEProcessor::getLiveProcessors();
  for (PEProcessor* other : live) {
    if (other->getInstance() == instance && !other->isFinished()) other->stop();
  }
  return nullptr;
}

}  // namespace

void PEMessageBuiltins::registerAll(PEBuiltinTable& table) {
  table.emplace("@sendMessage", sendMessage<false>);
  table.emplace("@sendMessageAndWait", sendMessage<true>);
  table.emplace("@sendMessage2", sendMessage2<false>);
  table.emplace("@sendMessage2AndWait", sendMessage2<true>);
  table.emplace("@leave", leave);
}
