// The view's touch entry points: raw reports with the caller's ids become
// touch events whose touches carry slot numbers 0 to 14.
//
// The bookkeeping is process-wide, so a touch outlives a view that is replaced
// while a finger is down. Invariant: an id is in the map exactly while its
// slot's bit is set and its slot holds a touch.
#include <cstdint>
#include <map>
#include <new>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "engine/platform/GLView.h"

namespace engine {
namespace {
Touch* s_touches[GLView::kMaxTouches] = {};
uint32_t s_indexBitsUsed = 0;
std::map<intptr_t, int> s_touchIdReorderMap;

// The lowest free slot, marked used; -1 when all are taken.
int takeFreeSlot() {
  for (int slot = 0; slot < GLView::kMaxTouches; ++slot) {
    const uint32_t bit = 1u << slot;
    if ((s_indexBitsUsed & bit) == 0) {
      s_indexBitsUsed |= bit;
      return slot;
    }
  }
  return -1;
}

void freeSlot(int slot) {
  s_touches[slot] = nullptr;
  s_indexBitsUsed &= ~(1u << slot);
}

void dispatch(EventTouch& event) { Director::getInstance()->getEventDispatcher()->dispatchEvent(&event); }
}  // namespace

Vec2 GLView::toViewPoint(float x, float y) const {
  return Vec2((x - _viewPortRect.origin.x) / _scaleX, (y - _viewPortRect.origin.y) / _scaleY);
}

void GLView::handleTouchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[]) {
  EventTouch event;
  std::vector<Touch*> began;
  for (int i = 0; i < count; ++i) {
    if (s_touchIdReorderMap.count(ids[i]) != 0) continue;
    const int slot = takeFreeSlot();
    if (slot < 0) continue;
    auto* touch = new (std::nothrow) Touch();
    const Vec2 point = toViewPoint(xs[i], ys[i]);
    touch->setTouchInfo(slot, point.x, point.y);
    s_touches[slot] = touch;
    s_touchIdReorderMap[ids[i]] = slot;
    began.push_back(touch);
  }
  if (began.empty()) return;
  event.setTouches(began);
  event.setEventCode(EventTouch::EventCode::BEGAN);
  dispatch(event);
}

void GLView::handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[]) {
  handleTouchesMove(count, ids, xs, ys, nullptr, nullptr);
}

void GLView::handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[],
                               const float forces[], const float maxForces[]) {
  EventTouch event;
  std::vector<Touch*> moved;
  for (int i = 0; i < count; ++i) {
    const auto found = s_touchIdReorderMap.find(ids[i]);
    if (found == s_touchIdReorderMap.end()) continue;
    Touch* touch = s_touches[found->second];
    const Vec2 point = toViewPoint(xs[i], ys[i]);
    touch->setTouchInfo(found->second, point.x, point.y, forces != nullptr ? forces[i] : 0.0f,
                        maxForces != nullptr ? maxForces[i] : 0.0f);
    moved.push_back(touch);
  }
  if (moved.empty()) return;
  event.setTouches(moved);
  event.setEventCode(EventTouch::EventCode::MOVED);
  dispatch(event);
}

void GLView::handleTouchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[]) {
  handleTouchesOfEndOrCancel(static_cast<int>(EventTouch::EventCode::ENDED), count, ids, xs, ys);
}

void GLView::handleTouchesCancel(int count, const intptr_t ids[], const float xs[], const float ys[]) {
  handleTouchesOfEndOrCancel(static_cast<int>(EventTouch::EventCode::CANCELLED), count, ids, xs, ys);
}

void GLView::handleTouchesOfEndOrCancel(int eventCode, int count, const intptr_t ids[], const float xs[],
                                        const float ys[]) {
  EventTouch event;
  std::vector<Touch*> ended;
  for (int i = 0; i < count; ++i) {
    const auto found = s_touchIdReorderMap.find(ids[i]);
    if (found == s_touchIdReorderMap.end()) continue;
    const int slot = found->second;
    Touch* touch = s_touches[slot];
    const Vec2 point = toViewPoint(xs[i], ys[i]);
    touch->setTouchInfo(slot, point.x, point.y, 0.0f, 0.0f);
    ended.push_back(touch);
    freeSlot(slot);
    s_touchIdReorderMap.erase(found);
  }
  if (ended.empty()) return;
  event.setTouches(ended);
  event.setEventCode(static_cast<EventTouch::EventCode>(eventCode));
  dispatch(event);
  // Listeners that want a touch beyond its end retain it.
  for (Touch* touch : ended) touch->release();
}

std::vector<Touch*> GLView::getAllTouches() const {
  std::vector<Touch*> touches;
  for (Touch* touch : s_touches) {
    if (touch != nullptr) touches.push_back(touch);
  }
  return touches;
}

}  // namespace engine
