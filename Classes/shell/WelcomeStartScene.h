// The title screen: the logo, "Touch the screen to start!" and a row of seven
// mascots that introduce themselves when tapped. A tap anywhere else goes on
// to the player list, or to the nickname screen while there is no user yet;
// releasing Escape quits. Eight mascot taps in a fixed order within five
// seconds open the tuning form or the developer settings.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/WelcomeScene.h"

namespace engine {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Scene;
class Touch;
}  // namespace engine

class WelcomeStartScene : public WelcomeScene {
 public:
  static constexpr int kMascotCount = 7;
  // Mascot i is the button of tag kMascotTag + i.
  static constexpr int kMascotTag = 1000;
  // The green mascot, who speaks when a URL arrives too early.
  static constexpr int kGreenMascotTag = 1003;
  static constexpr int kGestureLength = 8;
  // The mascot orders that open the tuning form and the developer settings.
  static const std::array<int, kGestureLength> kTuningGesture;
  static const std::array<int, kGestureLength> kDevelopGesture;
  // The colour words of the mascots' images, in index order.
  static const std::array<const char*, kMascotCount> kMascotColours;

  static engine::Scene* createScene();

  ~WelcomeStartScene() override;
  bool init() override;
  std::string getClassName() override { return "WelcomeStartScene"; }
  void onOpenUrl() override;

  bool onTouchBegan_(engine::Touch* touch, engine::Event* event);
  // One mascot tap of the hidden gesture.
  void recordGestureTap(int index);
  // Replaces the title screen with the developer settings page.
  virtual void openDevelopSettings();
  // The mascot's self-introduction, translated.
  static std::string mascotLine(int index);

  const std::vector<int>& getGestureTaps() const { return gestureTaps; }
  bool isReady() const { return ready; }

 protected:
  bool initTolva();

  std::vector<int> gestureTaps;
  // Whole seconds of the application clock; 0 while no window is open.
  int64_t gestureStart = 0;
  bool ready = false;
  int mascotTapCount = 0;
  engine::EventListenerTouchOneByOne* touchListener = nullptr;
  engine::EventListenerKeyboard* keyboardListener = nullptr;
};
