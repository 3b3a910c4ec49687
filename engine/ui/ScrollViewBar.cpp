/*
 * Builds a bar from three protected sprites, two half discs and a stretched body, and lays it out
 * again whenever onScrolled is called. The stored opacity is kept apart from the shown one:
 * onScrolled shows the stored value and starts a countdown, update runs it down and fades, and a
 * touch holds it. The sprites are made in init, so width and length can only be set on a bar that
 * came from create.
 */
#include "engine/ui/ScrollViewBar.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/2d/Sprite.h"
#include "engine/base/Utils.h"

namespace engine::ui {

namespace {

// A 12 × 6 white half disc with an anti-aliased rim, opaque along its bottom row.
constexpr const char* kHalfCircleImage =
    "iVBORw0KGgoAAAANSUhEUgAAAAwAAAAGCAYAAAD37n+BAAAAQ0lEQVR42mP4//8/AxRzAHEBEJ8G4t9QfBoqxgFTB1MsAcSX/"
    "+MGl6FqGGAm41OMrImDAWolsaCAAepOYsFphv8kAgBBSQ+ItiTE3AAAAABJRU5ErkJggg==";
constexpr const char* kHalfCircleImageKey = "/__halfCircleImage";
// One opaque white row of 12 pixels.
constexpr const char* kBodyImage =
    "iVBORw0KGgoAAAANSUhEUgAAAAwAAAABCAYAAADq6085AAAADElEQVR42mP4TyIAAJPVL9H9FOSBAAAAAElFTkSuQmCC";
constexpr const char* kBodyImageKey = "/__bodyImage";

const Color3B kDefaultColor(52, 65, 87);
// The bar shrinks this many times faster than an overshoot grows.
constexpr float kOvershootShrink = 20.0f;

}  // namespace

ScrollViewBar* ScrollViewBar::create(ScrollView* parent, ScrollView::Direction direction) {
  auto* bar = new (std::nothrow) ScrollViewBar(parent, direction);
  if (bar != nullptr && bar->init()) {
    bar->autorelease();
    return bar;
  }
  delete bar;
  return nullptr;
}

ScrollViewBar::ScrollViewBar(ScrollView* parent, ScrollView::Direction direction)
    : _parent(parent), _direction(direction) {
  // Cascading hands the bar's colour and shown opacity down to its sprites, so setColor and
  // showOpacity need only act on the bar itself.
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
}

bool ScrollViewBar::init() {
  if (!ProtectedNode::init()) return false;
  _upperHalfCircle = utils::createSpriteFromBase64Cached(kHalfCircleImage, kHalfCircleImageKey);
  _body = utils::createSpriteFromBase64Cached(kBodyImage, kBodyImageKey);
  if (_upperHalfCircle == nullptr || _body == nullptr) return false;
  _upperHalfCircle->setAnchorPoint(Vec2(0.5f, 0.0f));
  addProtectedChild(_upperHalfCircle);

  _lowerHalfCircle = Sprite::createWithTexture(_upperHalfCircle->getTexture(), _upperHalfCircle->getTextureRect(),
                                               _upperHalfCircle->isTextureRectRotated());
  // The second cap shares the first one's texture and is mirrored about its bottom anchor, so it
  // hangs below the point where the body starts.
  _lowerHalfCircle->setScaleY(-1.0f);
  _lowerHalfCircle->setAnchorPoint(Vec2(0.5f, 0.0f));
  addProtectedChild(_lowerHalfCircle);

  _body->setAnchorPoint(Vec2(0.5f, 0.0f));
  addProtectedChild(_body);

  setColor(kDefaultColor);
  // This gives the bar its first length and place, but with auto-hide on it also shows the bar and
  // starts the countdown; the next two lines undo that. The sprites must exist by now, because
  // setLength uses them.
  onScrolled(Vec2::ZERO);
  showOpacity(0);
  _autoHideRemainingTime = 0.0f;
  if (_direction == ScrollView::Direction::HORIZONTAL) setRotation(90.0f);
  return true;
}

void ScrollViewBar::onEnter() {
  ProtectedNode::onEnter();
  scheduleUpdate();
}

void ScrollViewBar::setPositionFromCorner(const Vec2& positionFromCorner) {
  if (_direction == ScrollView::Direction::VERTICAL) {
    _marginFromBoundary = positionFromCorner.x;
    _marginForLength = positionFromCorner.y;
  } else {
    _marginForLength = positionFromCorner.x;
    _marginFromBoundary = positionFromCorner.y;
  }
}

Vec2 ScrollViewBar::getPositionFromCorner() const {
  if (_direction == ScrollView::Direction::VERTICAL) return Vec2(_marginFromBoundary, _marginForLength);
  return Vec2(_marginForLength, _marginFromBoundary);
}

void ScrollViewBar::setWidth(float width) {
  // A width of 6 on a body 12 wide gives 0.5. The caps scale on both axes to stay round, the lower
  // one negatively to stay upside down.
  const float scale = width / _body->getContentSize().width;
  _body->setScaleX(scale);
  _upperHalfCircle->setScale(scale);
  _lowerHalfCircle->setScale(-scale);
}

float ScrollViewBar::getWidth() const { return _body->getBoundingBox().size.width; }

void ScrollViewBar::setAutoHideEnabled(bool autoHideEnabled) {
  _autoHideEnabled = autoHideEnabled;
  if (_autoHideEnabled) {
    showOpacity(0);
  } else if (_autoHideRemainingTime <= 0.0f && !_touching) {
    showOpacity(_opacity);
  }
}

void ScrollViewBar::update(float deltaTime) {
  if (!_autoHideEnabled || _autoHideRemainingTime <= 0.0f || _touching) return;
  _autoHideRemainingTime -= deltaTime;
  // The countdown starts at the full time, so fading begins with the first step. With 0.2 s and
  // opacity 102, 0.15 s left gives a share of 0.75 and a shown opacity of 76.
  if (_autoHideRemainingTime <= _autoHideTime) {
    _autoHideRemainingTime = std::max(0.0f, _autoHideRemainingTime);
    const float share = _autoHideTime > 0.0f ? _autoHideRemainingTime / _autoHideTime : 0.0f;
    showOpacity(static_cast<uint8_t>(share * _opacity));
  }
}

void ScrollViewBar::onTouchBegan() {
  if (_autoHideEnabled) _touching = true;
}

void ScrollViewBar::onTouchEnded() {
  if (!_autoHideEnabled) return;
  _touching = false;
  // A countdown at zero means the bar has already faded, so a tap without movement does not start
  // it again.
  if (_autoHideRemainingTime <= 0.0f) return;
  _autoHideRemainingTime = _autoHideTime;
}

void ScrollViewBar::setLength(float length) {
  _length = length;
  const float bodyHeight = _body->getTextureRect().size.height;
  if (bodyHeight > 0.0f) _body->setScaleY(length / bodyHeight);
  _upperHalfCircle->setPositionY(_body->getPositionY() + length);
}

void ScrollViewBar::onScrolled(const Vec2& outOfBoundary) {
  if (_autoHideEnabled) {
    _autoHideRemainingTime = _autoHideTime;
    showOpacity(_opacity);
  }
  Layout* inner = _parent->getInnerContainer();
  const bool vertical = _direction == ScrollView::Direction::VERTICAL;
  const float innerLength = vertical ? inner->getContentSize().height : inner->getContentSize().width;
  const float viewLength = vertical ? _parent->getContentSize().height : _parent->getContentSize().width;
  const float overshoot = vertical ? outOfBoundary.y : outOfBoundary.x;
  const float position = vertical ? -inner->getPositionY() : -inner->getPositionX();

  float lengthDenominator = innerLength;
  if (overshoot != 0.0f) lengthDenominator += std::abs(overshoot) * kOvershootShrink;
  // With a view of 200, content of 800 and a margin of 20, the length is 160 * 200 / 800 = 40.
  // Pulled 10 past an edge, the denominator grows by 200 to 1000 and the length drops to 32.
  const float length =
      lengthDenominator != 0.0f ? std::abs(viewLength - 2.0f * _marginForLength) * viewLength / lengthDenominator : 0.0f;

  float placeDenominator = innerLength - viewLength;
  if (overshoot != 0.0f) placeDenominator += std::abs(overshoot);
  // In the same view a container at y = -300 gives 300 / 600 = 0.5, so the bar starts at (200 - 40
  // - 40) * 0.5 + 20 = 80. The clamp keeps it inside the margins during an overshoot.
  const float ratio = placeDenominator == 0.0f ? 0.0f : std::clamp(position / placeDenominator, 0.0f, 1.0f);
  const float along = (viewLength - length - 2.0f * _marginForLength) * ratio + _marginForLength;

  setLength(length);
  if (vertical) {
    setPosition(Vec2(_parent->getContentSize().width - _marginFromBoundary, along));
  } else {
    setPosition(Vec2(along, _marginFromBoundary));
  }
}

}  // namespace engine::ui
