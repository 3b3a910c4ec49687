// Receives touches one at a time: a listener claims a touch by returning true
// from onTouchBegan and then receives that touch's later phases. A listener
// that swallows keeps the touches it claims from every listener after it.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/EventListener.h"

namespace engine {

class Touch;

class EventListenerTouchOneByOne : public EventListener {
 public:
  static const std::string LISTENER_ID;

  static EventListenerTouchOneByOne* create();

  EventListenerTouchOneByOne() = default;
  bool init();

  // A listener that cannot claim a touch would never receive anything.
  bool checkAvailable() override { return static_cast<bool>(onTouchBegan); }
  EventListenerTouchOneByOne* clone() override;

  void setSwallowTouches(bool needSwallow) { _needSwallow = needSwallow; }
  bool isSwallowTouches() const { return _needSwallow; }

  // The touches this listener claimed and that have not ended yet.
  const std::vector<Touch*>& getClaimedTouches() const { return _claimedTouches; }

  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;

 private:
  friend class EventDispatcher;

  std::vector<Touch*> _claimedTouches;  // not retained
  bool _needSwallow = false;
};

}  // namespace engine
