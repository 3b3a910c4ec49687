// The per-ID listener lists of the event dispatcher.
#include "engine/base/EventDispatcher.h"

namespace engine {

namespace {
// Bursts of registration do not reallocate.
constexpr size_t kListenerVectorReserve = 100;

// Runs when push_back() first needs a list, so a listener ID that uses one kind of priority never
// allocates the other list.
std::unique_ptr<std::vector<EventListener*>> makeListenerList() {
  auto list = std::make_unique<std::vector<EventListener*>>();
  list->reserve(kListenerVectorReserve);
  return list;
}
}  // namespace

size_t EventDispatcher::EventListenerVector::size() const {
  size_t count = 0;
  if (_fixedListeners) count += _fixedListeners->size();
  if (_sceneGraphListeners) count += _sceneGraphListeners->size();
  return count;
}

// A list can be missing or present with no entries, and both count as empty.
bool EventDispatcher::EventListenerVector::empty() const {
  return (!_sceneGraphListeners || _sceneGraphListeners->empty()) &&
         (!_fixedListeners || _fixedListeners->empty());
}

// The priority at the time of the call picks the list: 0 goes to the scene graph list, while -1 or
// 5 goes to the fixed one. Changing it later does not move the listener here.
void EventDispatcher::EventListenerVector::push_back(EventListener* listener) {
  std::unique_ptr<std::vector<EventListener*>>& list =
      listener->getFixedPriority() == 0 ? _sceneGraphListeners : _fixedListeners;
  if (!list) list = makeListenerList();
  list->push_back(listener);
}

void EventDispatcher::EventListenerVector::clear() {
  clearSceneGraphListeners();
  clearFixedListeners();
}

}  // namespace engine
