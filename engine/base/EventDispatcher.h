// Keeps every registered event listener and delivers events to them in a
// defined order.
//
// For each listener ID (one per built-in event kind, or the event name for
// custom events) the order is: fixed priorities below 0 ascending, then the
// listeners bound to nodes (top-most drawn node first), then fixed priorities
// above 0 ascending. Sorting is lazy: a change only marks the ID dirty and the
// ID is sorted when its next event is dispatched. Listeners may be added and
// removed from inside callbacks: such changes wait until the outermost
// dispatch ends. Pointer input (touches and mouse) reaches node-bound
// listeners once per visible camera that shows the node.
//
// Main thread only. The dispatcher holds a reference on every registered
// listener and none on nodes: a node removes its listeners before it dies.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/EventListener.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Ref.h"

namespace engine {

class Event;
class EventCustom;
class EventListenerCustom;
class EventListenerTouchOneByOne;
class Node;
class Scene;
class Touch;

class EventDispatcher : public Ref {
 public:
  using ListenerID = EventListener::ListenerID;

  // The listeners of one ID: fixed-priority ones and node-bound ones, each
  // vector made on first use.
  class EventListenerVector {
   public:
    EventListenerVector() = default;
    ~EventListenerVector() { clear(); }
    EventListenerVector(const EventListenerVector&) = delete;
    EventListenerVector& operator=(const EventListenerVector&) = delete;

    size_t size() const;
    bool empty() const;
    // Fixed priority 0 means bound to a node.
    void push_back(EventListener* listener);
    void clearSceneGraphListeners() { _sceneGraphListeners.reset(); }
    void clearFixedListeners() { _fixedListeners.reset(); }
    void clear();

    std::vector<EventListener*>* getFixedPriorityListeners() const { return _fixedListeners.get(); }
    std::vector<EventListener*>* getSceneGraphPriorityListeners() const { return _sceneGraphListeners.get(); }
    // After a fixed-priority sort: how many fixed listeners lie below 0, which
    // is also where those above 0 begin.
    int64_t getGt0Index() const { return _gt0Index; }
    void setGt0Index(int64_t index) { _gt0Index = index; }

   private:
    std::unique_ptr<std::vector<EventListener*>> _fixedListeners;
    std::unique_ptr<std::vector<EventListener*>> _sceneGraphListeners;
    int64_t _gt0Index = 0;
  };

  // Which ordering of an ID must be rebuilt; bits.
  enum DirtyFlag : uint32_t {
    NONE = 0,
    FIXED_PRIORITY = 1,
    SCENE_GRAPH_PRIORITY = 2,
  };

  EventDispatcher();
  ~EventDispatcher() override;

  // ---- Registration ----
  // Ordered by where the node is drawn; paused while the node is not running.
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  // Lower numbers come first; 0 is reserved for node-bound listeners.
  void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
  // Registers with fixed priority 1. Returns the listener even when it could
  // not be registered (an empty callback).
  EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                              const std::function<void(EventCustom*)>& callback);
  // Changes a registered fixed-priority listener's priority; others are left alone.
  void setPriority(EventListener* listener, int fixedPriority);

  // ---- Removal ----
  void removeEventListener(EventListener* listener);
  void removeEventListenersForListenerID(const ListenerID& listenerID);
  void removeEventListenersForType(EventListener::Type listenerType);
  void removeCustomEventListeners(const std::string& customEventName);
  // Keeps the listeners of the internal IDs (foreground, background, renderer recreated).
  void removeAllEventListeners();
  void removeEventListenersForTarget(Node* target, bool recursive = false);

  // ---- Node state ----
  void pauseEventListenersForTarget(Node* target, bool recursive = false);
  void resumeEventListenersForTarget(Node* target, bool recursive = false);
  // The node's and its descendants' listeners are re-sorted at their next dispatch.
  void setDirtyForNode(Node* node);

  // ---- Switch and queries ----
  // While disabled, dispatched events are dropped.
  void setEnabled(bool isEnabled) { _isEnabled = isEnabled; }
  bool isEnabled() const { return _isEnabled; }
  bool hasEventListener(const ListenerID& listenerID) const;
  EventListenerVector* getListeners(const ListenerID& listenerID) const;

  // ---- Dispatch ----
  void dispatchEvent(Event* event);
  // Builds the event on the stack, dispatches it once and drops it.
  void dispatchCustomEvent(const std::string& eventName, void* optionalUserData = nullptr);

 private:
  using ListenerCallback = std::function<bool(EventListener*)>;

  void addEventListener(EventListener* listener);
  void forceAddEventListener(EventListener* listener);
  void associateNodeAndEventListener(Node* node, EventListener* listener);
  void dissociateNodeAndEventListener(Node* node, EventListener* listener);
  void setDirty(const ListenerID& listenerID, DirtyFlag flag);
  void setPausedForTarget(Node* target, bool paused, bool recursive);

  void updateDirtyFlagForSceneGraph();
  void sortEventListeners(const ListenerID& listenerID);
  void sortEventListenersOfFixedPriority(const ListenerID& listenerID);
  void sortEventListenersOfSceneGraphPriority(const ListenerID& listenerID, Node* rootNode);
  void visitTarget(Node* node, bool isRootNode);

  // The plain walk: fixed below 0, node-bound, fixed above 0; stops when the callback says so.
  void dispatchEventToListeners(EventListenerVector* listeners, const ListenerCallback& onEvent);
  // The same, but node-bound listeners are offered once per visible camera showing their node.
  void dispatchTouchEventToListeners(EventListenerVector* listeners, const ListenerCallback& onEvent);
  void dispatchTouchEvent(EventTouch* event);
  // Hands one touch to one one-by-one listener by the event's phase; true when
  // the listener has (or just took) the touch.
  bool deliverTouch(EventListenerTouchOneByOne* listener, Touch* touch, EventTouch* event,
                    EventTouch::EventCode eventCode);

  static bool isOfferable(const EventListener* listener);
  static Scene* runningScene();
  // The fixed-priority phases of both walks: below 0 from the front (leaving
  // `index` where it stopped), then above 0 from `index`. True when the
  // callback ended the walk.
  static bool walkFixedBelowZero(EventListenerVector* listeners, const ListenerCallback& onEvent,
                                 size_t& index);
  static bool walkFixedAboveZero(EventListenerVector* listeners, const ListenerCallback& onEvent,
                                 size_t index);

  void updateListeners(Event* event);
  void cleanToRemovedListeners();

  std::unordered_map<ListenerID, std::unique_ptr<EventListenerVector>> _listenerMap;
  std::unordered_map<ListenerID, uint32_t> _priorityDirtyFlagMap;
  std::unordered_map<Node*, std::unique_ptr<std::vector<EventListener*>>> _nodeListenersMap;
  std::unordered_map<Node*, int> _nodePriorityMap;
  // Scratch of one scene-graph walk; ordered, so equal values (0 and -0) share an entry.
  std::map<float, std::vector<Node*>> _globalZOrderNodeMap;
  std::vector<EventListener*> _toAddedListeners;    // each retained
  std::vector<EventListener*> _toRemovedListeners;  // each retained until the clean-up
  std::unordered_set<Node*> _dirtyNodes;
  int _inDispatch = 0;
  bool _isEnabled = false;
  int _nodePriorityIndex = 0;
  std::set<std::string> _internalCustomListenerIDs;
};

}  // namespace engine
