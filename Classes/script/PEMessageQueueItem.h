// One queued event for the interpreter: its name, the instance it is meant for
// (null: every listening instance) and the values bound as locals of every
// script it starts. The item holds a reference to the target and each argument
// until it is deleted.
#pragma once

#include <string>
#include <vector>

class PEInstance;
class PEVariable;

class PEMessageQueueItem {
 public:
  // Arguments are never null.
  PEMessageQueueItem(const std::string& name, PEInstance* target, const std::vector<PEVariable*>& arguments);
  virtual ~PEMessageQueueItem();

  PEMessageQueueItem(const PEMessageQueueItem&) = delete;
  PEMessageQueueItem& operator=(const PEMessageQueueItem&) = delete;

  const std::string& getName() const { return _name; }
  PEInstance* getTarget() const { return _target; }
  const std::vector<PEVariable*>& getArguments() const { return _arguments; }

 private:
  std::string _name;
  PEInstance* _target;
  std::vector<PEVariable*> _arguments;
};
