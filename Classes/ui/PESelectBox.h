// The application's drop-down list: a framed, scrollable column of rows that
// opens next to an anchor node, below or above it as space allows, and
// reports the chosen row's value. Only one select box is open at a time; each
// carries its caller's script object, handed back with every callback.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "ui/PEScrollingLayerDelegate.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class PEInputBox;
class PEObject;
class PEScrollingLayer;
class PESelectBoxItem;

class PESelectBox : public engine::Layer, public PEScrollingLayerDelegate {
 public:
  using SelectCallback = std::function<void(engine::Node* anchor, PEObject* object, const std::string& value)>;
  using CloseCallback = std::function<void(engine::Node* anchor, PEObject* object)>;

  // Closes the open list first (its onClose runs), then opens this one.
  static PESelectBox* show(engine::Layer* host, engine::Node* anchor, PEObject* object,
                           const std::vector<PESelectBoxItem*>& rows, SelectCallback onSelect,
                           CloseCallback onClose);
  // Closes the open list, if any; its onClose runs.
  static void close();
  static PESelectBox* getCurrent();
  // Makes a tap on the field offer "Yes" and "No" in place of the keyboard;
  // the chosen answer becomes the field's text.
  static void offerYesOrNo(engine::Layer* host, PEInputBox* field);

  ~PESelectBox() override;

  bool onTouchBegan(PEScrollingLayer* layer, engine::Touch* touch) override;
  bool onTouchMoved(PEScrollingLayer* layer, engine::Touch* touch) override;
  bool onTouchEnded(PEScrollingLayer* layer, engine::Touch* touch) override;

  engine::Layer* getContentLayer() const { return contentLayer_; }
  PEScrollingLayer* getScrollingLayer() const { return scrollingLayer_; }

  SelectCallback onSelect;
  CloseCallback onClose;

 protected:
  PESelectBox() = default;

 private:
  bool initBox(engine::Layer* host, engine::Node* anchor, PEObject* object,
               const std::vector<PESelectBoxItem*>& rows);
  bool onTouchBegan_(engine::Touch* touch, engine::Event* event);
  void onTouchMoved_(engine::Touch* touch, engine::Event* event);
  void onTouchEnded_(engine::Touch* touch, engine::Event* event);

  engine::Layer* hostLayer_ = nullptr;
  engine::Node* anchorNode_ = nullptr;
  PEObject* object_ = nullptr;
  std::vector<PESelectBoxItem*> items_;
  engine::Layer* contentLayer_ = nullptr;
  PEScrollingLayer* scrollingLayer_ = nullptr;
  PESelectBoxItem* pressedItem_ = nullptr;
  engine::Vec2 pressPoint_;
  engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
};
