// One entry of a frame animation: the sprite frame to show, how many time
// units it lasts, and the user data announced when it is shown.
#pragma once

#include "engine/base/Clonable.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace engine {

class Node;
class SpriteFrame;

class AnimationFrame : public Ref, public Clonable {
 public:
  // What listeners of "AnimationFrameDisplayedNotification" receive as the
  // event's user data; valid only while the event is dispatched.
  struct DisplayedInfo {
    Node* target = nullptr;
    const ValueMap* userInfo = nullptr;
  };

  static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);

  AnimationFrame() = default;
  ~AnimationFrame() override;
  AnimationFrame(const AnimationFrame&) = delete;
  AnimationFrame& operator=(const AnimationFrame&) = delete;

  bool initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);

  SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
  void setSpriteFrame(SpriteFrame* frame);
  float getDelayUnits() const { return _delayUnits; }
  void setDelayUnits(float delayUnits) { _delayUnits = delayUnits; }
  const ValueMap& getUserInfo() const { return _userInfo; }
  void setUserInfo(const ValueMap& userInfo) { _userInfo = userInfo; }

  // A clone of the sprite frame with the same units and user data.
  AnimationFrame* clone() const override;

 private:
  SpriteFrame* _spriteFrame = nullptr;  // retained
  float _delayUnits = 0.0f;
  ValueMap _userInfo;
};

using AnimationFrameDisplayedInfo = AnimationFrame::DisplayedInfo;

}  // namespace engine
