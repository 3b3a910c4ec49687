// The time-over screen, pushed over the running screen when a student's
// daily play time is used up. It stays until the day changes on the
// application clock, which sends the whole application back to its first
// screen with a new play period.
//
// Stand-in: it shows the message only; the screen with its picture and its
// quit button comes with the settings screens.
#pragma once

#include <cstdint>
#include <string>

#include "ui/PEBaseScene.h"

namespace engine {
class Scene;
}  // namespace engine

class TimeOverScene : public PEBaseScene {
 public:
  // The daily limit was reached while playing.
  static constexpr uint8_t kReasonLimitReached = 1;

  // An engine scene holding a new screen for the reason (its low 8 bits);
  // null when it cannot be built. The caller pushes it.
  static engine::Scene* createScene(int reason);

  bool init() override;
  // The base scene's frame, then the check for a new day.
  void update(float delta) override;
  std::string getClassName() override { return "TimeOverScene"; }
  engine::Color4B getRootColor() override { return {237, 232, 219, 255}; }

  uint8_t getReason() const { return reason; }

 private:
  uint8_t reason = kReasonLimitReached;
};
