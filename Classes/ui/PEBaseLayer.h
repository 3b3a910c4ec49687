// The base of the big layers that live inside a screen and put their nodes on
// its root and content layers (the home and project selectors).
#pragma once

#include "ui/PEBaseLayerDelegate.h"
#include "ui/PEResizableLayer.h"

class PEBaseLayer : public PEResizableLayer, public PEBaseLayerDelegate {
 public:
  PEBaseLayer(engine::Layer* rootLayer, engine::Layer* contentLayer);

  // Fills the size from the content layer's origin and joins the content layer.
  virtual bool init(const engine::Size& size);
  using PEResizableLayer::init;

  engine::Layer* getRootLayer() override { return rootLayer_; }
  engine::Layer* getContentLayer() override { return contentLayer_; }
  void resize(const engine::Size& size) override;

 private:
  engine::Layer* rootLayer_;
  engine::Layer* contentLayer_;
};
