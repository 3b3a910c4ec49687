// Fades the grid out by tiles from the bottom-left corner towards the top
// right: each tile is whole, shrunk towards its centre or off according to
// its visibility at the time.
#pragma once

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/TiledGrid3DAction.h"

namespace engine {

class FadeOutTRTiles : public TiledGrid3DAction {
 public:
  static FadeOutTRTiles* create(float duration, const Size& gridSize);

  FadeOutTRTiles* clone() const override;
  void update(float t) override;

  // 1 or more: whole; 0: off; between: shrunk by that much.
  virtual float tileVisibility(const Size& position, float time);
  virtual void shrinkTile(const Vec2& position, float visibility);

 protected:
  FadeOutTRTiles() = default;
  template <class Fade>
  static Fade* createFade(float duration, const Size& gridSize);
};

template <class Fade>
Fade* FadeOutTRTiles::createFade(float duration, const Size& gridSize) {
  return autoreleasedAfter(new (std::nothrow) Fade(),
                           [&](Fade* made) { return made->initWithDuration(duration, gridSize); });
}

}  // namespace engine
