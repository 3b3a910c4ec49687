#include "engine/2d/Animate.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/2d/Animation.h"
#include "engine/2d/Autoreleased.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Shows the frame without disturbing the sprite's blend function, which a
// frame of another texture would otherwise reset.
void showFrame(Sprite* sprite, SpriteFrame* frame) {
  const BlendFunc blend = sprite->getBlendFunc();
  sprite->setSpriteFrame(frame);
  sprite->setBlendFunc(blend);
}

}  // namespace

Animate* Animate::create(Animation* animation) {
  return autoreleasedAfter(new (std::nothrow) Animate(),
                           [animation](Animate* made) { return made->initWithAnimation(animation); });
}

Animate::~Animate() {
  if (_animation != nullptr) _animation->release();
  if (_origFrame != nullptr) _origFrame->release();
  if (_frameDisplayedEvent != nullptr) _frameDisplayedEvent->release();
}

bool Animate::initWithAnimation(Animation* animation) {
  if (animation == nullptr) {
    log("Animate::initWithAnimation: argument Animation must be non-nullptr");
    return false;
  }
  const float singleDuration = animation->getDuration();
  if (!ActionInterval::initWithDuration(singleDuration * static_cast<float>(animation->getLoops())))
    return false;
  _nextFrame = 0;
  setAnimation(animation);
  _origFrame = nullptr;
  _executedLoops = 0;

  // Entry i starts at the units before it over the total. Taking the share of
  // units directly, rather than through seconds, keeps the split times
  // numbers when the units or the seconds per unit add up to 0: every entry
  // then starts at once and the pass ends on the last one.
  const float total = animation->getTotalDelayUnits();
  _splitTimes.clear();
  _splitTimes.reserve(animation->getFrames().size());
  float accumulated = 0.0f;
  for (const AnimationFrame* entry : animation->getFrames()) {
    _splitTimes.push_back(total > 0.0f ? accumulated / total : 0.0f);
    accumulated += entry->getDelayUnits();
  }
  return true;
}

void Animate::setAnimation(Animation* animation) {
  if (_animation == animation) return;
  if (animation != nullptr) animation->retain();
  if (_animation != nullptr) _animation->release();
  _animation = animation;
}

Animate* Animate::clone() const { return create(_animation->clone()); }

Animate* Animate::reverse() const {
  Vector<AnimationFrame*> reversed;
  const Vector<AnimationFrame*>& entries = _animation->getFrames();
  for (size_t i = entries.size(); i-- > 0 && entries.at(i) != nullptr;)
    reversed.pushBack(entries.at(i)->clone());
  Animation* animation = Animation::create(reversed, _animation->getDelayPerUnit(), _animation->getLoops());
  animation->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
  return create(animation);
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (_origFrame != nullptr) {
    _origFrame->release();
    _origFrame = nullptr;
  }
  auto* sprite = dynamic_cast<Sprite*>(target);
  if (_animation->getRestoreOriginalFrame() && sprite != nullptr) {
    _origFrame = sprite->getSpriteFrame();
    if (_origFrame != nullptr) _origFrame->retain();
  }
  _nextFrame = 0;
  _executedLoops = 0;
}

void Animate::stop() {
  auto* sprite = dynamic_cast<Sprite*>(_target);
  if (_animation->getRestoreOriginalFrame() && sprite != nullptr && _origFrame != nullptr) {
    showFrame(sprite, _origFrame);
  }
  ActionInterval::stop();
}

void Animate::update(float t) {
  if (t < 1.0f) {
    t *= static_cast<float>(_animation->getLoops());
    const auto loopNumber = static_cast<uint32_t>(t);
    if (loopNumber > _executedLoops) {
      _nextFrame = 0;
      ++_executedLoops;
    }
    t = t - std::trunc(t);
  }
  // Only the entries that had split times when the action was made are
  // played, should the animation have grown since.
  const size_t count = std::min(_animation->getFrames().size(), _splitTimes.size());
  for (size_t i = static_cast<size_t>(_nextFrame); i < count; ++i) {
    if (_splitTimes[i] > t) break;
    showEntry(i);
    _nextFrame = static_cast<int32_t>(i + 1);
  }
}

void Animate::showEntry(size_t index) {
  // Only sprites have frames to show.
  auto* sprite = dynamic_cast<Sprite*>(_target);
  if (sprite == nullptr) return;
  const AnimationFrame* entry = _animation->getFrames().at(index);
  showFrame(sprite, entry->getSpriteFrame());
  if (entry->getUserInfo().empty()) return;
  if (_frameDisplayedEvent == nullptr) _frameDisplayedEvent = new EventCustom(kFrameDisplayedEvent);
  _frameDisplayedEventInfo.target = _target;
  _frameDisplayedEventInfo.userInfo = &entry->getUserInfo();
  _frameDisplayedEvent->setUserData(&_frameDisplayedEventInfo);
  Director::getInstance()->getEventDispatcher()->dispatchEvent(_frameDisplayedEvent);
}

}  // namespace engine
