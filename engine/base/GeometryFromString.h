// Points, sizes and rectangles read from their text forms {x,y} and {{x,y},{w,h}},
// as sprite-sheet property lists store them. A text that does not match gives zero.
#pragma once

#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

Rect RectFromString(const std::string& str);
Vec2 PointFromString(const std::string& str);
Size SizeFromString(const std::string& str);

}  // namespace engine
