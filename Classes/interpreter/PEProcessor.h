// A running script of one instance.
//
// Stand-in: only the waiting flag that frame timers set and clear; the
// interpreter code replaces the rest. The interpreter does not step a processor
// while it waits.
#pragma once

#include "script/PEObject.h"

class PEProcessor : public PEObject {
 public:
  // Autoreleased, not waiting.
  static PEProcessor* create();

  const char* className() const override { return "PEProcessor"; }

  bool isWaiting() const { return _waiting; }
  void setWaiting(bool waiting) { _waiting = waiting; }

 private:
  PEProcessor() = default;
  ~PEProcessor() override = default;

  bool _waiting = false;
};
