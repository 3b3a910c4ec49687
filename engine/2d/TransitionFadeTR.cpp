/*
 * Runs a tile effect on a grid node that stands in for the outgoing scene, with the incoming scene
 * drawn beneath it. onEnter hands the scene to the proxy and starts the action from
 * makeTileAction, which subclasses override to change the sweep. onExit detaches the proxy before
 * the base class leaves.
 */
#include "engine/2d/TransitionFadeTR.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/FadeOutTRTiles.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/StopGrid.h"
#include "engine/2d/TransitionGridProxy.h"
#include "engine/base/Director.h"

namespace engine {

TransitionFadeTR* TransitionFadeTR::create(float duration, Scene* inScene) {
  return autoreleasedAfter(new (std::nothrow) TransitionFadeTR(), [&](TransitionFadeTR* transition) {
    return transition->initWithDuration(duration, inScene);
  });
}

// The retain keeps the proxy alive between onEnter and onExit and is balanced by the release in
// the destructor.
TransitionFadeTR::TransitionFadeTR() : _outSceneProxy(NodeGrid::create()) { _outSceneProxy->retain(); }

TransitionFadeTR::~TransitionFadeTR() { _outSceneProxy->release(); }

ActionInterval* TransitionFadeTR::makeTileAction(const Size& gridSize) {
  return FadeOutTRTiles::create(_duration, gridSize);
}

void TransitionFadeTR::onEnter() {
  TransitionScene::onEnter();
  transition_grid::enter(_outSceneProxy, _outScene);
  // The proxy must hold the outgoing scene before the tile action starts on it.
  ActionInterval* tiles = makeTileAction(transition_grid::tileGrid(_director->getWinSize()));
  runTransitionAction(_outSceneProxy,
                      Sequence::create(easeAction(tiles), CallFunc::create([this] { finish(); }),
                                       StopGrid::create(), nullptr));
}

void TransitionFadeTR::onExit() {
  transition_grid::exit(_outSceneProxy);
  TransitionScene::onExit();
}

void TransitionFadeTR::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  // Calls Scene::draw directly and leaves the order of scene and proxy to drawOver.
  Scene::draw(renderer, transform, flags);
  transition_grid::drawOver(_inScene, _outSceneProxy, _inSceneOnTop, renderer, transform, flags);
}

}  // namespace engine
