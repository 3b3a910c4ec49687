// A grid of rounded text buttons built from a list of items, with one
// callback for all of them. Put into a scrolling layer, it adds blinking
// arrows toward hidden items and keys that scroll by pages or steps.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/2d/Menu.h"
#include "engine/2d/MenuItem.h"
#include "ui/DialogMenuItem.h"
#include "ui/PEScrollingLayerDelegate.h"

namespace engine {
class EventListenerKeyboard;
class Sprite;
}  // namespace engine

class PEScrollingLayer;

class PEMenu : public engine::Menu, public PEScrollingLayerDelegate {
 public:
  // Navigator arrows: more content below, and above; the other two tags are
  // made but never shown.
  static constexpr int kArrowDownTag = 1130;
  static constexpr int kArrowUpTag = 1132;
  // The arrow image points down; turned by this much it points right, so
  // arrows turned by 0, 90, 180 and 270 degrees more point right, down, left
  // and up.
  static constexpr float kArrowImageTurn = -90.0f;

  // Null for an empty list. An item size of (0, 0) means 20 × 2 font sizes.
  static PEMenu* create(const std::vector<DialogMenuItem>& items, const engine::MenuItem::Callback& callback,
                        int columns, const engine::Size& itemSize, const int& hAlignment, int fontSize,
                        float spacing);
  // A navigator arrow of that width for arrow number `index` (0 to 3: right,
  // down, left, up), blinking for ever: it fades to `firstOpacity` over
  // 0.2 s, waits 0.8 s, fades back over 0.2 s and waits 0.8 s. Null without
  // the arrow image.
  static engine::Sprite* createNavigatorArrow(int index, float width, uint8_t firstOpacity);
  // kind 0 normal, 1 selected, 2 disabled.
  static engine::Node* makeItemImage(const DialogMenuItem& item, const engine::Size& itemSize, const int& hAlignment,
                                     int kind, int fontSize);

  ~PEMenu() override;

  void setScrollingLayer(PEScrollingLayer* layer, int arrowSize, int arrowMargin);
  void initNavigator(PEScrollingLayer* layer);
  void updateNavigator(PEScrollingLayer* layer);
  void onScrolled(PEScrollingLayer* layer) override;
  // Touches outside a clipping layer above the menu are refused.
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void setEnabled(bool enabled) override;
  int getRows() const { return rows_; }

 protected:
  PEMenu() = default;

 private:
  engine::EventListenerKeyboard* keyboardListener_ = nullptr;
  int rows_ = 1;
  int arrowSize_ = 16;
  int arrowMargin_ = 24;
};
