/*
 * Takes one reference to the target and to each argument when built and gives them back when
 * deleted, so an event can wait after its poster has let go.
 */
#include "script/PEMessageQueueItem.h"

#include "stage/PEInstance.h"
#include "script/PEVariable.h"

PEMessageQueueItem::PEMessageQueueItem(const std::string& name, PEInstance* target,
                                       const std::vector<PEVariable*>& arguments)
    : _name(name), _target(target) {
  if (_target) _target->retain();
  _arguments.reserve(arguments.size());
  for (PEVariable* argument : arguments) {
    argument->retain();
    _arguments.push_back(argument);
  }
}

PEMessageQueueItem::~PEMessageQueueItem() {
  if (_target) _target->release();
  for (PEVariable* argument : _arguments) argument->release();
}
