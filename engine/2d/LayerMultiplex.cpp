/*
 * Keeps a list of retained layers apart from the node's children and moves one at a time from the
 * list into the children. Because the list holds its own reference, a layer that is switched away
 * stays alive and can be shown again.
 */
#include "engine/2d/LayerMultiplex.h"

#include <cstdio>
#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/base/Director.h"

namespace engine {

LayerMultiplex* LayerMultiplex::create() {
  return autoreleasedAfter(new (std::nothrow) LayerMultiplex(),
                           [](LayerMultiplex* made) { return made->init(); });
}

LayerMultiplex* LayerMultiplex::create(Layer* layer, ...) {
  va_list params;
  va_start(params, layer);
  // The initialiser walks params by reference, so it has to finish before va_end. A null first
  // argument gives an empty multiplex.
  auto* made = autoreleasedAfter(new (std::nothrow) LayerMultiplex(), [&](LayerMultiplex* multiplex) {
    return multiplex->initWithLayers(layer, params);
  });
  va_end(params);
  return made;
}

LayerMultiplex* LayerMultiplex::createWithLayer(Layer* layer) { return create(layer, nullptr); }

LayerMultiplex* LayerMultiplex::createWithArray(const std::vector<Layer*>& layers) {
  return autoreleasedAfter(new (std::nothrow) LayerMultiplex(),
                           [&](LayerMultiplex* made) { return made->initWithArray(layers); });
}

LayerMultiplex::~LayerMultiplex() {
  // Every layer is cleaned up before any is released, so no cleanup runs after another layer of
  // the list may have been destroyed.
  for (Layer* layer : _layers) {
    if (layer != nullptr) layer->cleanup();
  }
  for (Layer* layer : _layers) {
    if (layer != nullptr) layer->release();
  }
}

std::string LayerMultiplex::getDescription() const {
  char text[96];
  std::snprintf(text, sizeof(text), "<LayerMultiplex | Tag = %d, Layers = %d", _tag,
                static_cast<int>(_children.size()));
  return text;
}

bool LayerMultiplex::init() {
  setContentSize(_director->getWinSize());
  _enabledLayer = 0;
  return true;
}

bool LayerMultiplex::initWithLayers(Layer* layer, va_list params) {
  setContentSize(_director->getWinSize());
  _layers.reserve(5);
  for (Layer* next = layer; next != nullptr; next = va_arg(params, Layer*)) addLayer(next);
  _enabledLayer = 0;
  if (!_layers.empty()) addChild(_layers[0]);
  return true;
}

bool LayerMultiplex::initWithArray(const std::vector<Layer*>& layers) {
  setContentSize(_director->getWinSize());
  _layers.reserve(layers.size());
  for (Layer* layer : layers) addLayer(layer);
  _enabledLayer = 0;
  if (!_layers.empty()) addChild(_layers[0]);
  return true;
}

void LayerMultiplex::addLayer(Layer* layer) {
  // Balanced by the release in the destructor or in switchToAndReleaseMe. The layer must not be
  // null, and it is not shown until a switch selects it.
  layer->retain();
  _layers.push_back(layer);
}

void LayerMultiplex::switchTo(int n) { switchTo(n, true); }

void LayerMultiplex::switchTo(int n, bool cleanup) {
  // Uses the old index, so it must come before _enabledLayer changes.
  removeChild(_layers[_enabledLayer], cleanup);
  _enabledLayer = static_cast<unsigned int>(n);
  addChild(_layers[_enabledLayer]);
}

void LayerMultiplex::switchToAndReleaseMe(int n) {
  removeChild(_layers[_enabledLayer], true);
  _layers[_enabledLayer]->release();
  // The slot stays as null so that later indices do not shift and the destructor skips it. With
  // three layers and 0 shown, switching to 2 leaves slot 0 null and 2 still valid. Passing the
  // current index would select the slot just emptied.
  _layers[_enabledLayer] = nullptr;
  _enabledLayer = static_cast<unsigned int>(n);
  addChild(_layers[_enabledLayer]);
}

}  // namespace engine
