/*
 * Routes events to the listeners registered under a matching ID, in a fixed order: fixed
 * priorities below 0, then node-bound listeners with later-drawn nodes first, then fixed
 * priorities above 0. Registrations and node changes just mark lists dirty, and dispatchEvent
 * sorts the list it is about to walk. Callbacks may add or remove listeners and dispatch further
 * events, so _inDispatch counts the nesting: while it is above 0, additions wait in
 * _toAddedListeners and removed listeners stay in place, unregistered. The outermost dispatch
 * settles both in updateListeners. The dispatcher holds one reference to a registered listener but
 * none to its node.
 */
#include "engine/base/EventDispatcher.h"

#include <algorithm>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventListenerAcceleration.h"
#include "engine/base/EventListenerController.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerFocus.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventListenerTouchAllAtOnce.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/EventTouch.h"

namespace engine {

namespace {

// The waiting lists take bursts of registration without reallocating.
constexpr size_t kWaitingListReserve = 50;

// Counts a dispatch in and out, also when a callback throws.
class DispatchDepth {
 public:
  explicit DispatchDepth(int& depth) : _depth(depth) { ++_depth; }
  ~DispatchDepth() { --_depth; }
  // A copy would count down in its destructor without having counted up, and the dispatcher would
  // then edit lists that are still being walked.
  DispatchDepth(const DispatchDepth&) = delete;
  DispatchDepth& operator=(const DispatchDepth&) = delete;

 private:
  int& _depth;
};

// The listener ID under which an event is dispatched. Touch events use the two
// touch IDs and are routed before this is asked.
const std::string& listenerIdForEvent(Event* event) {
  // A custom event yields a reference to its own name, so the result must not outlive the event.
  switch (event->getType()) {
    case Event::Type::KEYBOARD:
      return EventListenerKeyboard::LISTENER_ID;
    case Event::Type::ACCELERATION:
      return EventListenerAcceleration::LISTENER_ID;
    case Event::Type::MOUSE:
      return EventListenerMouse::LISTENER_ID;
    case Event::Type::FOCUS:
      return EventListenerFocus::LISTENER_ID;
    case Event::Type::GAME_CONTROLLER:
      return EventListenerController::LISTENER_ID;
    case Event::Type::CUSTOM:
      return static_cast<EventCustom*>(event)->getEventName();
    case Event::Type::TOUCH:
      break;
  }
  return EventListenerTouchOneByOne::LISTENER_ID;
}

}  // namespace

EventDispatcher::EventDispatcher()
    : _internalCustomListenerIDs{"event_come_to_foreground", "event_come_to_background",
                                 "event_renderer_recreated"} {
  _toAddedListeners.reserve(kWaitingListReserve);
  _toRemovedListeners.reserve(kWaitingListReserve);
}

// The internal IDs have to be forgotten first, because removeAllEventListeners passes over
// whatever is in that set.
EventDispatcher::~EventDispatcher() {
  // Everything goes now, the internal listeners too.
  _internalCustomListenerIDs.clear();
  removeAllEventListeners();
}

// ---- Registration ----

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  // A refused registration is silent. The registered flag is set even when the listener has to
  // wait for a dispatch to end, so adding it twice from one callback files it once.
  if (listener == nullptr || node == nullptr || listener->isRegistered()) return;
  if (!listener->checkAvailable()) return;
  listener->setAssociatedNode(node);
  // Priority 0 is the mark of a node-bound listener: forceAddEventListener reads it to link the
  // node and to choose the dirty flag.
  listener->setFixedPriority(0);
  listener->setRegistered(true);
  addEventListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
  // Priority 0 would file the listener among the node-bound ones without a node.
  if (listener == nullptr || fixedPriority == 0 || listener->isRegistered()) return;
  if (!listener->checkAvailable()) return;
  listener->setAssociatedNode(nullptr);
  listener->setFixedPriority(fixedPriority);
  listener->setRegistered(true);
  // The listener may have been paused through a node it was bound to earlier. With no node left to
  // resume it, it would stay silent.
  listener->setPaused(false);
  addEventListener(listener);
}

// Registers under the event's name with priority 1, so the callback runs after the listeners below
// 0 and after the node-bound ones. The returned pointer is what removeEventListener and
// setPriority take later.
EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
  EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
  addEventListenerWithFixedPriority(listener, 1);
  return listener;
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
  if (listener == nullptr) return;
  for (auto& [listenerID, listeners] : _listenerMap) {
    std::vector<EventListener*>* fixed = listeners->getFixedPriorityListeners();
    if (fixed == nullptr || std::find(fixed->begin(), fixed->end(), listener) == fixed->end()) continue;
    // An unchanged priority leaves the list clean and saves a sort. A changed one just marks it;
    // the listener moves at the next dispatch of this ID.
    if (listener->getFixedPriority() != fixedPriority) {
      listener->setFixedPriority(fixedPriority);
      setDirty(listenerID, FIXED_PRIORITY);
    }
    return;
  }
}

void EventDispatcher::addEventListener(EventListener* listener) {
  // A dispatch under way walks the lists by position: new listeners wait for its end.
  if (_inDispatch == 0) {
    forceAddEventListener(listener);
  } else {
    _toAddedListeners.push_back(listener);
  }
  // This is the registry's single reference, taken for a waiting listener as well.
  // forceAddEventListener therefore takes none when it files the waiting ones later.
  listener->retain();
}

// Files a listener in the list of its ID, creating the list on first use. It appends without
// regard to order and sets the dirty flag, so the order is right only after the next
// sortEventListeners. It must not run while a list is being walked, since the append can move the
// vector's storage.
void EventDispatcher::forceAddEventListener(EventListener* listener) {
  const ListenerID& listenerID = listener->getListenerID();
  std::unique_ptr<EventListenerVector>& listeners = _listenerMap[listenerID];
  if (!listeners) listeners = std::make_unique<EventListenerVector>();
  listeners->push_back(listener);

  if (listener->getFixedPriority() == 0) {
    setDirty(listenerID, SCENE_GRAPH_PRIORITY);
    Node* node = listener->getAssociatedNode();
    associateNodeAndEventListener(node, listener);
    // A node outside the running scene keeps its listeners quiet until it enters.
    if (!node->isRunning()) listener->setPaused(true);
  } else {
    setDirty(listenerID, FIXED_PRIORITY);
  }
}

void EventDispatcher::associateNodeAndEventListener(Node* node, EventListener* listener) {
  std::unique_ptr<std::vector<EventListener*>>& listeners = _nodeListenersMap[node];
  if (!listeners) listeners = std::make_unique<std::vector<EventListener*>>();
  listeners->push_back(listener);
}

void EventDispatcher::dissociateNodeAndEventListener(Node* node, EventListener* listener) {
  auto found = _nodeListenersMap.find(node);
  if (found == _nodeListenersMap.end()) return;
  std::vector<EventListener*>& listeners = *found->second;
  auto position = std::find(listeners.begin(), listeners.end(), listener);
  if (position != listeners.end()) listeners.erase(position);
  // An entry exists only while its node has listeners: setDirtyForNode and visitTarget take its
  // presence as the answer to that question. Erasing it also destroys the vector, so a caller must
  // not be iterating over it.
  if (listeners.empty()) _nodeListenersMap.erase(found);
}

void EventDispatcher::setDirty(const ListenerID& listenerID, DirtyFlag flag) {
  // The flags add up: a list that gained both a fixed and a node-bound listener since its last
  // sort gets both sorts.
  _priorityDirtyFlagMap[listenerID] |= flag;
}

// ---- Removal ----

void EventDispatcher::removeEventListener(EventListener* listener) {
  if (listener == nullptr) return;
  // A listener removed earlier in this dispatch is still in its list. Without this check it would
  // be found again and its reference given up twice.
  if (std::find(_toRemovedListeners.begin(), _toRemovedListeners.end(), listener) !=
      _toRemovedListeners.end()) {
    return;
  }

  // Takes the listener out of one list; while dispatching it stays in place,
  // unregistered, until the clean-up.
  auto removeFrom = [this, listener](std::vector<EventListener*>* listeners) {
    if (listeners == nullptr) return false;
    auto position = std::find(listeners->begin(), listeners->end(), listener);
    if (position == listeners->end()) return false;
    // Keeps the count balanced on both paths. With one reference from the registry and one from
    // the owner, a removal outside a dispatch goes 2, 3, 2, 1. Inside one it goes 2, 3, 2, and the
    // clean-up brings it to 1 when the listener leaves the list.
    listener->retain();
    listener->setRegistered(false);
    if (Node* node = listener->getAssociatedNode()) {
      dissociateNodeAndEventListener(node, listener);
      listener->setAssociatedNode(nullptr);
    }
    if (_inDispatch == 0) {
      listeners->erase(position);
      listener->release();
    } else {
      _toRemovedListeners.push_back(listener);
    }
    return true;
  };

  bool isFound = false;
  for (auto entry = _listenerMap.begin(); entry != _listenerMap.end();) {
    EventListenerVector* listeners = entry->second.get();
    bool foundHere = false;
    if (removeFrom(listeners->getSceneGraphPriorityListeners())) {
      foundHere = true;
      setDirty(entry->first, SCENE_GRAPH_PRIORITY);
    } else if (removeFrom(listeners->getFixedPriorityListeners())) {
      foundHere = true;
      // Removal keeps the rest in order but shifts the boundary between negative and positive
      // priorities. After -2, -1, 3 loses its first entry the boundary must drop from 2 to 1, or 3
      // would be called ahead of the node-bound listeners. The sort recomputes it.
      setDirty(entry->first, FIXED_PRIORITY);
    }
    if (listeners->empty()) {
      // The flag goes first because entry->first is destroyed with the map entry. During a
      // dispatch the lists keep their removed listeners, so the list being walked is not empty
      // here and survives.
      _priorityDirtyFlagMap.erase(entry->first);
      entry = _listenerMap.erase(entry);
    } else {
      ++entry;
    }
    if (foundHere) {
      isFound = true;
      break;
    }
  }

  if (isFound) {
    // The registry's reference; while dispatching the waiting list still holds one.
    listener->release();
    return;
  }
  // A listener added during the current dispatch is in no list and linked to no node in the map
  // yet, so leaving the queue and dropping the registry's reference is enough.
  auto queued = std::find(_toAddedListeners.begin(), _toAddedListeners.end(), listener);
  if (queued != _toAddedListeners.end()) {
    listener->setRegistered(false);
    _toAddedListeners.erase(queued);
    listener->release();
  }
}

// Removes the listeners of one ID, both filed and waiting. Outside a dispatch the whole map entry
// goes as well; inside one it has to stay, because a walk may be holding a pointer to its lists.
void EventDispatcher::removeEventListenersForListenerID(const ListenerID& id) {
  // The caller's text may belong to a listener released below.
  const ListenerID listenerID = id;
  auto entry = _listenerMap.find(listenerID);
  if (entry != _listenerMap.end()) {
    // While dispatching, the listeners stay in place unregistered: every walk
    // skips them and the clean-up drops them.
    auto removeAll = [this](std::vector<EventListener*>* listeners) {
      if (listeners == nullptr) return;
      for (auto position = listeners->begin(); position != listeners->end();) {
        EventListener* listener = *position;
        listener->setRegistered(false);
        if (Node* node = listener->getAssociatedNode()) {
          dissociateNodeAndEventListener(node, listener);
          listener->setAssociatedNode(nullptr);
        }
        if (_inDispatch == 0) {
          position = listeners->erase(position);
          listener->release();
        } else {
          ++position;
        }
      }
    };
    removeAll(entry->second->getSceneGraphPriorityListeners());
    removeAll(entry->second->getFixedPriorityListeners());
    _priorityDirtyFlagMap.erase(listenerID);
    if (_inDispatch == 0) _listenerMap.erase(entry);
  }

  // Waiting listeners were never filed, so they must be taken out here too, or the end of the
  // dispatch would register them after all.
  std::erase_if(_toAddedListeners, [&listenerID](EventListener* listener) {
    if (listener->getListenerID() != listenerID) return false;
    listener->setRegistered(false);
    listener->release();
    return true;
  });
}

void EventDispatcher::removeEventListenersForType(EventListener::Type listenerType) {
  switch (listenerType) {
    case EventListener::Type::TOUCH_ONE_BY_ONE:
      removeEventListenersForListenerID(EventListenerTouchOneByOne::LISTENER_ID);
      break;
    case EventListener::Type::TOUCH_ALL_AT_ONCE:
      removeEventListenersForListenerID(EventListenerTouchAllAtOnce::LISTENER_ID);
      break;
    case EventListener::Type::KEYBOARD:
      removeEventListenersForListenerID(EventListenerKeyboard::LISTENER_ID);
      break;
    case EventListener::Type::MOUSE:
      removeEventListenersForListenerID(EventListenerMouse::LISTENER_ID);
      break;
    case EventListener::Type::ACCELERATION:
      removeEventListenersForListenerID(EventListenerAcceleration::LISTENER_ID);
      break;
    default:
      // Types without a case above are left registered. Custom listeners are filed under their
      // event names, so removeCustomEventListeners takes the name instead.
      break;
  }
}

void EventDispatcher::removeCustomEventListeners(const std::string& customEventName) {
  removeEventListenersForListenerID(customEventName);
}

void EventDispatcher::removeAllEventListeners() {
  // Stays true while no internal ID is found in the map. One such entry is enough to forbid the
  // final clear, which would otherwise destroy its list without releasing the listeners in it.
  bool cleanMap = true;
  std::vector<ListenerID> toRemove;
  for (const auto& entry : _listenerMap) {
    if (_internalCustomListenerIDs.count(entry.first) != 0) {
      cleanMap = false;
    } else {
      toRemove.push_back(entry.first);
    }
  }
  // The IDs were collected first because each removal can erase the map entry that a direct loop
  // would be standing on.
  for (const ListenerID& listenerID : toRemove) removeEventListenersForListenerID(listenerID);
  if (_inDispatch == 0 && cleanMap) _listenerMap.clear();
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
  // Both containers hold plain node pointers. Dropping the target here keeps a later sort or dirty
  // pass from meeting a node that has since been destroyed.
  _nodePriorityMap.erase(target);
  _dirtyNodes.erase(target);

  auto bound = _nodeListenersMap.find(target);
  if (bound != _nodeListenersMap.end()) {
    // Each removal edits the node's vector, so walk a copy.
    const std::vector<EventListener*> listeners = *bound->second;
    for (EventListener* listener : listeners) removeEventListener(listener);
  }

  // Listeners that wait for a dispatch to end are not in _nodeListenersMap yet, so they are
  // matched by their associated node.
  std::erase_if(_toAddedListeners, [target](EventListener* listener) {
    if (listener->getAssociatedNode() != target) return false;
    listener->setAssociatedNode(nullptr);
    listener->setRegistered(false);
    listener->release();
    return true;
  });

  if (recursive) {
    for (Node* child : target->getChildren()) {
      if (child != nullptr) removeEventListenersForTarget(child, true);
    }
  }
}

// ---- Node state ----

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
  setPausedForTarget(target, true, recursive);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
  setPausedForTarget(target, false, recursive);
}

// Sets the paused state of the node's listeners, including those still waiting to be added, and
// with recursive set does the same for the whole subtree. isOfferable reads the state before each
// call, so pausing from a callback already affects the listeners still ahead in the current walk.
void EventDispatcher::setPausedForTarget(Node* target, bool paused, bool recursive) {
  auto bound = _nodeListenersMap.find(target);
  if (bound != _nodeListenersMap.end()) {
    for (EventListener* listener : *bound->second) listener->setPaused(paused);
  }
  for (EventListener* listener : _toAddedListeners) {
    if (listener->getAssociatedNode() == target) listener->setPaused(paused);
  }
  // A resumed node may have moved while it was away.
  if (!paused) setDirtyForNode(target);
  if (recursive) {
    for (Node* child : target->getChildren()) {
      if (child != nullptr) setPausedForTarget(child, paused, true);
    }
  }
}

// Notes the node and its descendants for a new sort, since a change to a parent also moves its
// children in the drawing order. Nodes without listeners are skipped but still descended into.
// Repeated changes between two dispatches cost set insertions and no sorting.
void EventDispatcher::setDirtyForNode(Node* node) {
  if (_nodeListenersMap.count(node) != 0) _dirtyNodes.insert(node);
  for (Node* child : node->getChildren()) {
    if (child != nullptr) setDirtyForNode(child);
  }
}

// ---- Queries ----

bool EventDispatcher::hasEventListener(const ListenerID& listenerID) const {
  // Reads the map alone: a listener added during a dispatch counts once the outermost dispatch has
  // filed it.
  return _listenerMap.count(listenerID) != 0;
}

// Returns null for an ID without a list. The map keeps ownership, so the pointer is valid only
// until the entry is erased.
EventDispatcher::EventListenerVector* EventDispatcher::getListeners(const ListenerID& listenerID) const {
  auto found = _listenerMap.find(listenerID);
  return found != _listenerMap.end() ? found->second.get() : nullptr;
}

// ---- Ordering ----

void EventDispatcher::updateDirtyFlagForSceneGraph() {
  // Turns changed nodes into dirty listener IDs. It has to run before sortEventListeners, which
  // looks at the ID flags and not at the nodes.
  if (_dirtyNodes.empty()) return;
  for (Node* node : _dirtyNodes) {
    auto bound = _nodeListenersMap.find(node);
    // The node may have lost its last listener since it was marked.
    if (bound == _nodeListenersMap.end()) continue;
    for (EventListener* listener : *bound->second) setDirty(listener->getListenerID(), SCENE_GRAPH_PRIORITY);
  }
  _dirtyNodes.clear();
}

void EventDispatcher::sortEventListeners(const ListenerID& listenerID) {
  auto found = _priorityDirtyFlagMap.find(listenerID);
  if (found == _priorityDirtyFlagMap.end() || found->second == NONE) return;
  const uint32_t dirtyFlag = found->second;
  // Cleared before sorting, so that the branch without a running scene can set its flag again and
  // have it last.
  found->second = NONE;

  if ((dirtyFlag & FIXED_PRIORITY) != 0) sortEventListenersOfFixedPriority(listenerID);
  if ((dirtyFlag & SCENE_GRAPH_PRIORITY) != 0) {
    if (Scene* root = runningScene()) {
      sortEventListenersOfSceneGraphPriority(listenerID, root);
    } else {
      // Without a scene there is no drawing order yet: sort when one runs.
      _priorityDirtyFlagMap[listenerID] = SCENE_GRAPH_PRIORITY;
    }
  }
}

// Sorts ascending and records where the priorities stop being negative. For 5, -2, 1, -7 the list
// becomes -7, -2, 1, 5 and the boundary is 2: two listeners run before the node-bound ones, two
// after. With no negative priority it is 0, with only negative ones the list's size.
void EventDispatcher::sortEventListenersOfFixedPriority(const ListenerID& listenerID) {
  EventListenerVector* listeners = getListeners(listenerID);
  if (listeners == nullptr) return;
  std::vector<EventListener*>* fixed = listeners->getFixedPriorityListeners();
  if (fixed == nullptr) return;

  // Stable, so equal priorities keep the order in which they were registered.
  std::stable_sort(fixed->begin(), fixed->end(), [](const EventListener* a, const EventListener* b) {
    return a->getFixedPriority() < b->getFixedPriority();
  });
  auto firstAboveZero = std::find_if(fixed->begin(), fixed->end(), [](const EventListener* listener) {
    return listener->getFixedPriority() >= 0;
  });
  listeners->setGt0Index(firstAboveZero - fixed->begin());
}

// Numbers the nodes under rootNode in drawing order and sorts the listeners by falling number, so
// what is drawn on top is asked first. The numbers are rebuilt from scratch on each call.
// Listeners on the same node share a number and keep their registration order.
void EventDispatcher::sortEventListenersOfSceneGraphPriority(const ListenerID& listenerID, Node* rootNode) {
  EventListenerVector* listeners = getListeners(listenerID);
  if (listeners == nullptr) return;
  std::vector<EventListener*>* sceneGraph = listeners->getSceneGraphPriorityListeners();
  if (sceneGraph == nullptr) return;

  _nodePriorityIndex = 0;
  _nodePriorityMap.clear();
  visitTarget(rootNode, true);

  // Nodes drawn later come first. A node the walk did not reach (outside the
  // running scene, or gone with a removed listener) reads 0 and comes last.
  // Each node's number is looked up once, not once per comparison.
  std::vector<std::pair<int, EventListener*>> keyed;
  keyed.reserve(sceneGraph->size());
  for (EventListener* listener : *sceneGraph) {
    keyed.emplace_back(_nodePriorityMap[listener->getAssociatedNode()], listener);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) (*sceneGraph)[i] = keyed[i].second;
}

// Collects the nodes with listeners in drawing order; the root call then numbers them. With equal
// global Z, a root with child A at local Z -1 and child B at local Z 1 gives A 1, the root 2 and B
// 3, so the listeners are called for B, the root, then A.
void EventDispatcher::visitTarget(Node* node, bool isRootNode) {
  // The split below stops at the first child that is not under local Z 0, which is right only when
  // the children are sorted.
  node->sortAllChildren();
  const std::vector<Node*>& children = node->getChildren();
  const bool hasListeners = _nodeListenersMap.count(node) != 0;

  // The drawing order: children below local Z 0, the node itself, then the rest.
  size_t index = 0;
  for (; index < children.size(); ++index) {
    Node* child = children[index];
    if (child == nullptr || child->getLocalZOrder() >= 0) break;
    visitTarget(child, false);
  }
  if (hasListeners) _globalZOrderNodeMap[node->getGlobalZOrder()].push_back(node);
  for (; index < children.size(); ++index) {
    if (Node* child = children[index]) visitTarget(child, false);
  }

  if (!isRootNode) return;
  // Global Z order outranks the tree: number the nodes by it, ties in drawing order.
  for (const auto& [globalZOrder, nodes] : _globalZOrderNodeMap) {
    for (Node* ordered : nodes) _nodePriorityMap[ordered] = ++_nodePriorityIndex;
  }
  // The map is shared by the whole recursion, so it must be empty before the next walk or its
  // nodes would be numbered twice.
  _globalZOrderNodeMap.clear();
}

// ---- Dispatch ----

void EventDispatcher::dispatchEvent(Event* event) {
  // While disabled, the event is dropped without any sorting or clean-up.
  if (!_isEnabled) return;
  updateDirtyFlagForSceneGraph();
  // From here until return, additions and removals are deferred. The count has to rise before the
  // lists are fetched and walked.
  DispatchDepth depth(_inDispatch);

  if (event->getType() == Event::Type::TOUCH) {
    dispatchTouchEvent(static_cast<EventTouch*>(event));
    return;
  }

  const ListenerID& listenerID = listenerIdForEvent(event);
  sortEventListeners(listenerID);
  if (EventListenerVector* listeners = getListeners(listenerID)) {
    auto onEvent = [event](EventListener* listener) {
      event->setCurrentTarget(listener->getAssociatedNode());
      listener->_onEvent(event);
      // The stop is read after the call, so an event that arrives already stopped still reaches
      // its first offerable listener.
      return event->isStopped();
    };
    // The mouse is pointer input: what it points at depends on the camera.
    if (event->getType() == Event::Type::MOUSE) {
      dispatchTouchEventToListeners(listeners, onEvent);
    } else {
      dispatchEventToListeners(listeners, onEvent);
    }
  }
  // Runs while this dispatch is still counted, so updateListeners sees a depth of 1 for the
  // outermost dispatch and more for a nested one.
  updateListeners(event);
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* optionalUserData) {
  EventCustom event(eventName);
  event.setUserData(optionalUserData);
  dispatchEvent(&event);
}

// The registered check makes a removal take effect at once: a listener removed by a callback is
// still in the list, but it is no longer called.
bool EventDispatcher::isOfferable(const EventListener* listener) {
  return listener->isEnabled() && !listener->isPaused() && listener->isRegistered();
}

Scene* EventDispatcher::runningScene() {
  Director* director = Director::existingInstance();
  return director != nullptr ? director->getRunningScene() : nullptr;
}

// Fixed-priority listeners below 0, from the front. Returns true when the
// callback ended the walk; `index` is left where the walk stopped.
bool EventDispatcher::walkFixedBelowZero(EventListenerVector* listeners, const ListenerCallback& onEvent,
                                         size_t& index) {
  std::vector<EventListener*>* fixed = listeners->getFixedPriorityListeners();
  if (fixed == nullptr) return false;
  // The boundary is read again at each step; the lists cannot shrink while
  // dispatching, so the checked access never fails.
  for (; static_cast<int64_t>(index) < listeners->getGt0Index(); ++index) {
    EventListener* listener = fixed->at(index);
    if (isOfferable(listener) && onEvent(listener)) return true;
  }
  return false;
}

// Fixed-priority listeners from `index` up to the size when this phase starts.
bool EventDispatcher::walkFixedAboveZero(EventListenerVector* listeners, const ListenerCallback& onEvent,
                                         size_t index) {
  std::vector<EventListener*>* fixed = listeners->getFixedPriorityListeners();
  if (fixed == nullptr) return false;
  const size_t size = fixed->size();
  for (; index < size; ++index) {
    EventListener* listener = fixed->at(index);
    if (isOfferable(listener) && onEvent(listener)) return true;
  }
  return false;
}

void EventDispatcher::dispatchEventToListeners(EventListenerVector* listeners,
                                               const ListenerCallback& onEvent) {
  // Carries the position from the first phase to the last. With fixed priorities -5, 2, 7 the
  // first walk leaves it at 1, and the last one resumes at priority 2 after the node-bound
  // listeners have had their turn.
  size_t index = 0;
  if (walkFixedBelowZero(listeners, onEvent, index)) return;

  if (std::vector<EventListener*>* sceneGraph = listeners->getSceneGraphPriorityListeners()) {
    for (size_t i = 0; i < sceneGraph->size(); ++i) {
      EventListener* listener = (*sceneGraph)[i];
      if (isOfferable(listener) && onEvent(listener)) return;
    }
  }

  walkFixedAboveZero(listeners, onEvent, index);
}

// ---- Clean-up ----

void EventDispatcher::updateListeners(Event* event) {
  // Only the outermost dispatch tidies up: inner ones run inside its walk.
  if (_inDispatch > 1) return;

  // Releases the listeners of one ID that were unregistered during the dispatch and discards a
  // list that ends up empty.
  auto dropUnregistered = [this](const ListenerID& listenerID) {
    EventListenerVector* listeners = getListeners(listenerID);
    if (listeners == nullptr) return;
    auto drop = [this](std::vector<EventListener*>* list) {
      if (list == nullptr) return;
      std::erase_if(*list, [this](EventListener* listener) {
        if (listener->isRegistered()) return false;
        auto waiting = std::find(_toRemovedListeners.begin(), _toRemovedListeners.end(), listener);
        // Its entry in the removal queue goes too, or cleanToRemovedListeners would release the
        // same reference again.
        if (waiting != _toRemovedListeners.end()) _toRemovedListeners.erase(waiting);
        listener->release();
        return true;
      });
    };
    drop(listeners->getSceneGraphPriorityListeners());
    if (listeners->getSceneGraphPriorityListeners() && listeners->getSceneGraphPriorityListeners()->empty()) {
      listeners->clearSceneGraphListeners();
    }
    drop(listeners->getFixedPriorityListeners());
    if (listeners->getFixedPriorityListeners() && listeners->getFixedPriorityListeners()->empty()) {
      listeners->clearFixedListeners();
    }
  };

  if (event->getType() == Event::Type::TOUCH) {
    // A touch event concerns two listener IDs, so both lists are tidied.
    dropUnregistered(EventListenerTouchOneByOne::LISTENER_ID);
    dropUnregistered(EventListenerTouchAllAtOnce::LISTENER_ID);
  } else {
    dropUnregistered(listenerIdForEvent(event));
  }

  for (auto entry = _listenerMap.begin(); entry != _listenerMap.end();) {
    if (entry->second->empty()) {
      _priorityDirtyFlagMap.erase(entry->first);
      entry = _listenerMap.erase(entry);
    } else {
      ++entry;
    }
  }

  if (!_toAddedListeners.empty()) {
    // Filed after the walk is over, so a listener added by a callback does not receive the event
    // that caused it. The dirty flags set here make the next dispatch put it in its place.
    for (EventListener* listener : _toAddedListeners) forceAddEventListener(listener);
    _toAddedListeners.clear();
  }

  if (!_toRemovedListeners.empty()) cleanToRemovedListeners();
}

// Handles the removed listeners that the pass over the event's own ID did not reach, such as a
// keyboard listener removed by a mouse callback. Each is taken out of its list and its reference
// released.
void EventDispatcher::cleanToRemovedListeners() {
  for (EventListener* listener : _toRemovedListeners) {
    EventListenerVector* listeners = getListeners(listener->getListenerID());
    if (listeners == nullptr) {
      listener->release();
      continue;
    }
    std::vector<EventListener*>* sceneGraph = listeners->getSceneGraphPriorityListeners();
    std::vector<EventListener*>* fixed = listeners->getFixedPriorityListeners();
    size_t erased = 0;
    for (std::vector<EventListener*>* list : {sceneGraph, fixed}) {
      if (list == nullptr) continue;
      auto position = std::find(list->begin(), list->end(), listener);
      if (position == list->end()) continue;
      list->erase(position);
      ++erased;
    }
    // The listener has already left its lists, so just the reference kept for the waiting list
    // remains to be given up.
    if (erased == 0) {
      listener->release();
      continue;
    }
    if (sceneGraph != nullptr && sceneGraph->empty()) listeners->clearSceneGraphListeners();
    if (fixed != nullptr && fixed->empty()) listeners->clearFixedListeners();
    for (size_t i = 0; i < erased; ++i) listener->release();
  }
  _toRemovedListeners.clear();
}

}  // namespace engine
