#include "interpreter/builtins/PESpeechBuiltins.h"

#include <memory>
#include <utility>

#include "interpreter/PEProcessor.h"
#include "interpreter/PEProcessorStackState.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "script/PEValue.h"
#include "stage/PEInstance.h"
#include "utils/PELog.h"

namespace {

using A = PEBuiltinArguments;
using Args = std::vector<PEValue*>;
using Name = const std::string&;
using Frame = PEProcessorStackState;

PEValue* say(PEProcessor* processor, Name, Args& args, Frame*) {
  std::string shown;
  A::appendDisplayText(shown, A::read(args, 1)->getText());
  processor->getInstance()->say(shown, static_cast<float>(A::read(args, 2)->getNumber()));
  return nullptr;
}

PEValue* ask(PEProcessor* processor, Name, Args& args, Frame* frame) {
  processor->setWaiting(true);
  // Held until the answer comes, which may be long after the processor was
  // stopped: the hold keeps it and its frames from going away meanwhile.
  // The hold is let go of when the callback goes, so a question the instance
  // drops without answering leaks nothing either.
  processor->retain();
  std::shared_ptr<PEProcessor> hold(processor, [](PEProcessor* held) { held->release(); });
  processor->getInstance()->ask(A::read(args, 1)->getText(), [hold, frame](const std::string& answer) {
    PEProcessor* processor = hold.get();
    // A stopped or ended processor's frames belong to nobody any more: the
    // answer is dropped, and the processor stays waiting until it goes.
    if (!processor->isFinished() && !processor->isEnded()) {
      PEValue* variable = processor->getVariable("answer");
      if (variable) {
        variable->setText(answer);
        frame->setResult(variable);
      }
      processor->setWaiting(false);
    }
  });
  return nullptr;
}

PEValue* stopSaying(PEProcessor* processor, Name, Args&, Frame*) {
  PEInstance* instance = processor->getInstance();
  // A dropped question would leave its script waiting for ever: it is answered
  // with the empty text, as when the run stops.
  PEInstance::TextCallback pending = std::move(instance->askCallback);
  instance->askCallback = nullptr;
  instance->cancelAsk();
  if (pending) pending("");
  return nullptr;
}

PEValue* sleepFor(PEProcessor* processor, Name, Args& args, Frame*) {
  processor->sleep(static_cast<float>(A::read(args, 1)->getNumber()));
  return nullptr;
}

PEValue* dump(PEProcessor*, Name, Args& args, Frame*) {
  PELog_Force("@dump: %s", A::read(args, 1)->getText().c_str());
  return nullptr;
}

}  // namespace

void PESpeechBuiltins::registerAll(PEBuiltinTable& table) {
  table.emplace("@say", say);
  table.emplace("@ask", ask);
  table.emplace("@stopSaying", stopSaying);
  table.emplace("@sleep", sleepFor);
  table.emplace("@dump", dump);
}
