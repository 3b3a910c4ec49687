// Sizes and positions of widgets, absolute or as fractions of the parent,
// kept by the widget itself or handed to its layout component.
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

// part / whole per axis, 0 on an axis whose whole is not above 0.
Vec2 fractionOf(const Size& part, const Size& whole) {
  return Vec2(whole.width > 0.0f ? part.width / whole.width : 0.0f,
              whole.height > 0.0f ? part.height / whole.height : 0.0f);
}

}  // namespace

Size Widget::parentSizeForPercent() {
  // A widget parent is preferred; any other parent node serves as a fallback, and without one each
  // fraction of the size comes out as zero.
  if (Widget* widgetParent = getWidgetParent()) return widgetParent->getContentSize();
  if (Node* parent = getParent()) return parent->getContentSize();
  return Size::ZERO;
}

void Widget::setContentSize(const Size& contentSize) {
  // Ends the resize when nothing changes, which also keeps it from passing further down the tree.
  if (contentSize.equals(_contentSize)) return;
  ProtectedNode::setContentSize(contentSize);
  _customSize = contentSize;
  // The base setter is used so that _customSize keeps the asked size: asking for 100x40 with a
  // 60x20 renderer shows 60x20 and remembers 100x40.
  if (!_unifySize && _ignoreSize) ProtectedNode::setContentSize(getVirtualRendererSize());
  // A size of 50x30 in a 200x100 parent gives (0.25, 0.3). Before the node runs, the fraction is
  // left as it was set.
  if (!_usingLayoutComponent && _running) _sizePercent = fractionOf(_customSize, parentSizeForPercent());
  onSizeChanged();
}

void Widget::onSizeChanged() {
  if (_usingLayoutComponent) return;
  for (Node* child : getChildren()) {
    // Each child may resize in turn and call its own onSizeChanged, so the change travels down the
    // tree.
    if (auto* widget = dynamic_cast<Widget*>(child)) widget->updateSizeAndPosition(_contentSize);
  }
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
  // With unified sizing the argument is not used; the asked size is applied again.
  if (_unifySize) {
    setContentSize(_customSize);
    return;
  }
  if (_ignoreSize == ignore) return;
  _ignoreSize = ignore;
  if (_ignoreSize) {
    const Size size = getVirtualRendererSize();
    // Goes past Widget::setContentSize, which would overwrite _customSize and leave nothing to
    // restore when the flag is turned off.
    ProtectedNode::setContentSize(size);
  } else {
    ProtectedNode::setContentSize(_customSize);
  }
}

// Called with the size of a picture. It leaves _customSize untouched and updates the children even
// if the size stayed the same.
void Widget::updateContentSizeWithTextureSize(const Size& size) {
  if (_unifySize || _ignoreSize) {
    ProtectedNode::setContentSize(size);
  } else {
    ProtectedNode::setContentSize(_customSize);
  }
  onSizeChanged();
}

void Widget::setSizePercent(const Vec2& percent) {
  if (_usingLayoutComponent) {
    LayoutComponent* component = getOrCreateLayoutComponent();
    component->setUsingPercentContentSize(true);
    component->setPercentContentSize(percent);
    component->refreshLayout();
    return;
  }
  _sizePercent = percent;
  // Before the node runs the parent's size is not consulted: the asked size stays and the fraction
  // waits for a later update.
  Size size = _customSize;
  if (_running) {
    const Size parentSize = parentSizeForPercent();
    size = Size(parentSize.width * percent.x, parentSize.height * percent.y);
  }
  if (_ignoreSize) {
    setContentSize(getVirtualRendererSize());
  } else {
    setContentSize(size);
  }
  // The renderer branch may have put the renderer's size into _customSize, so the computed size is
  // stored again.
  _customSize = size;
}

void Widget::setSizeType(SizeType type) {
  _sizeType = type;
  if (_usingLayoutComponent) getOrCreateLayoutComponent()->setUsingPercentContentSize(type == SizeType::PERCENT);
}

const Vec2& Widget::getSizePercent() {
  if (_usingLayoutComponent) _sizePercent = getOrCreateLayoutComponent()->getPercentContentSize();
  return _sizePercent;
}

void Widget::setPosition(const Vec2& pos) {
  if (!_usingLayoutComponent && _running) {
    if (Widget* widgetParent = getWidgetParent()) {
      const Size parentSize = widgetParent->getContentSize();
      if (parentSize.width <= 0.0f || parentSize.height <= 0.0f) {
        // One empty side clears both axes, unlike fractionOf, which clears only the axis
        // concerned.
        _positionPercent = Vec2::ZERO;
      } else {
        _positionPercent = Vec2(pos.x / parentSize.width, pos.y / parentSize.height);
      }
    }
  }
  ProtectedNode::setPosition(pos);
}

void Widget::setPositionPercent(const Vec2& percent) {
  if (_usingLayoutComponent) {
    LayoutComponent* component = getOrCreateLayoutComponent();
    component->setPositionPercentX(percent.x);
    component->setPositionPercentY(percent.y);
    component->refreshLayout();
    return;
  }
  _positionPercent = percent;
  if (_running) {
    if (Widget* widgetParent = getWidgetParent()) {
      const Size parentSize = widgetParent->getContentSize();
      // setPosition divides by the same parent size again: 0.25 of 200 gives 50, and 50 / 200
      // gives 0.25 back.
      setPosition(Vec2(parentSize.width * percent.x, parentSize.height * percent.y));
    }
  }
}

const Vec2& Widget::getPositionPercent() {
  if (_usingLayoutComponent) {
    LayoutComponent* component = getOrCreateLayoutComponent();
    _positionPercent = Vec2(component->getPositionPercentX(), component->getPositionPercentY());
  }
  return _positionPercent;
}

void Widget::setPositionType(PositionType type) {
  _positionType = type;
  if (!_usingLayoutComponent) return;
  LayoutComponent* component = getOrCreateLayoutComponent();
  const bool percent = type == PositionType::PERCENT;
  component->setPositionPercentXEnabled(percent);
  component->setPositionPercentYEnabled(percent);
}

void Widget::updateSizeAndPosition() {
  // Takes the direct parent, whether it is a widget or not; without a parent the size is zero.
  const Size parentSize = getParent() != nullptr ? getParent()->getContentSize() : Size::ZERO;
  updateSizeAndPosition(parentSize);
}

void Widget::updateSizeAndPosition(const Size& parentSize) {
  switch (_sizeType) {
    case SizeType::ABSOLUTE:
      if (_ignoreSize) {
        setContentSize(getVirtualRendererSize());
      } else {
        setContentSize(_customSize);
      }
      // An absolute size stays fixed and its fraction follows the parent: 50 wide is 0.25 of 200
      // but 0.125 of 400.
      _sizePercent = fractionOf(_customSize, parentSize);
      break;
    case SizeType::PERCENT: {
      // Here the fraction is the fixed part: 0.25 gives 50 in a parent 200 wide and 100 in one 400
      // wide.
      const Size size(parentSize.width * _sizePercent.x, parentSize.height * _sizePercent.y);
      if (_ignoreSize) {
        setContentSize(getVirtualRendererSize());
      } else {
        setContentSize(size);
      }
      _customSize = size;
      break;
    }
  }
  Vec2 position = getPosition();
  switch (_positionType) {
    case PositionType::ABSOLUTE:
      if (parentSize.width <= 0.0f || parentSize.height <= 0.0f) {
        _positionPercent = Vec2::ZERO;
      } else {
        _positionPercent = Vec2(position.x / parentSize.width, position.y / parentSize.height);
      }
      break;
    case PositionType::PERCENT:
      position = Vec2(parentSize.width * _positionPercent.x, parentSize.height * _positionPercent.y);
      break;
  }
  // Goes through the virtual setter in both cases, so subclass overrides see the move.
  setPosition(position);
}

}  // namespace engine::ui
