// The edges, corners and percentages that scroll views move to, animated or at once.
#include "engine/ui/ScrollView.h"

namespace engine::ui {

// Stops a running auto scroll first, so that it does not carry the container away from the new
// place. moveInnerContainer takes a displacement, not a position: going from (0, -600) to (0,
// -450) passes (0, 150).
void ScrollView::jumpToDestination(const Vec2& destination) {
  _autoScrolling = false;
  moveInnerContainer(destination - getInnerContainerPosition(), true);
}

// Destinations are positions of the inner container's lower left corner inside the view, so y = 0
// lines up the two bottom edges. The current x is passed back in to leave the other axis alone.
void ScrollView::scrollToBottom(float timeInSec, bool attenuated) {
  startAutoScrollToDestination(Vec2(_innerContainer->getPositionX(), 0.0f), timeInSec, attenuated);
}

// Lines up the top edges: with a view 200 high and content 800 high the container goes to y = 200
// - 800 = -600.
void ScrollView::scrollToTop(float timeInSec, bool attenuated) {
  startAutoScrollToDestination(
      Vec2(_innerContainer->getPositionX(), _contentSize.height - _innerContainer->getContentSize().height), timeInSec,
      attenuated);
}

void ScrollView::scrollToLeft(float timeInSec, bool attenuated) {
  startAutoScrollToDestination(Vec2(0.0f, _innerContainer->getPositionY()), timeInSec, attenuated);
}

// The right edges meet at view width minus content width, which is negative when the content is
// wider: 300 - 500 = -200.
void ScrollView::scrollToRight(float timeInSec, bool attenuated) {
  startAutoScrollToDestination(
      Vec2(_contentSize.width - _innerContainer->getContentSize().width, _innerContainer->getPositionY()), timeInSec,
      attenuated);
}

// The corner moves set both axes at once, so they do nothing in a view that scrolls along one axis
// only.
void ScrollView::scrollToTopLeft(float timeInSec, bool attenuated) {
  if (_direction != Direction::BOTH) return;
  startAutoScrollToDestination(Vec2(0.0f, _contentSize.height - _innerContainer->getContentSize().height),
                               timeInSec, attenuated);
}

void ScrollView::scrollToTopRight(float timeInSec, bool attenuated) {
  if (_direction != Direction::BOTH) return;
  const Size& inner = _innerContainer->getContentSize();
  startAutoScrollToDestination(Vec2(_contentSize.width - inner.width, _contentSize.height - inner.height), timeInSec,
                               attenuated);
}

void ScrollView::scrollToBottomLeft(float timeInSec, bool attenuated) {
  if (_direction != Direction::BOTH) return;
  startAutoScrollToDestination(Vec2::ZERO, timeInSec, attenuated);
}

void ScrollView::scrollToBottomRight(float timeInSec, bool attenuated) {
  if (_direction != Direction::BOTH) return;
  startAutoScrollToDestination(Vec2(_contentSize.width - _innerContainer->getContentSize().width, 0.0f), timeInSec,
                               attenuated);
}

// Percentages count from the top, while y counts from the bottom. With minY = -600, 0 % gives -600
// (top), 25 % gives -600 + 150 = -450 and 100 % gives 0 (bottom). The percentage is used as given,
// without clamping here.
void ScrollView::scrollToPercentVertical(float percent, float timeInSec, bool attenuated) {
  const float minY = _contentSize.height - _innerContainer->getContentSize().height;
  startAutoScrollToDestination(Vec2(_innerContainer->getPositionX(), minY - percent * minY / 100.0f), timeInSec,
                               attenuated);
}

// Here 0 % is the left edge, so no reversal is needed: with content 200 wider than the view, 25 %
// gives x = -50.
void ScrollView::scrollToPercentHorizontal(float percent, float timeInSec, bool attenuated) {
  const float w = _innerContainer->getContentSize().width - _contentSize.width;
  startAutoScrollToDestination(Vec2(-w * percent / 100.0f, _innerContainer->getPositionY()), timeInSec, attenuated);
}

// Joins the two single-axis formulas: x runs from the left edge and y from the top, so (0, 0) is
// the top left corner and (100, 100) the bottom right.
void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float timeInSec, bool attenuated) {
  if (_direction != Direction::BOTH) return;
  const float minY = _contentSize.height - _innerContainer->getContentSize().height;
  const float w = _innerContainer->getContentSize().width - _contentSize.width;
  startAutoScrollToDestination(Vec2(-w * percent.x / 100.0f, minY - percent.y * minY / 100.0f), timeInSec,
                               attenuated);
}

// The jumps use the same targets as the scrolls of the same name; a change to one formula has to
// be made in both.
void ScrollView::jumpToBottom() { jumpToDestination(Vec2(_innerContainer->getPositionX(), 0.0f)); }

void ScrollView::jumpToTop() {
  jumpToDestination(
      Vec2(_innerContainer->getPositionX(), _contentSize.height - _innerContainer->getContentSize().height));
}

void ScrollView::jumpToLeft() { jumpToDestination(Vec2(0.0f, _innerContainer->getPositionY())); }

void ScrollView::jumpToRight() {
  jumpToDestination(
      Vec2(_contentSize.width - _innerContainer->getContentSize().width, _innerContainer->getPositionY()));
}

void ScrollView::jumpToTopLeft() {
  if (_direction != Direction::BOTH) return;
  jumpToDestination(Vec2(0.0f, _contentSize.height - _innerContainer->getContentSize().height));
}

void ScrollView::jumpToTopRight() {
  if (_direction != Direction::BOTH) return;
  const Size& inner = _innerContainer->getContentSize();
  jumpToDestination(Vec2(_contentSize.width - inner.width, _contentSize.height - inner.height));
}

void ScrollView::jumpToBottomLeft() {
  if (_direction != Direction::BOTH) return;
  jumpToDestination(Vec2::ZERO);
}

void ScrollView::jumpToBottomRight() {
  if (_direction != Direction::BOTH) return;
  jumpToDestination(Vec2(_contentSize.width - _innerContainer->getContentSize().width, 0.0f));
}

// Must stay the inverse of getScrolledPercentVertical, so that a percentage read from one view can
// be applied to another with different sizes.
void ScrollView::jumpToPercentVertical(float percent) {
  const float minY = _contentSize.height - _innerContainer->getContentSize().height;
  jumpToDestination(Vec2(_innerContainer->getPositionX(), minY - percent * minY / 100.0f));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
  const float w = _innerContainer->getContentSize().width - _contentSize.width;
  jumpToDestination(Vec2(-w * percent / 100.0f, _innerContainer->getPositionY()));
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
  if (_direction != Direction::BOTH) return;
  const float minY = _contentSize.height - _innerContainer->getContentSize().height;
  const float w = _innerContainer->getContentSize().width - _contentSize.width;
  jumpToDestination(Vec2(-w * percent.x / 100.0f, minY - percent.y * minY / 100.0f));
}

// A content no larger than the view along an axis is always fully shown:
// it reports 0 % there rather than dividing by zero.
float ScrollView::getScrolledPercentVertical() const {
  // The range is the container's y at the top and is negative for content taller than the view. At
  // y = -450 with a range of -600 the result is (1 - 0.75) * 100 = 25.
  const float range = _contentSize.height - _innerContainer->getContentSize().height;
  return range == 0.0f ? 0.0f : (1.0f - _innerContainer->getPositionY() / range) * 100.0f;
}

float ScrollView::getScrolledPercentHorizontal() const {
  // Position and range are both negative for wider content, so their quotient is positive: -50 /
  // -200 gives 25 %.
  const float range = _contentSize.width - _innerContainer->getContentSize().width;
  return range == 0.0f ? 0.0f : _innerContainer->getPositionX() / range * 100.0f;
}

Vec2 ScrollView::getScrolledPercentBothDirection() const {
  return Vec2(getScrolledPercentHorizontal(), getScrolledPercentVertical());
}

}  // namespace engine::ui
