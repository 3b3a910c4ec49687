#include "engine/extension/ControlUtils.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"

namespace engine::extension {

Sprite* ControlUtils::addSpriteToTargetWithPosAndAnchor(const std::string& spriteName, Node* target, Vec2 pos,
                                                        Vec2 anchor) {
  if (SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteName) == nullptr) return nullptr;
  Sprite* sprite = Sprite::createWithSpriteFrameName(spriteName);
  if (sprite == nullptr) return nullptr;
  sprite->setPosition(pos);
  sprite->setAnchorPoint(anchor);
  target->addChild(sprite);
  return sprite;
}

HSV ControlUtils::HSVfromRGB(RGBA value) {
  HSV out;
  const double max = std::max({value.r, value.g, value.b});
  const double min = std::min({value.r, value.g, value.b});
  const double delta = max - min;
  out.v = max;
  if (max <= 0.0) {
    // Black has neither saturation nor hue.
    out.s = 0.0;
    out.h = -1.0;
    return out;
  }
  out.s = delta / max;
  // A grey divides zero by zero here: the hue becomes not a number, which
  // RGBfromHSV reads as a colour without hue.
  if (value.r >= max) {
    out.h = (value.g - value.b) / delta;
  } else if (value.g >= max) {
    out.h = 2.0 + (value.b - value.r) / delta;
  } else {
    out.h = 4.0 + (value.r - value.g) / delta;
  }
  out.h *= 60.0;
  if (out.h < 0.0) out.h += 360.0;
  return out;
}

RGBA ControlUtils::RGBfromHSV(HSV value) {
  RGBA out;
  out.a = 1.0;
  if (value.s <= 0.0) {
    if (std::isnan(value.h)) out.r = out.g = out.b = value.v;
    return out;
  }
  double hh = value.h >= 360.0 ? 0.0 : value.h;
  hh /= 60.0;
  // A hue that is not a number has no sector; it is read as the first one.
  const long i = std::isfinite(hh) ? static_cast<long>(hh) : 0;
  const double f = std::isfinite(hh) ? hh - static_cast<double>(i) : 0.0;
  const double p = value.v * (1.0 - value.s);
  const double q = value.v * (1.0 - value.s * f);
  const double t = value.v * (1.0 - value.s * (1.0 - f));
  // The six sectors of the hue circle; anything past the fifth is the last.
  const double v = value.v;
  const std::array<std::array<double, 3>, 6> sectors = {{
      {v, t, p},
      {q, v, p},
      {p, v, t},
      {p, q, v},
      {t, p, v},
      {v, p, q},
  }};
  const auto& rgb = sectors[static_cast<size_t>(i >= 0 && i < 5 ? i : 5)];
  out.r = rgb[0];
  out.g = rgb[1];
  out.b = rgb[2];
  return out;
}

Rect ControlUtils::RectUnion(const Rect& a, const Rect& b) {
  const float minX = std::min(a.getMinX(), b.getMinX());
  const float minY = std::min(a.getMinY(), b.getMinY());
  const float maxX = std::max(a.getMaxX(), b.getMaxX());
  const float maxY = std::max(a.getMaxY(), b.getMaxY());
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine::extension
