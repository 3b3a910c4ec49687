#include "interpreter/builtins/PEVariableBuiltins.h"

#include <cmath>

#include "blocks/PEBlock.h"
#include "interpreter/PEArgumentReadingBuiltins.h"
#include "interpreter/PEProcessor.h"
#include "interpreter/PEProcessorStackState.h"
#include "interpreter/PEVariableLookupCache.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "stage/PEInstance.h"

namespace {

constexpr int kLocalScope = static_cast<int>(PEVariableScope::LOCAL);

// The variable argument 1 finally stands for, or null when argument 1 is no
// variable (a literal, an operator's result) or missing.
PEVariable* targetVariable(const std::vector<PEValue*>& args) {
  PEVariable* given = PEVariable::from(args.empty() ? nullptr : args[0]);
  if (given == nullptr) return nullptr;
  return PEVariable::from(given->resolve());
}

// An empty value stands in for a missing argument 2.
PEValue* valueArgument(const std::vector<PEValue*>& args) {
  PEValue* value = args.size() >= 2 ? args[1] : nullptr;
  return value ? value : PEValue::create();
}

// Makes the argument agree with the instance's variable written through it. A
// copy that only the argument list holds (a read of a scalar) is not seen by
// anyone after the call, so it is left as it is.
void agreeWith(PEVariable* variable, const PEVariable* stored) {
  if (stored == nullptr || stored == variable) return;
  if (variable->getRefCount() == 1 && variable->getAutoreleaseCount() == 0) return;
  variable->assign(stored);
}

// The instance's own variable that `variable` names: the variable itself when
// the call was handed the instance's variable (a scalar read lent to the
// call, a list or map), else found once for the call block rather than by name
// at every pass.
PEVariable* lookUpOwnVariable(PEInstance* instance, PEVariable* variable, PEProcessorStackState* frame) {
  PEBlock* call = frame ? frame->getOwnerBlock() : nullptr;
  return call ? PEVariableLookupCache::find(call, instance, variable)
              : instance->findOrCreateVariable(variable->getName());
}

PEVariable* ownVariable(PEInstance* instance, PEVariable* variable, PEProcessorStackState* frame) {
  return variable->getOwner() == instance ? variable : lookUpOwnVariable(instance, variable, frame);
}

// The number a plain number value holds, which an assignment sets straight
// in: what setting its JSON payload comes to, without the payload's round
// trip.
bool plainNumber(const PEValue* value, double& number) {
  const PEValue* source = value->resolve();
  if (source->getKind() != PEValueKind::NUMBER) return false;
  number = source->getNumber();
  return true;
}

// Writes the instance's variable and makes the argument agree with it.
void setOnInstance(PEProcessor* processor, PEVariable* variable, PEValue* value, PEProcessorStackState* frame) {
  PEInstance* instance = processor->getInstance();
  PEVariable* own = ownVariable(instance, variable, frame);
  const std::string& name = own->getName();
  double number = 0;
  PEVariable* stored = nullptr;
  if (plainNumber(value, number)) {
    stored = instance->setVariableNumber(own, name, number);
  } else if (PEInstance::knowsNoAccessors(own) && own->takeTextFrom(value)) {
    // A text only the argument list holds (a join's fresh result) moves over,
    // as into a local: a text joined onto and stored back round after round
    // only takes the longer length of the storage it shares.
    stored = own;
  } else {
    stored = instance->setVariableValue(own, name, value);
  }
  agreeWith(variable, stored);
}

PEValue* setVariable(PEProcessor* processor, const std::string&, std::vector<PEValue*>& args,
                     PEProcessorStackState* frame) {
  PEVariable* variable = targetVariable(args);
  if (variable == nullptr) return nullptr;
  PEValue* value = valueArgument(args);
  if (variable->getScope() == kLocalScope) {
    double number = 0;
    if (plainNumber(value, number)) {
      variable->setNumber(number, false);
    } else if (!variable->takeTextFrom(value) && !variable->shareTextOf(value)) {
      variable->setJson(value->getJson());
    }
  } else {
    setOnInstance(processor, variable, value, frame);
  }
  return nullptr;
}

// addToVariable of any variable and amount.
[[gnu::noinline]] PEValue* addToVariableGenerally(PEProcessor* processor, std::vector<PEValue*>& args,
                                                  PEProcessorStackState* frame) {
  PEVariable* variable = targetVariable(args);
  if (variable == nullptr) return nullptr;
  // The amount is read as it stands: the empty value that stands in for a
  // missing one is made only on the general path.
  const PEValue* given = args.size() >= 2 ? args[1] : nullptr;
  if (given != nullptr && variable->getKind() == PEValueKind::NUMBER && given->isNumber()) {
    // The counting loop's case, without a value for the sum: a finite sum is
    // stored, any other leaves the variable as it was, as the general sum does.
    const double sum = variable->getNumber() + given->getNumber();
    if (variable->getScope() == kLocalScope) {
      variable->setNumber(sum, false);
    } else if (std::isfinite(sum)) {
      PEInstance* instance = processor->getInstance();
      PEVariable* own = ownVariable(instance, variable, frame);
      agreeWith(variable, instance->setVariableNumber(own, own->getName(), sum));
    }
    return nullptr;
  }
  PEValue* sum = PEValue::add(variable, valueArgument(args));
  // No sum (not finite, or JSON of different kinds): the variable stays.
  if (sum == nullptr) return nullptr;
  if (variable->getScope() == kLocalScope) {
    variable->assign(sum);
  } else {
    setOnInstance(processor, variable, sum, frame);
  }
  return nullptr;
}

// The counting loop's case: a number variable, a local or the instance's own
// with no accessors, changed by a number to a finite sum, set in place with no
// call on the way; everything else the general way.
PEValue* addToVariable(PEProcessor* processor, const std::string&, std::vector<PEValue*>& args,
                       PEProcessorStackState* frame) {
  PEVariable* variable = targetVariable(args);
  double amount = 0;
  if (variable != nullptr && args.size() >= 2 && variable->getKind() == PEValueKind::NUMBER &&
      PEValue::readNumber(args[1], amount)) {
    const double sum = variable->getNumber() + amount;
    const bool writable = variable->getScope() == kLocalScope ||
                          (variable->getOwner() == processor->getInstance() && PEInstance::knowsNoAccessors(variable));
    if (writable && variable->setNumberInPlace(sum)) return nullptr;
  }
  return addToVariableGenerally(processor, args, frame);
}

PEValue* evalVariable(PEProcessor* processor, const std::string&, std::vector<PEValue*>& args,
                      PEProcessorStackState*) {
  PEVariable* variable = targetVariable(args);
  if (variable == nullptr) return nullptr;
  PEValue* text = valueArgument(args);
  if (variable->getScope() == kLocalScope) {
    variable->setJsonText(text->getText());
  } else {
    PEValue* copy = text->clone();
    copy->setJsonText(text->getText());
    processor->getInstance()->setVariableValue(variable->getName(), copy);
  }
  return nullptr;
}

}  // namespace

void PEVariableBuiltins::registerAll(PEBuiltinTable& table) {
  table["@setVariable"] = PEArgumentReadingBuiltins::assignment(setVariable);
  table["@addToVariable"] = PEArgumentReadingBuiltins::assignment(addToVariable);
  // Writes a copy of the text it is given into the variable: plain.
  table["@evalVariable"] = PEArgumentReadingBuiltins::plain(evalVariable);
}
