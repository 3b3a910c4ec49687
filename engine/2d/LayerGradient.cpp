/*
 * Turns a direction and two colours into four corner colours, which the base class draws as its
 * rectangle. The create and init overloads without a direction fall back to straight down, and the
 * setters here store their value and rerun updateColor, where the blending is done.
 */
#include "engine/2d/LayerGradient.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "engine/2d/Autoreleased.h"

namespace engine {

namespace {
const Color4B kOpaqueBlack(0, 0, 0, 255);
const Vec2 kDown(0.0f, -1.0f);
}  // namespace

LayerGradient* LayerGradient::create() { return create(kOpaqueBlack, kOpaqueBlack, kDown); }

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
  return create(start, end, kDown);
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& along) {
  return autoreleasedAfter(new (std::nothrow) LayerGradient(),
                           [&](LayerGradient* layer) { return layer->initWithColor(start, end, along); });
}

LayerGradient::~LayerGradient() = default;

std::string LayerGradient::getDescription() const {
  char text[64];
  std::snprintf(text, sizeof(text), "<LayerGradient | Tag = %d>", _tag);
  return text;
}

bool LayerGradient::init() { return initWithColor(kOpaqueBlack, kOpaqueBlack, kDown); }

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end) {
  return initWithColor(start, end, kDown);
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& along) {
  // These fields are set before the base call because that call runs updateColor, which reads
  // them.
  _endColor = Color3B(end.r, end.g, end.b);
  _endOpacity = end.a;
  _startOpacity = start.a;
  _alongVector = along;
  _compressedInterpolation = true;
  // The node opacity starts at 255 since the start alpha already sits in _startOpacity. Passing
  // 128 here as well would apply it twice, giving about 64.
  return LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255));
}

void LayerGradient::setEndColor(const Color3B& color) {
  _endColor = color;
  updateColor();
}

void LayerGradient::setStartOpacity(uint8_t opacity) {
  _startOpacity = opacity;
  updateColor();
}

void LayerGradient::setEndOpacity(uint8_t opacity) {
  _endOpacity = opacity;
  updateColor();
}

void LayerGradient::setVector(const Vec2& along) {
  _alongVector = along;
  updateColor();
}

void LayerGradient::setCompressedInterpolation(bool compress) {
  _compressedInterpolation = compress;
  updateColor();
}

void LayerGradient::updateColor() {
  // Fills every corner with the flat node colour, which is what remains when the direction has no
  // length; the end colour and both end opacities then play no part.
  LayerColor::updateColor();

  const float h = _alongVector.x * _alongVector.x + _alongVector.y * _alongVector.y;
  // No direction: a plain colour layer.
  if (h == 0.0f) return;

  Vec2 u = _alongVector * (1.0f / std::sqrt(h));
  // Makes |u.x| + |u.y| equal the square root of 2, so t below runs from exactly 0 to 1. For (0,
  // -1), u.y becomes -1.414: the bottom corners get t = 0 and the top ones t = 1. Uncompressed,
  // they get about 0.146 and 0.854.
  if (_compressedInterpolation) {
    const float stretch = 1.0f / (std::fabs(u.x) + std::fabs(u.y));
    u = u * (stretch * std::sqrt(2.0f));
  }

  const float opacity = _displayedOpacity / 255.0f;
  const Color4F start(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                      _startOpacity * opacity / 255.0f);
  // Only the start follows the node's displayed colour; the end shares just the displayed opacity.
  const Color4F end(_endColor.r / 255.0f, _endColor.g / 255.0f, _endColor.b / 255.0f,
                    _endOpacity * opacity / 255.0f);

  // Where each corner lies between the end (0) and the start (1).
  constexpr float k = 1.4142135f;
  constexpr float twoK = 2.828427f;
  const float t[4] = {(k + u.x + u.y) / twoK, (k - u.x + u.y) / twoK, (k + u.x - u.y) / twoK,
                      (k - u.x - u.y) / twoK};
  // Draw rewrites positions only, so these colours last until the next updateColor.
  for (int i = 0; i < 4; ++i) _vertexData[i].color = end + (start - end) * t[i];
}

}  // namespace engine
