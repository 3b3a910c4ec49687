// What the colour pickers share: sprites by frame name, and the conversions
// between RGB and HSV colours.
#pragma once

#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace engine::extension {

// Hue in degrees (0 ≤ h < 360; −1 for black, not a number for the other
// colours without chroma), saturation and value 0-1.
struct HSV {
  double h = 0.0;
  double s = 0.0;
  double v = 0.0;
};

// Components 0-1.
struct RGBA {
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;
  double a = 0.0;
};

class ControlUtils {
 public:
  // A sprite of the named frame, placed and added to the target; null, with
  // nothing added, when the frame is not in the cache.
  static Sprite* addSpriteToTargetWithPosAndAnchor(const std::string& spriteName, Node* target, Vec2 pos,
                                                   Vec2 anchor);
  static HSV HSVfromRGB(RGBA value);
  // Alpha is always 1.
  static RGBA RGBfromHSV(HSV value);
  // The smallest rectangle holding both.
  static Rect RectUnion(const Rect& a, const Rect& b);
};

}  // namespace engine::extension
