/*
 * Sizes the layer, pins it to the origin and hangs it on the content layer it was given, if there
 * is one.
 */
#include "ui/PEBaseLayer.h"

PEBaseLayer::PEBaseLayer(engine::Layer* rootLayer, engine::Layer* contentLayer)
    : rootLayer_(rootLayer), contentLayer_(contentLayer) {}

bool PEBaseLayer::init(const engine::Size& size) {
  if (!Layer::init()) return false;
  setContentSize(size);
  setAnchorPoint(engine::Vec2(0, 0));
  setPosition(engine::Vec2(0, 0));
  if (contentLayer_ != nullptr) contentLayer_->addChild(this);
  return true;
}

void PEBaseLayer::resize(const engine::Size& /*size*/) {}
