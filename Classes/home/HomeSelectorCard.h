// What the cards of the course, quest, sample and school grids share: their
// framed face, the medal, the tap that opens a list only while the grid is at
// rest, and the menu that completes or restores a card's projects.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

class HomeSelector;
class PEButton;
struct SelectorInfo;
namespace engine {
class Node;
class Sprite;
}  // namespace engine

class HomeSelectorCard {
 public:
  static constexpr float kWidth = 170.0f;
  static constexpr float kBandHeight = 35.0f;
  static constexpr float kMedalWidth = 24.0f;
  // A press held this long opens the card's menu instead of the list.
  static constexpr int64_t kHoldMillis = 1500;
  static constexpr int kCompleteTag = 1303;
  static constexpr int kRestoreTag = 1310;

  // Who may mark every project of a card complete.
  enum class Completers { TEACHERS, DEVELOPERS };

  // A plain node of the card's size with the coloured band on top and the
  // white body below it. The band and the body are handed back when asked.
  static engine::Node* createFace(float height, const engine::Color3B& bandColor,
                                  engine::Node** band = nullptr, engine::Node** body = nullptr);
  // The medal, 24 points wide, centred at the point.
  static engine::Sprite* addMedal(engine::Node* card, const engine::Vec2& centre);
  // The record of a list as the project service knows it (the current
  // list's for a name it does not know).
  static SelectorInfo selectorInfo(const std::string& name);
  // The stars the current user collected in the list's projects.
  static int collectedStars(const std::string& selectorName);
  // A list earns its medal once its stars are collected; one that asks for
  // no stars never does.
  static bool earnsMedal(int stars, int collected) { return stars > 0 && collected >= stars; }
  // An image scaled to `height` with the grey shadow `gap` points below it,
  // the shadow `shadowHeight` high (its own size when 0). Answers where the
  // image stands and the shadow's bottom, as if drawn when one is missing.
  struct Shadowed {
    engine::Rect image;
    float shadowBottom = 0;
  };
  static Shadowed addShadowedImage(engine::Node* node, const std::string& imageName, float height,
                                   const engine::Vec2& anchor, const engine::Vec2& position, float gap,
                                   float shadowHeight);
  // "collected/stars" in dark text at the point, and the small "Collected"
  // caption 5 points left of it and `captionRise` above it, both anchored
  // alike.
  static void addCount(engine::Node* node, int collected, int stars, const engine::Vec2& anchor,
                       const engine::Vec2& position, float captionRise);
  // The band's title: white, dark grey on a light band.
  static engine::Node* addTitle(engine::Node* card, const std::string& title,
                                const engine::Color3B& bandColor);

  // Nothing while the grid scrolls; otherwise the action runs on a later
  // scheduler pass, outside the touch dispatch, if the grid is still there
  // and at rest.
  static void openWhenAtRest(HomeSelector* grid, const std::function<void()>& open);
  // The "Complete" and "Restore" menu of a card's list, offered to the
  // completers only when the list has stars to earn. When the project
  // service reports, whatever its result, the loading dialog closes and
  // `reported` runs with the chosen tag.
  static void showMenu(HomeSelector* grid, PEButton* card, const std::string& selectorName, int stars,
                       Completers completers, const std::function<void(int tag)>& reported);
  // Rebuilds the running screen on a later scheduler pass.
  static void reloadRunningSceneLater();
};
