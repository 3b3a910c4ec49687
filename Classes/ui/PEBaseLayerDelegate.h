// What a screen or layer answers to the helpers that put nodes on it.
#pragma once

namespace engine {
class Layer;
}  // namespace engine

class PEBaseLayerDelegate {
 public:
  virtual engine::Layer* getContentLayer() = 0;
  // The layer that carries the standard buttons and the dialogs.
  virtual engine::Layer* getRootLayer() = 0;
  virtual ~PEBaseLayerDelegate() = default;
};
