/*
 * Turns the calling instance through four handlers that keep no state of their own and return
 * null, as they yield no value. Three work from the processor's instance alone; the fourth first
 * has the processor resolve its argument to one instance. registerAll ties each handler to its
 * name in the table.
 */
#include "interpreter/builtins/PEBounceBuiltins.h"

#include "interpreter/PEProcessor.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "script/PEValue.h"
#include "stage/PEInstance.h"

namespace {

using A = PEBuiltinArguments;
using Args = std::vector<PEValue*>;
using Name = const std::string&;
using Frame = PEProcessorStackState;

PEValue* bounceAtEdge(PEProcessor* processor, Name, Args&, Frame*) {
  processor->getInstance()->bounceAtEdge();
  return nullptr;
}

PEValue* bounceAtHit(PEProcessor* processor, Name, Args&, Frame*) {
  processor->getInstance()->bounceAtHit();
  return nullptr;
}

PEValue* angleToNearest(PEProcessor* processor, Name, Args&, Frame*) {
  PEInstance* instance = processor->getInstance();
  instance->pointTowards(instance->findNearestInstance(nullptr));
  return nullptr;
}

// A text argument's payload is a JSON string, so one literal and an array of
// them take the same road.
PEValue* angleToNearestOf(PEProcessor* processor, Name, Args& args, Frame*) {
  // Arguments count from 1 here. A payload that is neither string nor array, such as a number,
  // resolves to null, and pointTowards receives that null.
  processor->getInstance()->pointTowards(processor->resolveTargetInstance(A::read(args, 1)->getJson()));
  return nullptr;
}

}  // namespace

void PEBounceBuiltins::registerAll(PEBuiltinTable& table) {
  table.emplace("@bounceAtEdge", bounceAtEdge);
  table.emplace("@bounceAtHit", bounceAtHit);
  table.emplace("@angleToNearest", angleToNearest);
  table.emplace("@angleToNearest2", angleToNearestOf);
}
