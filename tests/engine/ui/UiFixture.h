// Widgets in a running scene of the headless 1280 × 800 director: touches
// sent through the event dispatcher at points given in GL coordinates, and
// widgets that write what happens to them into one trace.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/EventDispatcher.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "engine/scene/SceneGraphFixture.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

namespace uitest {

using Trace = std::vector<std::string>;
using engine::Size;
using engine::Vec2;
using engine::ui::Layout;
using engine::ui::Widget;
using TouchType = Widget::TouchEventType;

inline const char* phaseName(TouchType type) {
  static const char* const kNames[] = {"began", "moved", "ended", "cancelled"};
  return kNames[static_cast<int>(type)];
}

// A widget that records the events its children send up to it.
class InterceptingWidget : public Widget {
 public:
  static InterceptingWidget* create(const std::string& name, Trace* trace) {
    auto* made = new InterceptingWidget(name, trace);
    made->init();
    made->autorelease();
    return made;
  }
  void interceptTouchEvent(TouchEventType event, Widget* sender, engine::Touch* touch) override {
    _trace->push_back(_name + " saw " + sender->getName() + " " + phaseName(event));
    if (clearSenderHighlightOnMove && event == TouchEventType::MOVED) sender->setHighlighted(false);
    Widget::interceptTouchEvent(event, sender, touch);
  }
  bool clearSenderHighlightOnMove = false;

 private:
  InterceptingWidget(std::string name, Trace* trace) : _name(std::move(name)), _trace(trace) {}
  std::string _name;
  Trace* _trace;
};

class WidgetTest : public scenetest::SceneGraphTest {
 protected:
  void SetUp() override {
    SceneGraphTest::SetUp();
    scene = engine::Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0.016f);
  }

  void TearDown() override {
    Widget::enableDpadNavigation(false);
    SceneGraphTest::TearDown();
  }

  // A touch-enabled widget of that size with its lower left corner at the
  // point, under the parent, recording its callbacks as "name phase" and "name click".
  Widget* touchable(engine::Node* parent, const std::string& name, const Vec2& origin, const Size& size) {
    Widget* widget = Widget::create();
    widget->setName(name);
    widget->ignoreContentAdaptWithSize(false);
    widget->setContentSize(size);
    widget->setAnchorPoint(Vec2::ZERO);
    widget->setPosition(origin);
    widget->setTouchEnabled(true);
    record(widget);
    parent->addChild(widget);
    return widget;
  }

  void record(Widget* widget) {
    const std::string name = widget->getName();
    widget->addTouchEventListener(
        [this, name](engine::Ref*, TouchType type) { trace.push_back(name + " " + phaseName(type)); });
    widget->addClickEventListener([this, name](engine::Ref*) { trace.push_back(name + " click"); });
  }

  // Sends one phase of touch 0 at a point in GL coordinates.
  void send(engine::EventTouch::EventCode code, const Vec2& glPoint) {
    const Size& design = director->getOpenGLView()->getDesignResolutionSize();
    touch.setTouchInfo(0, glPoint.x, design.height - glPoint.y);
    engine::EventTouch event;
    event.setEventCode(code);
    event.setTouches({&touch});
    director->getEventDispatcher()->dispatchEvent(&event);
  }
  void began(const Vec2& p) { send(engine::EventTouch::EventCode::BEGAN, p); }
  void moved(const Vec2& p) { send(engine::EventTouch::EventCode::MOVED, p); }
  void ended(const Vec2& p) { send(engine::EventTouch::EventCode::ENDED, p); }
  void cancelled(const Vec2& p) { send(engine::EventTouch::EventCode::CANCELLED, p); }

  engine::Scene* scene = nullptr;
  engine::Touch touch;
};

}  // namespace uitest
