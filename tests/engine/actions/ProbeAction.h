// An interval action that writes down every progress it is handed, for
// checking what wrapping actions pass on.
#pragma once

#include <vector>

#include "engine/2d/ActionInterval.h"

namespace actionstest {

class ProbeAction : public engine::ActionInterval {
 public:
  static ProbeAction* create(float duration, bool reversible = true, bool reversed = false) {
    auto* made = new ProbeAction();
    made->initWithDuration(duration);
    made->_reversible = reversible;
    made->_reversed = reversed;
    made->autorelease();
    return made;
  }

  ProbeAction* clone() const override { return create(_duration, _reversible, _reversed); }
  // Null when made without a reverse.
  ProbeAction* reverse() const override {
    return _reversible ? create(_duration, _reversible, !_reversed) : nullptr;
  }
  void update(float t) override { progress.push_back(t); }

  bool isReversed() const { return _reversed; }
  float last() const { return progress.empty() ? -1.0f : progress.back(); }

  std::vector<float> progress;

 private:
  bool _reversible = true;
  bool _reversed = false;
};

}  // namespace actionstest
