// Holds several layers and shows exactly one of them, the enabled one, as its
// only child. Indices are not checked: callers keep them below the number of
// layers and never switch to a slot emptied by switchToAndReleaseMe.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "engine/2d/Layer.h"

namespace engine {

class LayerMultiplex : public Layer {
 public:
  static LayerMultiplex* create();
  // The layers end with a null argument.
  static LayerMultiplex* create(Layer* layer, ...);
  static LayerMultiplex* createWithLayer(Layer* layer);
  static LayerMultiplex* createWithArray(const std::vector<Layer*>& layers);

  ~LayerMultiplex() override;

  std::string getDescription() const override;
  bool init() override;
  bool initWithLayers(Layer* layer, va_list params);
  bool initWithArray(const std::vector<Layer*>& layers);

  void addLayer(Layer* layer);
  // Removes the shown layer from the children (with cleanup) and shows layer n.
  void switchTo(int n);
  void switchTo(int n, bool cleanup);
  // The same, and the shown layer is released and its slot emptied.
  void switchToAndReleaseMe(int n);

  unsigned int getEnabledLayer() const { return _enabledLayer; }
  const std::vector<Layer*>& getLayers() const { return _layers; }

 protected:
  LayerMultiplex() = default;

  unsigned int _enabledLayer = 0;
  std::vector<Layer*> _layers;  // each retained; a null slot was released
};

}  // namespace engine
