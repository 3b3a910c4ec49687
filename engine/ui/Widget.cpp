/*
 * Gives user interface nodes their touch, press, focus, flipping and layout parameter handling. A
 * touch arrives through a listener that exists only while touch is enabled; once it passes the
 * state, hit and clipping checks it drives the highlight, the parent widgets and the user's
 * callbacks. The highlight at the moment of release decides between a click and a cancel.
 * Brightness and highlight both end in the press-state hooks, which change the look. Focus is held
 * in static pointers shared by all widgets, so a dying widget has to clear them if they refer to
 * it.
 */
#include "engine/ui/Widget.h"

#include <new>

#include "engine/2d/Camera.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutComponent.h"

namespace engine::ui {

Widget* Widget::s_focusedWidget = nullptr;
Widget::FocusNavigationController* Widget::s_focusNavigationController = nullptr;

Widget* Widget::create() {
  auto* widget = new (std::nothrow) Widget();
  if (widget != nullptr && widget->init()) {
    widget->autorelease();
    return widget;
  }
  delete widget;
  return nullptr;
}

// The listener's callbacks hold a plain pointer to this widget, so touch is switched off before
// anything else goes. The releases pair with the retain in setLayoutParameter.
Widget::~Widget() {
  setTouchEnabled(false);
  cleanupWidget();
  for (auto& entry : _layoutParameterDictionary) entry.second->release();
  _layoutParameterDictionary.clear();
}

void Widget::cleanupWidget() {
  // Only the focused widget may clear the shared focus state. Without this the static pointer
  // would outlive the widget it refers to.
  if (s_focusedWidget != this) return;
  delete s_focusNavigationController;
  s_focusNavigationController = nullptr;
  s_focusedWidget = nullptr;
}

bool Widget::init() {
  if (!ProtectedNode::init()) return false;
  // The renderers come first because setBright ends in a press-state hook, which a derived class
  // may use to change them.
  initRenderer();
  setBright(true);
  // This default keeps the focused flags of both widgets in step. Code that replaces the callback
  // takes over that duty; either pointer may be null.
  onFocusChanged = [](Widget* widgetLoseFocus, Widget* widgetGetFocus) {
    if (widgetLoseFocus != nullptr) widgetLoseFocus->setFocused(false);
    if (widgetGetFocus != nullptr) widgetGetFocus->setFocused(true);
  };
  onNextFocusedWidget = nullptr;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  ignoreContentAdaptWithSize(true);
  return true;
}

void Widget::onEnter() {
  if (!_usingLayoutComponent) updateSizeAndPosition();
  ProtectedNode::onEnter();
}

void Widget::onExit() {
  unscheduleUpdate();
  ProtectedNode::onExit();
}

// Renderers are adapted just before drawing, and not while hidden, so a size changed in the
// meantime is caught up on the first visible frame.
void Widget::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!_visible) return;
  adaptRenderers();
  ProtectedNode::visit(renderer, parentTransform, parentFlags);
}

// ---- Enabled, brightness and highlight ----

void Widget::setEnabled(bool enabled) {
  _enabled = enabled;
  // Brightness follows the enabled state, so an earlier setBright is overwritten here.
  setBright(enabled);
}

void Widget::setBright(bool bright) {
  _bright = bright;
  if (_bright) {
    // The disabled look leaves the style field as it was, often at NORMAL. Resetting it to NONE
    // gets past the equality check in setBrightStyle, without which the normal look would not come
    // back.
    _brightStyle = BrightStyle::NONE;
    setBrightStyle(BrightStyle::NORMAL);
  } else {
    onPressStateChangedToDisabled();
  }
}

void Widget::setBrightStyle(BrightStyle style) {
  if (_brightStyle == style) return;
  _brightStyle = style;
  switch (_brightStyle) {
    case BrightStyle::NORMAL:
      onPressStateChangedToNormal();
      break;
    case BrightStyle::HIGHLIGHT:
      onPressStateChangedToPressed();
      break;
    case BrightStyle::NONE:
      break;
  }
}

void Widget::setHighlighted(bool highlight) {
  if (highlight == _highlight) return;
  _highlight = highlight;
  if (_bright) {
    setBrightStyle(_highlight ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
  } else {
    // A widget that is not bright keeps its disabled look, yet the highlight flag still changes,
    // since onTouchEnded reads it to tell a click from a cancel.
    onPressStateChangedToDisabled();
  }
}

// ---- Flipping lives in the sign of the node scale ----

void Widget::setScaleX(float scaleX) { ProtectedNode::setScaleX(_flippedX ? -scaleX : scaleX); }

// Takes the flip's sign out again: on a flipped widget setScaleX(2) stores -2 and this returns 2,
// so callers never see the flip.
float Widget::getScaleX() const {
  const float scale = ProtectedNode::getScaleX();
  return _flippedX ? -scale : scale;
}

void Widget::setScaleY(float scaleY) { ProtectedNode::setScaleY(_flippedY ? -scaleY : scaleY); }

float Widget::getScaleY() const {
  const float scale = ProtectedNode::getScaleY();
  return _flippedY ? -scale : scale;
}

// Goes through the axis setters rather than the base class, so that a flip survives.
void Widget::setScale(float scale) {
  setScaleX(scale);
  setScaleY(scale);
  setScaleZ(scale);
}

float Widget::getScale() const { return getScaleX(); }

void Widget::setScale(float scaleX, float scaleY) {
  setScaleX(scaleX);
  setScaleY(scaleY);
}

void Widget::setFlippedX(bool flippedX) {
  // The scale has to be read before the flag changes. With a scale of 2, reading first gives 2 and
  // then stores -2; reading afterwards would give -2 and store 2 again, with no flip.
  const float scale = getScaleX();
  _flippedX = flippedX;
  setScaleX(scale);
}

void Widget::setFlippedY(bool flippedY) {
  const float scale = getScaleY();
  _flippedY = flippedY;
  setScaleY(scale);
}

// ---- Touch handling ----

void Widget::setTouchEnabled(bool enabled) {
  // Guards against a second listener, and against removing one that was never made.
  if (enabled == _touchEnabled) return;
  _touchEnabled = enabled;
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  if (_touchEnabled) {
    _touchListener = EventListenerTouchOneByOne::create();
    // Holds the widget's own reference, so the pointer stays valid for setSwallowTouches and for
    // the removal below, which comes before the release.
    _touchListener->retain();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    _touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    _touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    _touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    if (dispatcher != nullptr) dispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
  } else {
    if (dispatcher != nullptr) dispatcher->removeEventListener(_touchListener);
    if (_touchListener != nullptr) _touchListener->release();
    _touchListener = nullptr;
  }
}

// The choice lives in the listener: without one this does nothing, and each new listener starts
// out swallowing. Call it after touch has been enabled.
void Widget::setSwallowTouches(bool swallow) {
  if (_touchListener != nullptr) _touchListener->setSwallowTouches(swallow);
}

bool Widget::isSwallowTouches() const { return _touchListener != nullptr && _touchListener->isSwallowTouches(); }

void Widget::addCustomEventListener(const ccWidgetEventCallback& callback) { _ccEventCallback = callback; }

void Widget::sendTouchEvent(TouchEventType type) {
  // The callback may remove this widget from its parent and drop the last reference; the extra one
  // keeps it alive until the call returns.
  retain();
  if (_touchEventCallback) _touchEventCallback(this, type);
  release();
}

// Returning false gives up the touch, so the moved and ended handlers do not run for it. On
// success the parent widgets hear of the touch before the user's callback does.
bool Widget::onTouchBegan(Touch* touch, Event* /*unusedEvent*/) {
  _hitted = false;
  if (isVisible() && isEnabled() && isAncestorsEnabled() && isAncestorsVisible(this)) {
    _touchBeganPosition = touch->getLocation();
    const Camera* camera = Camera::getVisitingCamera();
    if (hitTest(_touchBeganPosition, camera, nullptr) && isClippingParentContainsPoint(_touchBeganPosition)) {
      // Later hit tests of this touch use the camera that saw the press.
      _hittedByCamera = camera;
      _hitted = true;
    }
  }
  if (!_hitted) return false;
  setHighlighted(true);
  if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
  sendTouchEvent(TouchEventType::BEGAN);
  return true;
}

void Widget::onTouchMoved(Touch* touch, Event* /*unusedEvent*/) {
  _touchMovePosition = touch->getLocation();
  // Sliding off the widget drops the highlight and sliding back restores it, so only the position
  // at the last move counts for the click.
  setHighlighted(hitTest(_touchMovePosition, _hittedByCamera, nullptr));
  if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::MOVED, this, touch);
  sendTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event* /*unusedEvent*/) {
  _touchEndPosition = touch->getLocation();
  if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::ENDED, this, touch);
  // Saved before the next line clears it. The parents have been told ENDED in either case, while
  // the widget's own callback gets ENDED or CANCELED.
  const bool highlight = _highlight;
  setHighlighted(false);
  if (highlight) {
    releaseUpEvent();
  } else {
    cancelUpEvent();
  }
}

void Widget::onTouchCancelled(Touch* touch, Event* /*unusedEvent*/) {
  if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::CANCELED, this, touch);
  setHighlighted(false);
  cancelUpEvent();
}

void Widget::releaseUpEvent() {
  // One reference spans the focus request and both callbacks, so the click callback can still run
  // if the touch callback lets go of the widget.
  retain();
  if (_focusEnabled) requestFocus();
  if (_touchEventCallback) _touchEventCallback(this, TouchEventType::ENDED);
  if (_clickEventCallback) _clickEventCallback(this);
  release();
}

void Widget::cancelUpEvent() { sendTouchEvent(TouchEventType::CANCELED); }

bool Widget::hitTest(const Vec2& pt, const Camera* camera, Vec3* p) const {
  // The rectangle is in the widget's own space, and the transform brings the point there, so
  // position, scale and rotation are accounted for.
  const Rect rect(0.0f, 0.0f, _contentSize.width, _contentSize.height);
  return isScreenPointInRect(pt, camera, getWorldToNodeTransform(), rect, p);
}

// Climbs from one clipping layout to the next and demands that each contains the point. A button
// in a clipped list inside a clipped panel must be touched within both. On the way it updates the
// clipping flag of the widgets it stops at.
bool Widget::isClippingParentContainsPoint(const Vec2& pt) {
  Widget* current = this;
  while (current != nullptr) {
    current->_affectByClipping = false;
    Layout* clippingParent = nullptr;
    for (Node* parent = current->getParent(); parent != nullptr; parent = parent->getParent()) {
      auto* layout = dynamic_cast<Layout*>(parent);
      if (layout != nullptr && layout->isClippingEnabled()) {
        clippingParent = layout;
        break;
      }
    }
    if (clippingParent == nullptr) return true;
    current->_affectByClipping = true;
    const Camera* camera = Camera::getVisitingCamera();
    if (camera == nullptr) camera = current->_hittedByCamera;
    if (!clippingParent->hitTest(pt, camera, nullptr)) return false;
    current = clippingParent;
  }
  return true;
}

void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
  Widget* widgetParent = getWidgetParent();
  if (widgetParent == nullptr) return;
  // The parent borrows the camera for hit tests made during this call only. A plain node as direct
  // parent ends the propagation.
  widgetParent->_hittedByCamera = _hittedByCamera;
  widgetParent->interceptTouchEvent(event, sender, touch);
  widgetParent->_hittedByCamera = nullptr;
}

// The default passes the event on up with the original sender; a class that overrides it must call
// propagateTouchEvent itself if its parents are to hear of the touch.
void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
  propagateTouchEvent(event, sender, touch);
}

// ---- Tree queries ----

Widget* Widget::getWidgetParent() { return dynamic_cast<Widget*>(getParent()); }

// Unlike getWidgetParent, this looks past plain nodes in between.
Widget* Widget::getAncestorWidget(Node* node) {
  if (node == nullptr) return nullptr;
  for (Node* parent = node->getParent(); parent != nullptr; parent = parent->getParent()) {
    if (auto* widget = dynamic_cast<Widget*>(parent)) return widget;
  }
  return nullptr;
}

bool Widget::isAncestorsEnabled() {
  for (Widget* ancestor = getAncestorWidget(this); ancestor != nullptr; ancestor = getAncestorWidget(ancestor)) {
    if (!ancestor->isEnabled()) return false;
  }
  return true;
}

bool Widget::isAncestorsVisible(Node* node) {
  if (node == nullptr) return true;
  // Plain nodes count here too, whereas isAncestorsEnabled asks widgets only. The node's own
  // visibility is left to the caller.
  for (Node* parent = node->getParent(); parent != nullptr; parent = parent->getParent()) {
    if (!parent->isVisible()) return false;
  }
  return true;
}

float Widget::getLeftBoundary() const { return getBoundingBox().origin.x; }

float Widget::getBottomBoundary() const { return getBoundingBox().origin.y; }

float Widget::getRightBoundary() const {
  const Rect box = getBoundingBox();
  return box.origin.x + box.size.width;
}

float Widget::getTopBoundary() const {
  const Rect box = getBoundingBox();
  return box.origin.y + box.size.height;
}

// Gives the anchor point's place: for a size of 100 by 40 and an anchor of (0.5, 0.5), the local
// point (50, 20) is converted.
Vec2 Widget::getWorldPosition() const {
  return convertToWorldSpace(Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height));
}

void Widget::updateChildrenDisplayedRGBA() {
  setColor(getColor());
  setOpacity(getOpacity());
}

// ---- Layout parameters ----

void Widget::setLayoutParameter(LayoutParameter* parameter) {
  if (parameter == nullptr) return;
  // Retaining before the old entry is released matters when the same object is set again, as the
  // dictionary may hold its last reference.
  parameter->retain();
  const LayoutParameter::Type type = parameter->getLayoutType();
  auto found = _layoutParameterDictionary.find(type);
  if (found != _layoutParameterDictionary.end()) {
    found->second->release();
    found->second = parameter;
  } else {
    _layoutParameterDictionary.emplace(type, parameter);
  }
  // One parameter is kept per type, and the type set last is the one getLayoutParameter returns.
  _layoutParameterType = type;
}

LayoutParameter* Widget::getLayoutParameter() const {
  auto found = _layoutParameterDictionary.find(_layoutParameterType);
  return found == _layoutParameterDictionary.end() ? nullptr : found->second;
}

LayoutComponent* Widget::getOrCreateLayoutComponent() { return LayoutComponent::bindLayoutComponent(this); }

}  // namespace engine::ui
