// Copies of widgets with their widget children, callbacks and parameters.
#include "engine/ui/Widget.h"

namespace engine::ui {

// Builds a copy in three steps: an empty instance of the right type, then the properties, then
// clones of the widget children, which recurse through clone(). Subclasses join in by overriding
// the instance and special-property hooks.
Widget* Widget::createCloneInstance() { return Widget::create(); }

Widget* Widget::clone() {
  Widget* copy = createCloneInstance();
  if (copy == nullptr) return nullptr;
  copy->copyProperties(this);
  copy->copyClonedWidgetChildren(this);
  return copy;
}

void Widget::copyClonedWidgetChildren(Widget* model) {
  for (Node* child : model->getChildren()) {
    // Children that are plain nodes are not copied.
    auto* widget = dynamic_cast<Widget*>(child);
    if (widget == nullptr) continue;
    if (Widget* copy = widget->clone()) addChild(copy, widget->getLocalZOrder());
  }
}

void Widget::copyProperties(Widget* model) {
  setEnabled(model->isEnabled());
  setVisible(model->isVisible());
  setBright(model->isBright());
  setTouchEnabled(model->isTouchEnabled());
  setLocalZOrder(model->getLocalZOrder());
  setTag(model->getTag());
  setName(model->getName());
  setActionTag(model->getActionTag());
  // Set directly, so that no resize happens yet; the setContentSize call below already reads it.
  _ignoreSize = model->_ignoreSize;
  setContentSize(model->_contentSize);
  // setContentSize may have stored the content size here. The model's asked size can differ, for
  // example 100x40 asked and 60x20 shown.
  _customSize = model->_customSize;
  _sizeType = model->getSizeType();
  _sizePercent = model->_sizePercent;
  _positionType = model->_positionType;
  _positionPercent = model->_positionPercent;
  setPosition(model->getPosition());
  setAnchorPoint(model->getAnchorPoint());
  setScaleX(model->getScaleX());
  setScaleY(model->getScaleY());
  setRotation(model->getRotation());
  setRotationSkewX(model->getRotationSkewX());
  setRotationSkewY(model->getRotationSkewY());
  setFlippedX(model->isFlippedX());
  setFlippedY(model->isFlippedY());
  setColor(model->getColor());
  setOpacity(model->getOpacity());
  setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
  setCascadeColorEnabled(model->isCascadeColorEnabled());
  _touchEventCallback = model->_touchEventCallback;
  _clickEventCallback = model->_clickEventCallback;
  _focused = model->_focused;
  setFocusEnabled(model->isFocusEnabled());
  setPropagateTouchEvents(model->isPropagateTouchEvents());
  copySpecialProperties(model);
  // Each parameter is cloned, so that changing the copy's margins or alignment leaves the model's
  // alone.
  for (auto& entry : model->_layoutParameterDictionary) setLayoutParameter(entry.second->clone());
}

}  // namespace engine::ui
