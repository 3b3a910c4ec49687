// The time-over screen, pushed over the running screen when a student's
// daily play time is used up: one fixed box with the message, a picture and
// a Quit button that ends the application. Nothing else closes it: no close
// button, Escape and taps outside the box do nothing. It stays until the
// application quits or the day changes on the application clock, which sends
// the whole application back to its first screen with a new play period.
#pragma once

#include <cstdint>
#include <string>

#include "ui/PEBaseScene.h"

namespace engine {
class Scene;
}  // namespace engine
class PEButton;

class TimeOverScene : public PEBaseScene {
 public:
  // The daily limit was reached while playing.
  static constexpr uint8_t kReasonLimitReached = 1;

  // The Scene holding a new screen for the reason (its low 8 bits), without
  // the screen when it cannot be built; null only when no Scene can be made.
  // The caller pushes it.
  static engine::Scene* createScene(int reason);

  ~TimeOverScene() override;

  // The base scene's frame, then the check for a new day.
  void update(float delta) override;
  bool init() override;
  std::string getClassName() override { return "TimeOverScene"; }
  engine::Color4B getRootColor() override { return {237, 232, 219, 255}; }
  void relayout() override;

  uint8_t getReason() const { return reason; }
  PEButton* getQuitButton() const { return quitButton_; }

 private:
  uint8_t reason = kReasonLimitReached;
  PEButton* quitButton_ = nullptr;
};
