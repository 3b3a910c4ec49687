/*
 * Uses a grid of one column with a tile per row, and works out each row's whole shift from t on
 * every update.
 */
#include "engine/2d/SplitRows.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/base/Director.h"

namespace engine {

SplitRows* SplitRows::create(float duration, unsigned int rows) {
  return autoreleasedAfter(new (std::nothrow) SplitRows(),
                           [&](SplitRows* made) { return made->initWithDuration(duration, rows); });
}

bool SplitRows::initWithDuration(float duration, unsigned int rows) {
  _rows = rows;
  return GridAction::initWithDuration(duration, Size(1.0f, static_cast<float>(rows)));
}

SplitRows* SplitRows::clone() const { return create(_duration, _rows); }

void SplitRows::startWithTarget(Node* target) {
  TiledGrid3DAction::startWithTarget(target);
  // Read once per start, so the distance stays the same while the action runs.
  _winSize = Director::getInstance()->getWinSizeInPixels();
}

void SplitRows::update(float t) {
  for (int i = 0; i < _gridSize.height; ++i) {
    const Vec2 cell = Vec2(0.0f, static_cast<float>(i));
    // With a width of 800 and t = 0.5, row 0 shifts by −400 and row 1 by 400.
    const float direction = i % 2 == 0 ? -1.0f : 1.0f;
    const float shift = direction * _winSize.width * t;
    moveTile(cell, Vec3(shift, 0.0f, 0.0f));
  }
}

}  // namespace engine
