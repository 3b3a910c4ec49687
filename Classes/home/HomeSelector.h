// The grid of item buttons that fills the right-hand side of the home tab
// scenes: rows of a fixed number of columns inside a vertically scrolling
// layer, a light background with a thin edge strip on the left, and the green
// arrow buttons that paged grids use. It has no items of its own; the grids
// and project lists built on it fill it. Main thread only.
#pragma once

#include <map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/math/Vec2.h"
#include "ui/PEBaseLayer.h"
#include "ui/PEDialogHelper.h"

class PEButton;
class PEScrollingLayer;

class HomeSelector : public PEBaseLayer, public PEDialogHelper {
 public:
  // The scroll rule's thresholds: a drag longer than this many points, or a
  // glide faster than this many points per frame, is a scroll and no tap.
  static constexpr float kDragSlop = 32.0f;
  static constexpr float kGlideSpeed = 1.0f;
  // Where a button that lost its index to another is parked.
  static constexpr float kParkedPosition = -1000.0f;

  HomeSelector(engine::Layer* rootLayer, engine::Layer* parentLayer);
  ~HomeSelector() override;

  bool init(const engine::Size& size) override;
  using PEBaseLayer::init;

  // Values below 2 are taken as 1.
  virtual void setItemsPerPage(int n);
  void resize(const engine::Size& size) override;
  virtual void layoutItem(PEButton* item, int index);
  // Extra scrollable height below the rows.
  virtual float getItemOffset() { return 0; }
  void setContentSize(const engine::Size& size) override;

  // A negative index takes the first free one; always true.
  bool addItem(PEButton* item, int index);
  void removeAllItems();
  void setBackgroundColor(const engine::Color4B& color);
  // A null node drops the background until the next resize.
  void setBackgroundLayer(engine::Node* node);
  float getColumnSpacing(float itemWidth) const;
  static PEButton* createArrowButton(const engine::Size& size, bool flipped);
  // What the scroll rule reads of the scrolling layer.
  struct ScrollState {
    engine::Vec2 velocity;
    int touchCount = 0;
    engine::Vec2 touchStart;
    engine::Vec2 touchLocation;
    bool horizontalScroll = false;
    bool verticalScroll = false;
  };
  // A glide faster than 1 point per frame, or a drag beyond 32 points along
  // a scrolling axis.
  static bool isScrolling(const ScrollState& state);
  // Whether the grid is being dragged or still glides, so that a tap on an
  // item must do nothing.
  bool isScrolling() const;
  // The first index no button holds.
  int firstFreeIndex() const;

  engine::Layer* getRootLayer() override { return PEBaseLayer::getRootLayer(); }
  engine::Layer* getContentLayer() override { return PEBaseLayer::getContentLayer(); }

  int getItemsPerPage() const { return itemsPerPage; }
  int getColumns() const { return columns; }
  const std::vector<PEButton*>& getItems() const { return items; }
  const std::map<int, PEButton*>& getItemsByIndex() const { return itemsByIndex; }
  PEScrollingLayer* getScrollingLayer() const { return scrollingLayer; }
  engine::Node* getBackground() const { return background; }
  const engine::Color4B& getBackgroundColor() const { return backgroundColor; }

 protected:
  int itemsPerPage = 15;
  std::vector<PEButton*> items;
  std::map<int, PEButton*> itemsByIndex;
  PEScrollingLayer* scrollingLayer = nullptr;
  engine::Node* background = nullptr;
  engine::Color4B backgroundColor{0, 0, 0, 0};
  int columns = 3;
};
