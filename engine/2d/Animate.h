// Plays a frame animation on a sprite: each entry's sprite frame is shown
// from its split time on, the entries are played the animation's number of
// passes, and entries that carry user data announce themselves with the
// custom event "AnimationFrameDisplayedNotification" (user data: an
// AnimationFrame::DisplayedInfo).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/2d/ActionInterval.h"
#include "engine/2d/AnimationFrame.h"

namespace engine {

class Animation;
class EventCustom;
class SpriteFrame;

class Animate : public ActionInterval {
 public:
  static constexpr const char* kFrameDisplayedEvent = "AnimationFrameDisplayedNotification";

  // Null, with a line in the log, for a null animation.
  static Animate* create(Animation* animation);

  Animate() = default;
  ~Animate() override;

  bool initWithAnimation(Animation* animation);

  Animation* getAnimation() const { return _animation; }
  void setAnimation(Animation* animation);
  // Where in one pass (0 … 1) each entry is first shown.
  const std::vector<float>& getSplitTimes() const { return _splitTimes; }
  uint32_t getExecutedLoops() const { return _executedLoops; }

  Animate* clone() const override;
  // The entries' clones last first, with the same timing, loops and restore flag.
  Animate* reverse() const override;
  void startWithTarget(Node* target) override;
  // Puts the original frame back when the animation asks for it.
  void stop() override;
  void update(float t) override;

 private:
  void showEntry(size_t index);

  Animation* _animation = nullptr;  // retained
  std::vector<float> _splitTimes;
  int32_t _nextFrame = 0;
  uint32_t _executedLoops = 0;
  SpriteFrame* _origFrame = nullptr;            // retained
  EventCustom* _frameDisplayedEvent = nullptr;  // owned, made on first use
  AnimationFrame::DisplayedInfo _frameDisplayedEventInfo;
};

}  // namespace engine
