/*
 * Uses a grid of one row with a tile per column, and works out each column's whole shift from t on
 * every update.
 */
#include "engine/2d/SplitCols.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/base/Director.h"

namespace engine {

SplitCols* SplitCols::create(float duration, unsigned int cols) {
  return autoreleasedAfter(new (std::nothrow) SplitCols(),
                           [&](SplitCols* made) { return made->initWithDuration(duration, cols); });
}

bool SplitCols::initWithDuration(float duration, unsigned int cols) {
  _cols = cols;
  return GridAction::initWithDuration(duration, Size(static_cast<float>(cols), 1.0f));
}

SplitCols* SplitCols::clone() const { return create(_duration, _cols); }

void SplitCols::startWithTarget(Node* target) {
  TiledGrid3DAction::startWithTarget(target);
  // Read once per start, so the distance stays the same while the action runs.
  _winSize = Director::getInstance()->getWinSizeInPixels();
}

void SplitCols::update(float t) {
  for (int i = 0; i < _gridSize.width; ++i) {
    const Vec2 cell = Vec2(static_cast<float>(i), 0.0f);
    // With a height of 600 and t = 0.5, column 0 shifts by −300 and column 1 by 300.
    const float direction = i % 2 == 0 ? -1.0f : 1.0f;
    const float shift = direction * _winSize.height * t;
    moveTile(cell, Vec3(0.0f, shift, 0.0f));
  }
}

}  // namespace engine
