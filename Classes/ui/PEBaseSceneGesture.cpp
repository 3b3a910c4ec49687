// The hidden role gesture: sixteen taps on the content layer's quadrants in a
// fixed order, within eight seconds, unlock the screen's role menu.
#include <algorithm>

#include "engine/base/Touch.h"
#include "ui/PEBaseScene.h"
#include "utils/PELog.h"
#include "utils/PETimeUtils.h"

const std::array<int, 16> PEBaseScene::kUnlockSequence = {1, 4, 2, 3, 3, 2, 4, 1, 2, 2, 3, 1, 4, 4, 1, 3};

namespace {

// Taps further apart than this from the sequence's first tap start a new one.
constexpr int64_t kGestureWindowSeconds = 9;

}  // namespace

int PEBaseScene::unlockQuadrant(const engine::Vec2& point, const engine::Size& size) {
  const bool left = point.x < size.width / 2;
  const bool bottom = point.y < size.height / 2;
  return (bottom ? 3 : 1) + (left ? 0 : 1);
}

bool PEBaseScene::onUnlockTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
  if (!unlockGestureEnabled) return true;
  const engine::Vec2 p = contentLayer->convertTouchToNodeSpace(touch);
  const engine::Size size = contentLayer->getContentSize();
  const int64_t now = static_cast<int64_t>(getCurrentTime());
  if (unlockStartTime == 0 || now - unlockStartTime >= kGestureWindowSeconds) {
    unlockStartTime = now;
    unlockTaps.clear();
  }
  if (unlockTaps.size() < kUnlockSequence.size()) unlockTaps.push_back(unlockQuadrant(p, size));
  if (unlockTaps.size() == kUnlockSequence.size() &&
      std::equal(unlockTaps.begin(), unlockTaps.end(), kUnlockSequence.begin())) {
    onUnlock();
  }
  return true;
}

void PEBaseScene::onUnlock() {
  PELog("onUnlock");
  unlockStartTime = 0;
  reload();
}
