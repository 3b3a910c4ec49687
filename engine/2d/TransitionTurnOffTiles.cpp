/*
 * Hides the outgoing scene tile by tile through a grid proxy while the incoming scene shows
 * beneath. onEnter() gives the proxy the outgoing scene and starts the tile action on it, draw()
 * paints the two together, and onExit() winds the proxy up before the base class leaves.
 */
#include "engine/2d/TransitionTurnOffTiles.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/StopGrid.h"
#include "engine/2d/TransitionGridProxy.h"
#include "engine/2d/TurnOffTiles.h"
#include "engine/base/Director.h"

namespace engine {

TransitionTurnOffTiles* TransitionTurnOffTiles::create(float duration, Scene* inScene) {
  return autoreleasedAfter(
      new (std::nothrow) TransitionTurnOffTiles(),
      [&](TransitionTurnOffTiles* transition) { return transition->initWithDuration(duration, inScene); });
}

TransitionTurnOffTiles::TransitionTurnOffTiles() : _outSceneProxy(NodeGrid::create()) {
  // Balanced by the release in the destructor, so the proxy lives as long as the transition.
  _outSceneProxy->retain();
}

TransitionTurnOffTiles::~TransitionTurnOffTiles() { _outSceneProxy->release(); }

void TransitionTurnOffTiles::onEnter() {
  TransitionScene::onEnter();
  transition_grid::enter(_outSceneProxy, _outScene);
  // Seed 0: the tiles go in the same order on every run.
  ActionInterval* tiles = TurnOffTiles::create(_duration, transition_grid::tileGrid(_director->getWinSize()));
  // The sequence runs on the proxy, not on the scene; finish() is reached only after the tiles
  // have run their full duration.
  runTransitionAction(_outSceneProxy,
                      Sequence::create(easeAction(tiles), CallFunc::create([this] { finish(); }),
                                       StopGrid::create(), nullptr));
}

void TransitionTurnOffTiles::onExit() {
  transition_grid::exit(_outSceneProxy);
  TransitionScene::onExit();
}

void TransitionTurnOffTiles::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  Scene::draw(renderer, transform, flags);
  transition_grid::drawOver(_inScene, _outSceneProxy, _inSceneOnTop, renderer, transform, flags);
}

}  // namespace engine
