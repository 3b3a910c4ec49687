// The header column on the left of a tab scene: a title block (coloured band
// with the title, white body with the icon and the subtitle, the optional
// gear of the tab's settings) and an optional mascot at the bottom. Each part
// is built once; a resize only moves them.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "ui/PEBaseLayer.h"

class PEButton;
namespace engine {
class Sprite;
}  // namespace engine

class HomeTab : public PEBaseLayer {
 public:
  // The title block's width, and the width at which its subtitle wraps.
  static constexpr float kBlockWidth = 170.0f;
  static constexpr float kSubtitleWidth = 136.0f;
  // The block's top edge lies this far below the header's top.
  static constexpr float kBlockTop = 90.0f;
  static constexpr int kIconTag = 1000;

  HomeTab(engine::Layer* rootLayer, engine::Layer* parentLayer) : PEBaseLayer(rootLayer, parentLayer) {}

  void initTitle(const engine::Color3B& color, engine::Node* icon, const std::string& title,
                 const std::string& subtitle);
  // The icon from the sprite sheet; nothing when the image is missing.
  void initTitle(const engine::Color3B& color, const std::string& iconImage, const std::string& title,
                 const std::string& subtitle);
  void initMascot(const std::string& imageName);
  // Null without a title block; the same button on later calls.
  PEButton* initSettingsButton();
  void resize(const engine::Size& size) override;

  engine::Node* getTitleBlock() const { return titleBlock; }
  engine::Sprite* getMascot() const { return mascot; }
  PEButton* getSettingsButton() const { return settingsButton; }
  float topOffset = 0;

 private:
  // 30 above the bottom when the window is wider than the root layer, else 60.
  float mascotY();

  engine::Node* titleBlock = nullptr;
  engine::Sprite* mascot = nullptr;
  PEButton* settingsButton = nullptr;
};
