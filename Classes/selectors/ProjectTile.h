// The pieces the project tiles of the own works and the assignments share:
// the thin frame, the thumbnail from the top, the strip button under it and
// the settings button that opens the project's menu.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/math/Vec2.h"

namespace engine {
class Node;
}  // namespace engine
class HomeProjectSelector;
class PEButton;
class PEProjectRef;

class ProjectTile {
 public:
  static constexpr float kStripHeight = 28.0f;
  static constexpr float kStripButtonHeight = 33.6f;
  static constexpr int kStripFontSize = 14;

  // A node of the size whose frame reaches 2 points beyond it.
  static engine::Node* createFramed(float width, float height);
  // The project's picture at the top of the node, as wide as the node (or,
  // with `fitTall`, as high as the node when the picture is taller than
  // wide); nothing when the project has no picture.
  static void addThumbnail(engine::Node* node, PEProjectRef* project, bool fitTall);
  // The one-button strip of the width, centred in a node of (width, 28):
  // filled buttons are green with white text, the others white with green
  // text. A disabled button is dimmed and deaf to taps.
  static engine::Node* createStrip(float width, const std::string& text, bool filled, bool enabled,
                                   const std::function<void()>& onTap);
  // The button of a strip made above.
  static PEButton* stripButton(engine::Node* strip);
  // An icon scaled to the width in a button whose touch reaches 20 points
  // beyond it; the button carries the project.
  // A white icon is tinted grey, or it would not show on the white tile.
  static PEButton* createIconButton(const std::string& iconName, float width, PEProjectRef* project,
                                    const engine::Vec2& position, bool tinted = false);
  // The grey of icons drawn white.
  static const engine::Color3B& iconGrey();
  // The settings button: its tap opens the project's menu.
  static PEButton* addSettingsButton(engine::Node* node, HomeProjectSelector* list, PEProjectRef* project,
                                     const engine::Vec2& position);
  // The dark text of the lists.
  static const engine::Color3B& darkText();
};
