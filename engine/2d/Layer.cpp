/*
 * Gives a plain layer its default state: the constructor sets how it is positioned, init sizes it
 * to the window, and create joins the two. The input hooks have empty bodies, so subclasses
 * override just those they need.
 */
#include "engine/2d/Layer.h"

#include <cstdio>
#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/base/Director.h"

namespace engine {

Layer* Layer::create() {
  return autoreleasedAfter(new (std::nothrow) Layer(), [](Layer* layer) { return layer->init(); });
}

Layer::Layer() {
  _ignoreAnchorPointForPosition = true;
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool Layer::init() {
  // Read once, here: nothing in this class follows a later change of the window size.
  setContentSize(_director->getWinSize());
  return true;
}

std::string Layer::getDescription() const {
  char text[64];
  std::snprintf(text, sizeof(text), "<Layer | Tag = %d>", _tag);
  return text;
}

// The one hook with a result. A subclass that routes touches here without overriding it answers
// true for each of them.
bool Layer::onTouchBegan(Touch* /*touch*/, Event* /*event*/) { return true; }
void Layer::onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}
void Layer::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}
void Layer::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {}
void Layer::onTouchesBegan(const std::vector<Touch*>& /*touches*/, Event* /*event*/) {}
void Layer::onTouchesMoved(const std::vector<Touch*>& /*touches*/, Event* /*event*/) {}
void Layer::onTouchesEnded(const std::vector<Touch*>& /*touches*/, Event* /*event*/) {}
void Layer::onTouchesCancelled(const std::vector<Touch*>& /*touches*/, Event* /*event*/) {}
void Layer::onAcceleration(Acceleration* /*acceleration*/, Event* /*event*/) {}
void Layer::onKeyPressed(EventKeyboard::KeyCode /*keyCode*/, Event* /*event*/) {}
void Layer::onKeyReleased(EventKeyboard::KeyCode /*keyCode*/, Event* /*event*/) {}

}  // namespace engine
