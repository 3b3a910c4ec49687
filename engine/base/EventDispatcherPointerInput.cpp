// Pointer input: touches go one by one to the listeners that may claim and
// swallow them, then together to the all-at-once listeners; touches and mouse
// events reach node-bound listeners once per visible camera showing the node.
#include <algorithm>
#include <iterator>

#include "engine/2d/Camera.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchAllAtOnce.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/EventTouch.h"

namespace engine {

namespace {

// Resets the visiting camera however the walk ends.
class VisitingCameraScope {
 public:
  VisitingCameraScope() = default;
  ~VisitingCameraScope() { Camera::setVisitingCamera(nullptr); }
  VisitingCameraScope(const VisitingCameraScope&) = delete;
  VisitingCameraScope& operator=(const VisitingCameraScope&) = delete;
};

}  // namespace

void EventDispatcher::dispatchTouchEventToListeners(EventListenerVector* listeners,
                                                    const ListenerCallback& onEvent) {
  size_t index = 0;
  if (walkFixedBelowZero(listeners, onEvent, index)) return;

  Scene* scene = runningScene();
  std::vector<EventListener*>* sceneGraph = listeners->getSceneGraphPriorityListeners();
  if (scene != nullptr && sceneGraph != nullptr) {
    // Who may receive, and through which cameras, is fixed when the walk
    // starts: callbacks that pause listeners or add cameras change the next walk.
    std::vector<EventListener*> snapshot;
    snapshot.reserve(sceneGraph->size());
    std::copy_if(sceneGraph->begin(), sceneGraph->end(), std::back_inserter(snapshot), isOfferable);
    const std::vector<Camera*> cameras = scene->getCameras();

    VisitingCameraScope cameraScope;
    // The camera drawn last shows what lies on top.
    for (auto camera = cameras.rbegin(); camera != cameras.rend(); ++camera) {
      if (!(*camera)->isVisible()) continue;
      Camera::setVisitingCamera(*camera);
      const uint32_t cameraFlag = (*camera)->getCameraFlag();
      for (EventListener* listener : snapshot) {
        // A listener removed meanwhile has lost its node.
        Node* node = listener->getAssociatedNode();
        if (node == nullptr || (node->getCameraMask() & cameraFlag) == 0) continue;
        if (onEvent(listener)) return;
      }
    }
  }

  walkFixedAboveZero(listeners, onEvent, index);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
  sortEventListeners(EventListenerTouchOneByOne::LISTENER_ID);
  sortEventListeners(EventListenerTouchAllAtOnce::LISTENER_ID);
  EventListenerVector* oneByOneListeners = getListeners(EventListenerTouchOneByOne::LISTENER_ID);
  EventListenerVector* allAtOnceListeners = getListeners(EventListenerTouchAllAtOnce::LISTENER_ID);
  if (oneByOneListeners == nullptr && allAtOnceListeners == nullptr) return;

  // Swallowed touches are withheld from the all-at-once listeners; without
  // any, the list need not be kept.
  const bool needsMutableSet = oneByOneListeners != nullptr && allAtOnceListeners != nullptr;
  const std::vector<Touch*>& originalTouches = event->getTouches();
  std::vector<Touch*> mutableTouches(originalTouches);
  size_t position = 0;
  const EventTouch::EventCode eventCode = event->getEventCode();

  if (oneByOneListeners != nullptr) {
    for (size_t t = 0; t < originalTouches.size(); ++t) {
      Touch* touch = originalTouches[t];
      bool isSwallowed = false;
      auto onTouchEvent = [&](EventListener* baseListener) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(baseListener);
        if (!listener->isRegistered()) return false;
        event->setCurrentTarget(listener->getAssociatedNode());
        const bool isClaimed = deliverTouch(listener, touch, event, eventCode);
        if (event->isStopped()) {
          updateListeners(event);
          return true;
        }
        if (isClaimed && listener->isRegistered() && listener->isSwallowTouches()) {
          if (needsMutableSet) {
            mutableTouches.erase(mutableTouches.begin() + static_cast<std::ptrdiff_t>(position));
            isSwallowed = true;
          }
          return true;
        }
        // A listener that claims without swallowing lets the touch pass on.
        return false;
      };
      dispatchTouchEventToListeners(oneByOneListeners, onTouchEvent);
      if (event->isStopped()) return;
      if (!isSwallowed) ++position;
    }
  }

  if (allAtOnceListeners != nullptr && !mutableTouches.empty()) {
    auto onTouchesEvent = [&](EventListener* baseListener) {
      auto* listener = static_cast<EventListenerTouchAllAtOnce*>(baseListener);
      if (!listener->isRegistered()) return false;
      event->setCurrentTarget(listener->getAssociatedNode());
      // Indexed by the event code; other codes call nothing.
      const EventListenerTouchAllAtOnce::TouchesCallback* const byCode[] = {
          &listener->onTouchesBegan, &listener->onTouchesMoved, &listener->onTouchesEnded,
          &listener->onTouchesCancelled};
      const auto code = static_cast<size_t>(eventCode);
      if (code < std::size(byCode) && *byCode[code]) (*byCode[code])(mutableTouches, event);
      if (event->isStopped()) {
        updateListeners(event);
        return true;
      }
      return false;
    };
    dispatchTouchEventToListeners(allAtOnceListeners, onTouchesEvent);
    if (event->isStopped()) return;
  }

  updateListeners(event);
}

bool EventDispatcher::deliverTouch(EventListenerTouchOneByOne* listener, Touch* touch, EventTouch* event,
                                   EventTouch::EventCode eventCode) {
  std::vector<Touch*>& claimed = listener->_claimedTouches;
  if (eventCode == EventTouch::EventCode::BEGAN) {
    if (!listener->onTouchBegan) return false;
    const bool isClaimed = listener->onTouchBegan(touch, event);
    // A listener that unregistered itself in its callback does not keep the touch.
    if (isClaimed && listener->isRegistered()) claimed.push_back(touch);
    return isClaimed;
  }

  // Later phases reach only the listeners that claimed this very touch object.
  if (std::find(claimed.begin(), claimed.end(), touch) == claimed.end()) return false;
  using Callback = std::function<void(Touch*, Event*)>;
  Callback* callback = nullptr;
  bool endsTouch = false;
  switch (eventCode) {
    case EventTouch::EventCode::MOVED:
      callback = &listener->onTouchMoved;
      break;
    case EventTouch::EventCode::ENDED:
      callback = &listener->onTouchEnded;
      endsTouch = true;
      break;
    case EventTouch::EventCode::CANCELLED:
      callback = &listener->onTouchCancelled;
      endsTouch = true;
      break;
    default:
      return true;
  }
  const bool hasCallback = static_cast<bool>(*callback);
  if (hasCallback) (*callback)(touch, event);
  // A listener removed by its own callback keeps its claimed touches.
  if (endsTouch && (listener->isRegistered() || !hasCallback)) {
    auto ended = std::find(claimed.begin(), claimed.end(), touch);
    if (ended != claimed.end()) claimed.erase(ended);
  }
  return true;
}

}  // namespace engine
