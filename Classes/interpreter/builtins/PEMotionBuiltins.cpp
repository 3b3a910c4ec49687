#include "interpreter/builtins/PEMotionBuiltins.h"

#include <cstdint>

#include "interpreter/PEProcessor.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "script/PEValue.h"
#include "stage/PEInstance.h"

namespace {

using A = PEBuiltinArguments;
using Args = std::vector<PEValue*>;
using Name = const std::string&;
using Frame = PEProcessorStackState;

float numberAt(const Args& args, size_t n) { return static_cast<float>(A::read(args, n)->getNumber()); }

// What the instance calls when its timed change has finished: the waiting
// script goes on. The processor is named by its id, which is never given out
// twice: one that ended meanwhile is simply not found. A stopped processor
// never gets here, since stopping it also stops the change it is tagged on.
PEInstance::Callback resumeOf(PEProcessor* processor) {
  const int id = processor->getId();
  return [id] {
    for (PEProcessor* live : PEProcessor::getLiveProcessors()) {
      if (live->getId() != id) continue;
      live->setWaiting(false);
      return;
    }
  };
}

PEValue* forward(PEProcessor* processor, Name, Args&, Frame*) {
  PEInstance* instance = processor->getInstance();
  instance->forward(instance->speed);
  return nullptr;
}

PEValue* forwardBy(PEProcessor* processor, Name, Args& args, Frame*) {
  processor->getInstance()->forward(numberAt(args, 1));
  return nullptr;
}

// The waiting flag is set before the change starts: a change that finishes at
// once (no time, or another one already running) clears it again in the call.
PEValue* fadeTo(PEProcessor* processor, const Args& args, uint8_t opacity) {
  processor->setWaiting(true);
  processor->getInstance()->actionFadeTo(numberAt(args, 1), opacity, resumeOf(processor), processor->getId());
  return nullptr;
}

PEValue* hide(PEProcessor* processor, Name, Args& args, Frame*) { return fadeTo(processor, args, 0); }

PEValue* show(PEProcessor* processor, Name, Args& args, Frame*) { return fadeTo(processor, args, 255); }

PEValue* scaleBy(PEProcessor* processor, Name, Args& args, Frame*) {
  const float amount = numberAt(args, 2);
  processor->setWaiting(true);
  processor->getInstance()->actionScaleBy(numberAt(args, 1), amount, amount, resumeOf(processor),
                                          processor->getId());
  return nullptr;
}

}  // namespace

void PEMotionBuiltins::registerAll(PEBuiltinTable& table) {
  table.emplace("@forward", forward);
  table.emplace("@forwardN", forwardBy);
  table.emplace("@hideN", hide);
  table.emplace("@showN", show);
  table.emplace("@scaleByN", scaleBy);
}
